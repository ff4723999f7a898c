#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "battle/BattlePanel.h"
#include "battle/ClickScript.h"
#include "battle/PreparationPanel.h"
#include "flow/Loading.h"
#include "flow/OffersBack.h"
#include "platform/GameObject.h"
#include "platform/Numbers.h"
#include "scenes/Art.h"
#include "scenes/Continents.h"
#include "scenes/Layout.h"
#include "scenes/Palette.h"
#include "scenes/Scenes.h"
#include "scenes/StrengthGauge.h"
#include "scenes/Tuning.h"

namespace turf {

namespace {

using layout::MakeBar;
using layout::MakeButton;
using layout::MakeLabel;
using layout::MakePanel;
using layout::Pin;

using layout::kBelowTopBar;
using layout::kFullScreen;

// Colours of the battle screens beyond the shared palette: the fight button glows.
constexpr Color kFight{186, 42, 74, 255};
constexpr Color kFightHover{196, 48, 80, 255};
constexpr Color kFightPressed{150, 36, 62, 255};

// A countdown's text, as its label shows it before the first tick: "10s".
std::string SecondsText(float seconds) {
  return NumberText(RoundTiesEven(seconds), "s");
}

// The most strength one preparation can buy (every reinforcement its allowance): a full
// strength bar.
constexpr std::int32_t MostStrength() {
  std::int32_t most = tuning::kStartingStrength;
  for (const auto& kind : tuning::kReinforcements) most += kind.allowed * kind.points;
  return most;
}
constexpr std::int32_t kMostStrength = MostStrength();

// The share of the meter's scale that wins, as the screens state it: "50%".
std::string WinningShareText() {
  return NumberText(RoundTiesEven(tuning::kWinningMeter / tuning::kMeterScale * 100.0f), "%");
}

void StyleFightButton(Button* button) {
  button->color = kFight;
  button->hoverColor = kFightHover;
  button->pressedColor = kFightPressed;
}

// What the preparation view calls each reinforcement, in the order of the purchase table,
// and the purchase its buttons call on each continent, by name and member.
struct ReinforcementCard {
  std::string_view name;
  std::array<std::string_view, territory::kContinents> operations;
  std::array<void (PreparationPanel::*)(), territory::kContinents> purchases;
};
constexpr std::array<ReinforcementCard, 3> kCards{{
    {"Arms",
     {"IncreaseArm", "SIncreaseArm", "EIncreaseArm"},
     {&PreparationPanel::IncreaseArm, &PreparationPanel::SIncreaseArm,
      &PreparationPanel::EIncreaseArm}},
    {"Gangsta",
     {"IncreaseGangsta", "SIncreaseGangsta", "EIncreaseGangsta"},
     {&PreparationPanel::IncreaseGangsta, &PreparationPanel::SIncreaseGangsta,
      &PreparationPanel::EIncreaseGangsta}},
    {"Cars",
     {"IncreaseCars", "SIncreaseCars", "EIncreaseCars"},
     {&PreparationPanel::IncreaseCars, &PreparationPanel::SIncreaseCars,
      &PreparationPanel::EIncreaseCars}},
}};

// A continent's backdrop on the preparation panel, with its bars, labels and purchase
// buttons; the buttons call the purchases of the continent's prefix.
void BuildPreparationView(PreparationPanel& prep, GameObject* panel, int continent) {
  GameObject* view = MakePanel(panel, std::string("Env") + std::to_string(continent), kBelowTopBar,
                               palette::kNight, false);
  view->Get<Panel>()->picture = layout::PictureNamed(art::kBackdrop[continent]);
  prep.envPanels.push_back(view);

  MakeLabel(view, "Continent", Rect{0, 60, 720, 40}, continents::kNames[continent], 32,
            palette::kTextDim);
  auto* offers = view->Add<OfferFollower>();
  for (std::size_t row = 0; row < kCards.size(); ++row) {
    const ReinforcementCard& card = kCards[row];
    const PreparationPanel::Reinforcement& kind = battle::kReinforcements[row];
    // The cards in the middle of what a tall screen adds; the countdown above, the strength and
    // Retreat at the foot.
    GameObject* box = Pin(
        Anchor::Centre,
        layout::MakeCard(view, card.name, Rect{40, 204 + 200 * static_cast<float>(row), 640, 184}));
    MakeLabel(box, "Name", Rect{28, 14, 400, 50}, card.name, 42, palette::kBrass,
              Label::Align::Left);
    const std::string info = "+" + std::to_string(prep.allowances[row].points) + " strength for $" +
                             std::to_string(prep.*kind.price);
    MakeLabel(box, "Info", Rect{28, 64, 420, 34}, info, 26, palette::kTextDim, Label::Align::Left);
    (prep.*kind.bars).push_back(MakeBar(box, "Fill", Rect{28, 116, 330, 38}, palette::kMint));
    (prep.*kind.labels)
        .push_back(MakeLabel(box, "Count", Rect{366, 116, 84, 38}, prep.CountText(row, 0), 32,
                             palette::kText));
    Button* buy = MakeButton(box, "Buy", Rect{468, 37, 148, 110}, "Buy", 40);
    buy->On("PreparationPanel." + std::string(card.operations[continent]),
            [&prep, purchase = card.purchases[continent]] { (prep.*purchase)(); });
    TapCue* cue = layout::Cue(buy);
    cue->price = &(prep.*kind.price);
    cue->level = &prep.Count(row, continent);
    cue->top = &prep.allowances[row].purchases;
    offers->cues.push_back(cue);
  }
}

GameObject* BuildPreparation(GameplayContext& c) {
  // Full screen with a background: it blocks the territory page beneath, while the top bar,
  // drawn above the overlays, keeps the balance in view.
  GameObject* panel = MakePanel(c.overlays, "Preparation", kFullScreen, palette::kNight, false);
  auto* prep = panel->Add<PreparationPanel>();
  prep->preparationpanel = panel;
  prep->loadingscreen = c.loadingObject;
  // The tuning first: the views show the prices and what each purchase adds.
  prep->timeleft = prep->countdownSeconds = tuning::kPreparationSeconds;
  prep->strengthToFight = tuning::kStrengthToFight;
  prep->armscost = tuning::kReinforcements[PreparationPanel::kArms].price;
  prep->gangstacost = tuning::kReinforcements[PreparationPanel::kGangsta].price;
  prep->carscost = tuning::kReinforcements[PreparationPanel::kCars].price;
  for (std::size_t kind = 0; kind < tuning::kReinforcements.size(); ++kind) {
    prep->allowances[kind] = {tuning::kReinforcements[kind].allowed,
                              tuning::kReinforcements[kind].points};
  }
  for (int continent = 0; continent < territory::kContinents; ++continent) {
    BuildPreparationView(*prep, panel, continent);
  }

  MakeLabel(panel, "Title", Rect{0, 140, 720, 56}, "Prepare for battle", 48, palette::kBrass);
  prep->timetxt = MakeLabel(panel, "timetxt", Rect{0, 236, 720, 72},
                            SecondsText(tuning::kPreparationSeconds), 68, palette::kText);
  prep->timeleftbar = MakeBar(panel, "timeleftbar", Rect{80, 310, 560, 18}, palette::kNeon, 1.0f);
  // The hint and the gauge sit on a card of their own: straight on the city's lit windows no
  // colour of text stays readable.
  Pin(Anchor::Bottom, layout::MakeCard(panel, "GaugeCard", Rect{40, 934, 640, 146}));
  Pin(Anchor::Bottom, MakeLabel(panel, "Hint", Rect{0, 944, 720, 36},
                                "Reach " + std::to_string(tuning::kStrengthToFight) +
                                    " strength and the fight starts at once",
                                24, palette::kTextDim));
  // The strength against its goal, in figures and on a bar with the goal marked; below it the
  // readiness bar, which fills a step with every purchase.
  Pin(Anchor::Bottom, MakeLabel(panel, "Readiness", Rect{80, 988, 300, 36}, "Strength", 28,
                                palette::kText, Label::Align::Left));
  auto* gauge = panel->Add<StrengthGauge>();
  gauge->goal = tuning::kStrengthToFight;
  gauge->most = kMostStrength;
  gauge->text = Pin(Anchor::Bottom, MakeLabel(panel, "strength", Rect{380, 988, 260, 36}, "", 30,
                                              palette::kBrass, Label::Align::Right));
  gauge->bar =
      Pin(Anchor::Bottom, MakeBar(panel, "strengthBar", Rect{80, 1028, 560, 24}, palette::kBrass));
  const float goalAt =
      560.0f * static_cast<float>(tuning::kStrengthToFight) / static_cast<float>(kMostStrength);
  Pin(Anchor::Bottom,
      MakePanel(panel, "GoalMark", Rect{80 + goalAt - 2, 1022, 4, 48}, palette::kText));
  prep->preparationPercent =
      Pin(Anchor::Bottom, MakeBar(panel, "preparationPercent", Rect{80, 1058, 560, 12},
                                  palette::kMint, PreparationPanel::kStartingReadiness));
  // Leaving without a fight: the next visit starts a whole countdown again. The back button
  // stays hidden while preparing, since going back would leave the countdown running behind
  // the loading screen.
  Button* retreat =
      Pin(Anchor::Bottom, MakeButton(panel, "Retreat", Rect{210, 1094, 300, 110}, "Retreat", 38));
  retreat->Hide(*panel).Show(*c.loading->backBtn);
  return panel;
}

// What a battle asks, told before its countdown starts: the preparation's rules run from the
// moment it shows, so a new player reads this first and starts it when ready.
GameObject* BuildBriefing(GameplayContext& c, GameObject& preparation) {
  GameObject* briefing = MakePanel(c.overlays, "Briefing", kBelowTopBar, palette::kShade, false);
  GameObject* card =
      Pin(Anchor::Centre, layout::MakeCard(briefing, "Card", Rect{40, 200, 640, 760}));
  // Solid, unlike the cards over a backdrop: the page's prices and levels beneath would show
  // through between its lines.
  card->Get<Panel>()->color = palette::kPanel;
  MakeLabel(card, "Title", Rect{0, 30, 640, 70}, "Before the fight", 50, palette::kBrass);
  const std::string lines[] = {
      "1. Prepare: " + SecondsText(tuning::kPreparationSeconds) + " to buy arms,",
      "gangsta and cars with your money.",
      "Reach " + std::to_string(tuning::kStrengthToFight) + " strength and it ends at once.",
      "2. Fight: " + SecondsText(tuning::kBattleSeconds) + " of tapping HIT!",
      "Hold " + WinningShareText() + " when the time runs out to win.",
  };
  float y = 140;
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    MakeLabel(card, "Line" + std::to_string(i + 1), Rect{30, y, 580, 44}, lines[i], 30,
              i == 1 || i == 2 || i == 4 ? palette::kTextDim : palette::kText, Label::Align::Left);
    y += i == 2 ? 84 : 56;
  }
  MakeLabel(card, "Stakes", Rect{30, y + 20, 580, 40}, "A battle costs only what you buy for it.",
            26, palette::kTextDim, Label::Align::Left);
  Button* start = MakeButton(card, "startBtn", Rect{120, 538, 400, 110}, "Start", 44);
  StyleFightButton(start);
  start->Hide(*briefing).Show(preparation);
  Button* later = MakeButton(card, "laterBtn", Rect{170, 656, 300, 100}, "Not now", 30);
  later->color = kClear;
  later->Hide(*briefing).Show(*c.loading->backBtn);
  // Back, hidden here, does what "Not now" does.
  c.scene.AddBackButton(later);
  return briefing;
}

void BuildBattleControls(GameplayContext& c, GameObject& briefing) {
  for (GameObject* page : c.territoryPages) {
    if (page == nullptr) continue;
    Button* fight =
        Pin(Anchor::Bottom, MakeButton(page, "battleBtn", c.battleControlRect, "Battle", 40));
    StyleFightButton(fight);
    fight->Show(briefing).Hide(*c.loading->backBtn);
  }
}

GameObject* BuildBattleLost(GameplayContext& c) {
  GameObject* lost = MakePanel(c.overlays, "BattleLost", kBelowTopBar, palette::kNight, false);
  // The whole block in the middle of what a tall screen adds.
  Pin(Anchor::Centre, layout::MakePicture(lost, "Picture", Rect{130, 60, 460, 460}, art::kDefeat));
  Pin(Anchor::Centre,
      MakeLabel(lost, "Title", Rect{0, 560, 720, 80}, "Battle lost", 64, palette::kDanger));
  Pin(Anchor::Centre, MakeLabel(lost, "Line1", Rect{0, 650, 720, 44},
                                "Your crew was pushed off the block.", 30, palette::kText));
  Pin(Anchor::Centre,
      MakeLabel(lost, "Line2", Rect{0, 700, 720, 40},
                "Your territory and upgrades stay as they were.", 26, palette::kTextDim));
  Button* regroup = Pin(Anchor::Centre, MakeButton(lost, "Regroup", Rect{130, 820, 460, 110},
                                                   "Back to territory", 38));
  // The battle set the next routing to the home panel; the player fought for a territory and
  // goes back to it.
  RouteTo(*regroup, *c.loading, kTerritoryScreen).Hide(*lost).Show(*c.loadingObject);
  // Back, hidden while the battle ran, is offered again here as on every screen but the home
  // panel, and leads home, as the battle set; it takes the lost panel away with it, or the
  // panel would stay over the home panel and take its touches.
  lost->Add<OffersBack>()->backBtn = c.loading->backBtn;
  c.loading->backBtn->Get<Button>()->Hide(*lost);
  return lost;
}

void BuildBattle(GameplayContext& c, GameObject& lost) {
  GameObject* panel = c.panels[kBattleScreen];
  auto* click = panel->Add<ClickScript>();
  auto* backdrop = panel->Add<BattlePanel>();
  for (int continent = 0; continent < territory::kContinents; ++continent) {
    GameObject* env = MakePanel(panel, std::string("Env") + std::to_string(continent),
                                Rect{0, 216, 720, 1064}, palette::kNight, false);
    env->anchor = Anchor::Stretch;
    env->Get<Panel>()->picture = layout::PictureNamed(art::kBattle[continent]);
    backdrop->envPanels.push_back(env);
  }
  click->maxMeter = tuning::kMaxMeter;
  click->incMeter = tuning::kIncMeter;
  click->decMeter = tuning::kDecMeter;
  click->timeBetweenClicks = tuning::kTimeBetweenClicks;
  click->interval = tuning::kDrainInterval;
  click->winningMeter = tuning::kWinningMeter;
  click->meterScale = tuning::kMeterScale;
  click->battleSeconds = tuning::kBattleSeconds;
  click->timeleft = tuning::kBattleSeconds;  // the first battle's; later ones reset it
  click->loadingscreen = c.loadingObject;
  click->battlelostpanel = &lost;
  click->battlepanel = panel;

  GameObject* header = MakePanel(panel, "Header", Rect{0, 222, 720, 112}, palette::kShade);
  MakeLabel(header, "Caption", Rect{0, 6, 720, 28}, "BOSS", 24, palette::kTextDim);
  click->bossName = MakeLabel(header, "bossName", Rect{0, 36, 720, 70}, "", 54, palette::kBrass);

  click->timelefttxt = MakeLabel(panel, "timelefttxt", Rect{0, 344, 720, 64},
                                 SecondsText(tuning::kBattleSeconds), 56, palette::kText);
  click->timeleftimg = MakeBar(panel, "timeleftimg", Rect{80, 412, 560, 22}, palette::kNeon, 1.0f);

  // The meter, tall on the left, with the winning mark at its middle; on a tall screen the
  // meter and HIT! take the extra height, and the mark stays at the meter's middle.
  GameObject* meterBack = Pin(
      Anchor::Stretch, MakePanel(panel, "MeterFrame", Rect{24, 456, 104, 644}, palette::kShade));
  meterBack->Get<Panel>()->cornerRadius = 12;
  click->clickMeter =
      Pin(Anchor::Stretch, MakeBar(panel, "clickMeter", Rect{34, 468, 84, 620}, palette::kMint));
  click->clickMeter->direction = FillBar::Direction::BottomToTop;
  Pin(Anchor::Centre, MakePanel(panel, "WinMark", Rect{20, 776, 112, 4}, palette::kBrass));
  Pin(Anchor::Centre, MakeLabel(panel, "WinMarkText", Rect{134, 760, 62, 36}, "WIN", 24,
                                palette::kBrass, Label::Align::Left));

  GameObject* readout = layout::MakeCard(panel, "Readout", Rect{200, 456, 472, 236});
  click->fillpercent =
      MakeLabel(readout, "fillpercent", Rect{0, 10, 472, 140}, "0%", 120, palette::kText);
  MakeLabel(readout, "Caption", Rect{0, 146, 472, 34}, "of the block is yours", 26,
            palette::kTextDim);
  click->battlepoints = MakeBar(readout, "battlepoints", Rect{30, 190, 412, 26}, palette::kBrass);

  Button* fight =
      Pin(Anchor::Stretch, MakeButton(panel, "fightBtn", Rect{200, 716, 472, 384}, "HIT!", 120));
  StyleFightButton(fight);
  fight->On("ClickScript.Clicking", [click] { click->Clicking(); });
  TapCue* hit = layout::Cue(fight);
  hit->bar = click->clickMeter;
  hit->percentBar = click->battlepoints;

  GameObject* hints =
      Pin(Anchor::Bottom, MakePanel(panel, "Hints", Rect{0, 1130, 720, 110}, palette::kShade));
  MakeLabel(hints, "Line1", Rect{0, 12, 720, 40},
            "Tap fast. Hold " + WinningShareText() + " when time runs out.", 30, palette::kText);
  MakeLabel(hints, "Line2", Rect{0, 58, 720, 36}, "Stop tapping and your crew falls back.", 26,
            palette::kTextDim);
}

void BuildVictory(GameplayContext& c) {
  GameObject* panel = c.panels[kVictoryScreen];
  // No fanfare of its own: it sounded at the win, a loading run before this panel opens.
  layout::MakePicture(panel, "Picture", Rect{130, 220, 460, 460}, art::kVictory);
  // A win changes neither money nor territories: it is the crew's pride, and the first one is
  // remembered.
  MakeLabel(panel, "Headline", Rect{0, 720, 720, 80}, "Victory!", 60, palette::kBrass);
  MakeLabel(panel, "Line1", Rect{0, 810, 720, 44}, "Your crew held the block.", 30, palette::kText);
  MakeLabel(panel, "Line2", Rect{0, 860, 720, 40}, "Word of the win spreads through the city.", 26,
            palette::kTextDim);
  Button* home = MakeButton(panel, "homeBtn", Rect{130, 940, 460, 110}, "Back to territory", 38);
  RouteTo(*home, *c.loading, kTerritoryScreen).Show(*c.loadingObject);
  // Below the title, the whole block in the middle of what a tall screen adds.
  for (const char* name : {"Picture", "Headline", "Line1", "Line2", "homeBtn"}) {
    panel->Find(name)->anchor = Anchor::Centre;
  }
}

}  // namespace

void BuildBattleScreens(GameplayContext& c) {
  GameObject* preparation = BuildPreparation(c);
  GameObject* briefing = BuildBriefing(c, *preparation);
  BuildBattleControls(c, *briefing);
  GameObject* lost = BuildBattleLost(c);
  BuildBattle(c, *lost);
  BuildVictory(c);
}

}  // namespace turf
