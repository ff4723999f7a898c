// Every control a player can touch is a finger's size on every screen, on the reference frame
// and on a tall phone's, as the runner's dump gives their rectangles: at least 90 reference
// units square (48 CSS pixels on a 390-wide phone are 89), +1 at least 108 (48 CSS pixels on
// a 320-wide phone), and all of it on the frame; and every text readable.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DrawnFrame.h"
#include "platform/GameObject.h"
#include "platform/Geometry.h"
#include "scenes/Layout.h"
#include "support/RunnerOnGame.h"

namespace turf {
namespace {

using nlohmann::json;

using layout::kSmallestControl;
using layout::kSmallestEarnControl;
using layout::kSmallestText;

// One screen of the game: how to get there from the screen before it (runner lines, every
// touch aimed with tapon; "hit it out" taps HIT! as fast as a player while the battle lasts),
// and a control that must be among those found there.
struct Screen {
  const char* name;
  std::vector<std::string> lines;
  const char* mustShow;
};

constexpr std::string_view kHitItOut = "hit it out";

const std::string kTerritory = "Gameplay/Panels/Territory/NorthAmerica1/";
constexpr std::string_view kFight = "Gameplay/Panels/Battle/fightBtn";

std::vector<Screen> Tour() {
  return {
      {"name entry", {"wait 2.1", "wait 4.8", "tapon nametxt"}, "nametxt"},
      {"welcome", {"type nametxt Tony", "tapon confirmBtn", "wait 2.1"}, "continueBtn"},
      {"home", {"tapon continueBtn", "wait 4.8"}, "openBtn"},
      {"continents", {"tapon Gameplay/Panels/World/NorthAmerica/openBtn", "wait 4.8"}, "enterBtn"},
      {"territory, product tab",
       {"tapon Gameplay/Panels/Continent/NorthAmericaMap/Territory1/enterBtn", "wait 4.8"},
       "buyBtn"},
      {"territory, delivery tab", {"tapon " + kTerritory + "deliverybtn"}, "buyBtn"},
      {"territory, security tab", {"tapon " + kTerritory + "securitybtn"}, "battleBtn"},
      {"briefing", {"tapon " + kTerritory + "battleBtn"}, "laterBtn"},
      {"preparation", {"tapon Gameplay/Overlays/Briefing/Card/startBtn", "frames 2"}, "Retreat"},
      {"battle", {"wait 10.1", "wait 4.8"}, "fightBtn"},
      {"victory", {std::string(kHitItOut), "wait 6"}, "homeBtn"},
      {"lost",
       {"tapon homeBtn", "wait 4.8", "tapon " + kTerritory + "battleBtn",
        "tapon Gameplay/Overlays/Briefing/Card/startBtn", "wait 10.1", "wait 4.8", "wait 10.5"},
       "Regroup"},
  };
}

class FingerSizedControls : public ::testing::TestWithParam<float> {
 protected:
  testing::RunnerOnGame game{GetParam()};
  DrawnFrame frame;
};

TEST_P(FingerSizedControls, OnEveryScreenEveryLiveControlIsAFingersSize) {
  const float frameHeight = GetParam();
  for (const Screen& screen : Tour()) {
    for (const std::string& line : screen.lines) {
      if (line == kHitItOut) {
        for (int i = 0; i < 1000 && game.session.engine().FindObject(kFight)->active(); ++i) {
          game.Run("tapon fightBtn\nframes 2\n");
        }
        continue;
      }
      for (const json& answer : game.Run(line + "\n")) {
        ASSERT_FALSE(answer.contains("error")) << screen.name << ": " << line << ": " << answer;
      }
    }
    std::set<std::string> names;
    for (const json& item : game.Run("dump\n")) {
      if (item.value("kind", "") != "button" && item.value("kind", "") != "input") continue;
      const std::string path = item["path"];
      const std::string name = item["name"];
      names.insert(name);
      const float x = item["rect"][0], y = item["rect"][1];
      const float w = item["rect"][2], h = item["rect"][3];
      const float smallest = name == "earnBtn" ? kSmallestEarnControl : kSmallestControl;
      EXPECT_GE(w, smallest) << screen.name << ": " << path;
      EXPECT_GE(h, smallest) << screen.name << ": " << path;
      EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= kReferenceWidth && y + h <= frameHeight)
          << screen.name << ": " << path << " lies off the frame " << item["rect"];
    }
    EXPECT_TRUE(names.contains(screen.mustShow)) << screen.name << " shows no " << screen.mustShow;
    EXPECT_TRUE(names.contains("earnBtn")) << screen.name;

    // And every text is laid out at least 24 units high: 12 CSS pixels on a 360-wide phone.
    DescribeFrame(game.session.engine(), Pointer{}, frame);
    for (const DrawnItem& item : frame.items) {
      if (item.kind() != ElementKind::Label) continue;
      const LabelLook& label = item.as<ElementKind::Label>();
      if (label.text.empty()) continue;
      EXPECT_GE(label.size, kSmallestText)
          << screen.name << ": " << item.element->gameObject().Path() << " \"" << label.text
          << "\"";
    }
  }
}

// The reference frame, a 19.5:9 phone's and the tallest.
INSTANTIATE_TEST_SUITE_P(Frames, FingerSizedControls, ::testing::Values(1280.0f, 1560.0f, 1680.0f));

}  // namespace
}  // namespace turf
