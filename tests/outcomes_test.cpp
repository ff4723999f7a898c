// What the rules say they did, and what the player gets back, when several taps land in one
// frame (two thumbs, or a phone's queued touches): each act is answered once, as the rule
// decided it, whatever else the frame held.

#include "platform/Outcomes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "feedback/FeedbackWatch.h"
#include "platform/DrawnFrame.h"
#include "platform/Engine.h"
#include "render/FrameSignature.h"
#include "render/Viewport.h"
#include "sound/SoundEffects.h"
#include "territories/Territories.h"

namespace turf::testing {
namespace {

using Kind = Outcome::Kind;
using Refusal = Outcome::Refusal;
using sound::Effect;

constexpr const char* kEarn = "Gameplay/TopBar/earnBtn";
constexpr const char* kProduct = "Gameplay/Panels/Territory/NorthAmerica1/producttab/";
const std::string kSeedsBuy = std::string(kProduct) + "Seeds/buyBtn";
const std::string kWaterBuy = std::string(kProduct) + "Water/buyBtn";
const std::string kArmsBuy = std::string(kPreparation) + "/Env0/Arms/Buy";

std::uint32_t Sounds(std::initializer_list<Effect> effects) {
  std::uint32_t bits = 0;
  for (Effect e : effects) bits |= 1u << static_cast<unsigned>(e);
  return bits;
}

// What a frame's rules said, without the presses that led to them.
struct Said {
  Kind kind;
  Refusal refusal = Refusal::None;
  bool operator==(const Said&) const = default;
};

std::string Describe(const std::vector<Said>& said) {
  std::string out;
  for (const Said& s : said) {
    out += std::to_string(static_cast<int>(s.kind)) + "/" +
           std::to_string(static_cast<int>(s.refusal)) + " ";
  }
  return out;
}

class OutcomesTest : public BattleFixture {
 protected:
  void OpenNorthAmerica1(int money) {
    store().SetInt("MySelection", 0);
    store().SetInt("Continent", 0);
    store().SetInt("CurrentMoney", money);
    Object("Gameplay/Panels/World").SetShown(false);
    Object("Gameplay/Panels/Territory").SetShown(true);
    Step();
  }
  void OpenPreparation(int money) {
    store().SetInt("MySelection", 0);
    store().SetInt("CurrentMoney", money);
    Object(kPreparation).SetShown(true);
    Step();
  }
  // One frame with every tap in `paths` queued into it, then the feedback's look at it.
  void Step(const std::vector<std::string>& paths = {}) {
    for (const std::string& p : paths) engine().QueuePress(Get<Button>(p));
    Frames(1);
    watch.Update(engine());
  }
  std::vector<Said> SaidThisFrame() const {
    std::vector<Said> said;
    for (const Outcome& o : session->engine().outcomes()) {
      if (o.kind != Kind::Pressed) said.push_back({o.kind, o.refusal});
    }
    return said;
  }

