/*
 * Checks that the mute switch passes from one SettingsFile object to the next through a single
 * settings.txt, and that garbage or an empty folder name reads as unmuted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/SettingsFile.h"

namespace turf::app {
namespace {

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed and the test's name go into the path, so the two tests here never share a folder.
    folder = std::filesystem::temp_directory_path() /
             ("turf-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(SettingsFileTest, TheSwitchIsRememberedBesideTheSaveAndNowhereElse) {
  {
    // The inner scope ends this object before the next one reads, so the remembered value can only
    // come through the disk.
    SettingsFile settings(folder.string());
    EXPECT_FALSE(settings.muted()) << "sound plays until the player says otherwise";
    settings.SetMuted(true);
  }
  EXPECT_TRUE(SettingsFile(folder.string()).muted());
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename(), "settings.txt");
    ++files;
  }
  EXPECT_EQ(files, 1u) << "nothing left aside";
  SettingsFile(folder.string()).SetMuted(false);
  EXPECT_FALSE(SettingsFile(folder.string()).muted());
}

TEST_F(SettingsFileTest, AnUnreadableFileIsTheDefaults) {
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // read below.
  std::ofstream(folder / "settings.txt") << "\xff\xfe garbage\nmuted=yes\n";
  EXPECT_FALSE(SettingsFile(folder.string()).muted());
  EXPECT_FALSE(SettingsFile("").muted());
  SettingsFile("").SetMuted(true);  // no folder: nothing written anywhere
}

}  // namespace
}  // namespace turf::app
