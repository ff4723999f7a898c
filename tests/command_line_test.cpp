// The one reader of the tools' command lines: values, flags, operands and every way an
// argument can be wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/script/CommandLine.h"

namespace turf::cli {
namespace {

// Checks how CommandLine fills variables from arguments. Read ties each option to a Settings field
// and parses; the result carries an error text, empty on success, and a mark for unknown options.
// The default of 7 for events differs from the values passed, so an untouched field can be
// recognised.
struct Settings {
  bool help = false;
  bool trace = false;
  std::uint64_t events = 7;
  std::string store;
  std::string script;
};

// A tool's options: a help that ends the reading, a flag, a whole number, a text and an operand.
Parsed Read(Settings& s, const std::vector<std::string_view>& args, bool operand = true) {
  CommandLine options;
  options.Flag("--help", s.help, true)
      .Flag("--trace", s.trace)
      .WholeNumber("--events", s.events)
      .Text("--store", s.store);
  // Without a declared operand a bare word has nowhere to go and is reported as an unknown option.
  if (operand) options.Operand(s.script);
  return options.Parse(args);
}

TEST(CommandLineTest, ReadsValuesFlagsAndTheLastOperand) {
  Settings s;
  // The empty word is taken as the value of --store, which leaves "-" to replace a.txt as the
  // operand.
  const Parsed p = Read(s, {"a.txt", "--events", "300", "--trace", "--store", "", "-"});
  EXPECT_EQ(p.error, "");
  EXPECT_FALSE(p.unknown);
  EXPECT_EQ(s.events, 300u);
  EXPECT_TRUE(s.trace);
  EXPECT_EQ(s.store, "");
  EXPECT_EQ(s.script, "-") << "the last operand wins, and - is one";
}

// The unknown mark is set only for words that match nothing, not for a known option with a bad
// value. The last row holds two mistakes and reports the first.
TEST(CommandLineTest, StopsAtTheFirstWrongArgumentAndSaysWhat) {
  struct Case {
    std::vector<std::string_view> args;
    bool operand;
    std::string error;
    bool unknown;
  };
  const Case cases[] = {
      {{"--events"}, true, "--events needs a value", false},
      {{"--events", "12x"}, true, "--events takes a whole number", false},
      {{"--events", ""}, true, "--events takes a whole number", false},
      {{"--frobnicate"}, true, "unknown option --frobnicate", true},
      {{"script.txt"}, false, "unknown option script.txt", true},
      {{"--events", "x", "--frobnicate"}, true, "--events takes a whole number", false},
  };
  for (const Case& c : cases) {
    Settings s;
    const Parsed p = Read(s, c.args, c.operand);
    EXPECT_EQ(p.error, c.error) << c.args.front();
    EXPECT_EQ(p.unknown, c.unknown) << c.args.front();
  }
}

TEST(CommandLineTest, AHelpThatEndsTheReadingLeavesWhatFollowsUnread) {
  Settings s;
  // Either of the later mistakes would give an error if it were read.
  const Parsed p = Read(s, {"--help", "--frobnicate", "--events", "x"});
  EXPECT_EQ(p.error, "");
  EXPECT_TRUE(s.help);
  EXPECT_EQ(s.events, 7u);
}

}  // namespace
}  // namespace turf::cli
