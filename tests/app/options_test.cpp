/*
 * Passes argument lists straight to ParseOptions and checks both halves of its answer: the options
 * read, and an error text that is empty when the arguments were usable.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

namespace turf::app {
namespace {

TEST(OptionsTest, ReadsEveryOption) {
  const ParsedOptions p =
      ParseOptions({"--save-dir", "/tmp/s", "--window", "270x480", "--fullscreen", "--mute",
                    "--script", "-", "--measure", "--reduced-motion"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.saveDir, "/tmp/s");
  EXPECT_EQ(p.options.windowWidth, 270);
  EXPECT_EQ(p.options.windowHeight, 480);
  EXPECT_TRUE(p.options.fullscreen);
  EXPECT_TRUE(p.options.mute);
  EXPECT_TRUE(p.options.measure);
  EXPECT_TRUE(p.options.reducedMotion);
  EXPECT_EQ(p.options.scriptPath, "-");
}

TEST(OptionsTest, DefaultsToAPortraitWindow) {
  const ParsedOptions p = ParseOptions({});
  EXPECT_EQ(p.error, "");
  EXPECT_EQ(p.options.windowWidth, 450);
  EXPECT_EQ(p.options.windowHeight, 800);
  EXPECT_TRUE(p.options.saveDir.empty());
}

TEST(OptionsTest, RefusesWhatItCannotUse) {
  // Each row is one command line with a single fault: a size with no height, one that is well
  // formed but refused (10x10), one with a third number, a value missing or empty, an unknown
  // flag, a bare word.
  const std::vector<std::vector<std::string_view>> bad = {
      {"--window", "450"}, {"--window", "450x"}, {"--window", "10x10"}, {"--window", "450x800x2"},
      {"--save-dir"},      {"--save-dir", ""},   {"--script"},          {"--frobnicate"},
      {"save.db"},
  };
  for (const auto& args : bad) {
    EXPECT_NE(ParseOptions(args).error, "")
        << args.front() << " " << (args.size() > 1 ? args[1] : "");
  }
}

}  // namespace
}  // namespace turf::app
