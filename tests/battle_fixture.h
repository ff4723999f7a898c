#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "battle/ClickScript.h"
#include "battle/PreparationPanel.h"
#include "flow/Loading.h"
#include "platform/Component.h"
#include "platform/FillBar.h"
#include "platform/Label.h"
#include "scenes/Screens.h"
#include "state/GameManager.h"
#include "support/GameFixture.h"

namespace turf::testing {

inline constexpr const char* kPreparation = "Gameplay/Overlays/Preparation";
inline constexpr const char* kBattleLost = "Gameplay/Overlays/BattleLost";
inline constexpr const char* kBattle = screens::PanelPath(kBattleScreen).data();
inline constexpr const char* kFightButton = "Gameplay/Panels/Battle/fightBtn";
inline constexpr const char* kVictory = screens::PanelPath(kVictoryScreen).data();
inline constexpr const char* kLoadingScreen = "Gameplay/Loading";

// A working value of a component, read the way the inspector and the runner read it.
template <class T>
T FieldValue(const Component& component, std::string_view name) {
  FieldList fields;
  component.DescribeFields(fields);
  const FieldRef* field = fields.Find(name);
  if (field == nullptr) throw std::runtime_error("no field " + std::string(name));
  return *std::get<const T*>(field->value);
}

struct BattleResult {
  bool won = false;
  bool lost = false;
  int frames = 0;      // from the battle's first frame to the one that ended it
  float meter = 0.0f;  // the meter when it ended
};

// The real game, past the first run, with shortcuts into the two battle stages.
class BattleFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    PlayFirstRun();
  }

  PreparationPanel& Prep() { return Get<PreparationPanel>(kPreparation); }
  ClickScript& Click() { return Get<ClickScript>(kBattle); }
  int Strength() { return GameManager::instance->preparationpoints; }
  float Meter() { return FieldValue<float>(Click(), "curMeter"); }
  std::string Text(std::string_view path) { return Get<Label>(path).text(); }

  // Routes to the battle with the given strength, as the end of a preparation does.
  void EnterBattle(int strength) {
    GameManager::instance->preparationpoints = strength;
    Loading::instance->setscreen(kBattleScreen);
    Object(kLoadingScreen).SetShown(true);
    while (!Active(kBattle)) Frames(1);
  }

  // Taps steadily at `perSecond` (0: never) until the battle ends or `limit` frames pass.
  BattleResult TapUntilTheEnd(double perSecond, int limit = 1200) {
    BattleResult result;
    int taps = 0;
    while (Active(kBattle) && result.frames < limit) {
      const bool tapNow = perSecond > 0 && result.frames >= std::lround(taps * 60.0 / perSecond);
      if (tapNow) {
        ++taps;
        engine().QueuePress(Get<Button>(kFightButton));
      }
      Frames(1);
      ++result.frames;
    }
    result.meter = Meter();
    result.lost = Active(kBattleLost);
    result.won =
        !result.lost && Loading::instance->screennum == kVictoryScreen && Active(kLoadingScreen);
    return result;
  }
};

}  // namespace turf::testing
