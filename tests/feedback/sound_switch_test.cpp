/*
 * Follows a tap on the sound switch to the setting a front end remembers. A press flips the switch
 * in the game, and the watch's next Update picks that up, changes its own muted state and writes
 * it to the settings. The watch outlives a restart of the game and carries the mute into the new
 * run. The game's own save must gain no key from any of this.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../support/GameFixture.h"
#include "feedback/SoundSwitchWatch.h"
#include "platform/Label.h"
#include "scenes/SoundSwitch.h"
#include "scenes/Texts.h"

namespace turf::render {
namespace {

constexpr const char* kSwitch = "Gameplay/TopBar/soundBtn";

// Settings as a front end keeps them, counted so a test sees each write.
class Remembered : public SettingsStore {
 public:
  bool muted() const override { return muted_; }
  void SetMuted(bool muted) override {
    muted_ = muted;
    ++writes;
  }
  int writes = 0;

 private:
  bool muted_ = false;
};

class SoundSwitchTest : public turf::testing::GameFixture {
 protected:
  void Step() {
    Frames(1);
    watch.Update(engine());
  }
  void Tap() {
    Press(kSwitch);
    watch.Update(engine());
  }
  std::string Caption() { return Get<Label>(std::string(kSwitch) + "/Text").text(); }
  std::map<std::string, std::string> Keys() {
    std::map<std::string, std::string> keys;
    // Values are blanked because play may change them; only the set of keys is compared.
    for (const auto& [key, value] : store().Entries()) keys[key] = "";
    return keys;
  }

  Remembered settings;
  SoundSwitchWatch watch{settings};
};

TEST_F(SoundSwitchTest, ATapMutesTheNextBringsSoundBackAndEachIsRemembered) {
  PlayFirstRun();
  Step();
  EXPECT_FALSE(watch.muted());
  EXPECT_EQ(Caption(), texts::kSoundOn);
  Tap();
  EXPECT_TRUE(watch.muted());
  EXPECT_TRUE(settings.muted());
  EXPECT_EQ(Caption(), texts::kSoundOff);
  Tap();
  EXPECT_FALSE(watch.muted());
  EXPECT_FALSE(settings.muted());
  // One write per tap: the Update in Step, with no tap before it, wrote nothing.
  EXPECT_EQ(settings.writes, 2);
}

TEST_F(SoundSwitchTest, TheNextRunStartsAsTheLastOneLeftIt) {
  PlayFirstRun();
  Step();
  Tap();
  session->Restart();
  // The gameplay screen is not reached yet, so the mute comes from the watch itself and the new
  // switch takes it over later.
  watch.Update(engine());
  EXPECT_TRUE(watch.muted()) << "muted from the splash on";
  ToGameplay();
  Step();
  EXPECT_TRUE(Get<SoundSwitch>(kSwitch).muted());
  EXPECT_EQ(Caption(), texts::kSoundOff);
}

TEST_F(SoundSwitchTest, StartingMutedIsNotRememberedUntilTheSwitchIsTapped) {
  // Starts muted although the settings say otherwise. Only this watch is updated here, so every
  // write counted is its own.
  SoundSwitchWatch startMuted(settings, true);
  PlayFirstRun();
  startMuted.Update(engine());
  EXPECT_TRUE(startMuted.muted());
  EXPECT_TRUE(Get<SoundSwitch>(kSwitch).muted());
  EXPECT_EQ(settings.writes, 0);
  Press(kSwitch);
  startMuted.Update(engine());
  EXPECT_FALSE(startMuted.muted());
  EXPECT_EQ(settings.writes, 1);
}

TEST_F(SoundSwitchTest, TheSaveHoldsOnlyTheGamesKeys) {
  PlayFirstRun();
  Step();
  const auto before = Keys();
  // An odd number of taps ends muted, a state unlike the one the keys were first read in.
  Tap();
  Tap();
  Tap();
  EXPECT_EQ(Keys(), before);
}

}  // namespace
}  // namespace turf::render