  render::FeedbackWatch watch;
};

// Where the taps land: the home panel, North America's first territory, the preparation.
enum class Screen { Home, Territory, Preparation };

struct Row {
  const char* name;
  Screen screen;
  int money;
  int seedsLevel;  // before the taps
  std::vector<std::string> taps;
  std::vector<Said> said;
  std::uint32_t sounds;
};

TEST_F(OutcomesTest, TapsInOneFrameAreEachAnsweredAsTheRuleDecided) {
  // Seeds cost 15, water 20; arms are allowed twice a preparation.
  const Row rows[] = {
      {"earn alone", Screen::Home, 0, 3, {kEarn}, {{Kind::Earned}}, Sounds({Effect::Coin})},
      {"refused Buy alone",
       Screen::Territory,
       10,
       3,
       {kSeedsBuy},
       {{Kind::LevelRefused, Refusal::Balance}},
       0},
      // The balance moves in this frame, but not by the Buy: no purchase chime.
      {"earn + refused Buy",
       Screen::Territory,
       10,
       3,
       {kEarn, kSeedsBuy},
       {{Kind::Earned}, {Kind::LevelRefused, Refusal::Balance}},
       Sounds({Effect::Coin})},
      {"affordable + unaffordable Buy",
       Screen::Territory,
       20,
       3,
       {kSeedsBuy, kSeedsBuy},
       {{Kind::LevelBought}, {Kind::LevelRefused, Refusal::Balance}},
       Sounds({Effect::Purchase})},
      {"two affordable Buys",
       Screen::Territory,
       100,
       3,
       {kSeedsBuy, kWaterBuy},
       {{Kind::LevelBought}, {Kind::LevelBought}},
       Sounds({Effect::Purchase})},
      {"Buy at the top",
       Screen::Territory,
       1000,
       6,
       {kSeedsBuy},
       {{Kind::LevelRefused, Refusal::Limit}},
       0},
      {"a reinforcement past its allowance",
       Screen::Preparation,
       1000,
       3,
       {kArmsBuy, kArmsBuy, kArmsBuy},
       {{Kind::ReinforcementBought},
        {Kind::ReinforcementBought},
        {Kind::ReinforcementRefused, Refusal::Limit}},
       Sounds({Effect::Reinforce})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartGame();
    PlayFirstRun();
    watch = render::FeedbackWatch();
    store().SetInt("NAmerica1Seeds", row.seedsLevel);
    if (row.screen == Screen::Territory) OpenNorthAmerica1(row.money);
    if (row.screen == Screen::Preparation) OpenPreparation(row.money);
    Step();
    Step(row.taps);
    EXPECT_EQ(SaidThisFrame(), row.said) << Describe(SaidThisFrame());
    EXPECT_EQ(watch.sounds(), row.sounds);
  }
}

// The frame that ends the battle also held a tap: the hit counts, then the battle is won, and
// both are answered in that frame.
TEST_F(OutcomesTest, AHitOnTheBattlesLastTickCountsAndTheWinIsAnsweredWithIt) {
  EnterBattle(48);
  watch.Update(engine());
  int frames = 0;
  while (Active(kBattle) && frames < 900) {
    const bool last = Click().timeleft <= 0.0f;  // the next tick ends the battle
    Step(last || frames % 10 == 0 ? std::vector<std::string>{kFightButton}
                                  : std::vector<std::string>{});
    ++frames;
  }
  ASSERT_FALSE(Active(kBattle));
  EXPECT_EQ(SaidThisFrame(), (std::vector<Said>{{Kind::Hit}, {Kind::BattleWon}}))
      << Describe(SaidThisFrame());
  EXPECT_EQ(watch.sounds(), Sounds({Effect::Hit, Effect::Victory}));
  EXPECT_EQ(watch.hits(), 1);
}

// A refused purchase does nothing visible and makes no sound: the frame it is refused in draws
// the very pixels of the frame before, overlays included.
TEST_F(OutcomesTest, ARefusedTapChangesNoPixelAndQueuesNoSound) {
  const render::Viewport view = render::Viewport::Fit(720, 1280);
  auto signature = [&] {
    DrawnFrame frame;
    DescribeFrame(engine(), Pointer{}, frame);
    std::vector<DrawnItem> overlays;
    watch.Overlays(engine().gameTime(), overlays);
    frame.items.insert(frame.items.end(), overlays.begin(), overlays.end());
    render::FrameSignature s;
    s.Take(frame, view);
    return s;
  };
  struct Case {
    const char* name;
    int level;
    int money;
  };
  for (const Case& c : {Case{"beyond the balance", 3, 10}, Case{"over its limit", 6, 1000}}) {
    SCOPED_TRACE(c.name);
    store().SetInt("NAmerica1Seeds", c.level);
    OpenNorthAmerica1(c.money);
    Step();
    const render::FrameSignature before = signature();
    Step({kSeedsBuy});
    ASSERT_EQ(SaidThisFrame().size(), 1u);
    EXPECT_EQ(SaidThisFrame()[0].kind, Kind::LevelRefused);
    EXPECT_EQ(watch.sounds(), 0u);
    EXPECT_EQ(watch.hits(), 0);
    EXPECT_TRUE(signature() == before);
    Object("Gameplay/Panels/Territory").SetShown(false);
  }
}

// The third category of a territory counted on the continent map is its conquest: its sound
// and a banner with the ruler's name, once, and not again at the next showing.
TEST_F(OutcomesTest, AConquestIsHeardAndItsBannerNamesTheRuler) {
  using namespace territory;
  for (int category = 0; category < kCategories; ++category) {
    for (int slot = 0; slot < kSlots; ++slot) {
      // North America's first territory: its three stats of each category at the top.
      const int continent = slot / kStatsPerCategory;
      if (continent == kNorthAmerica) {
        store().SetInt(kLevelKeys[kFirstTerritory][category][slot].view(), kTopLevel);
      }
    }
  }
  auto showContinents = [&] {
    int conquests = 0;
    std::vector<std::string> said;
    Loading::instance->setscreen(kContinentsScreen);
    Object(kLoadingScreen).SetShown(true);
    for (int frame = 0; frame < 600 && !Active("Gameplay/Panels/Continent"); ++frame) {
      Step();
      if ((watch.sounds() & Sounds({Effect::Conquest})) != 0) ++conquests;
      for (const Said& s : SaidThisFrame()) {
        if (s.kind == Kind::TerritoryConquered) said.push_back("conquered");
        if (s.kind == Kind::CategoryCounted) said.push_back("counted");
      }
      if (conquests == 1 && said.size() == 4) break;
    }
    return std::make_pair(conquests, said);
  };
  const auto [conquests, said] = showContinents();
  EXPECT_EQ(conquests, 1);
  EXPECT_EQ(said, (std::vector<std::string>{"counted", "counted", "counted", "conquered"}));
  std::vector<DrawnItem> items;
  watch.Overlays(engine().gameTime(), items);
  std::vector<std::string> texts;
  for (const DrawnItem& item : items) {
    if (item.kind() == ElementKind::Label) texts.emplace_back(item.as<ElementKind::Label>().text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Conquered!", "Tony rules North America 1"}));

  Object("Gameplay/Panels/Continent").SetShown(false);
  const auto [again, saidAgain] = showContinents();
  EXPECT_EQ(again, 0) << "a territory is conquered once";
  EXPECT_TRUE(saidAgain.empty());
}

}  // namespace
}  // namespace turf::testing
