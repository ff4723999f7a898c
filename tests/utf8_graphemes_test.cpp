#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TextInput.h"
#include "platform/Utf8.h"
#include "platform/Utf8Graphemes.h"

namespace turf {
namespace {

std::string Utf8Of(std::uint32_t cp) {
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

// Unicode's own cases for the version the table was made from: "÷ 0061 × 0308 ÷ 0062 ÷", a
// break at each ÷ and none at ×. Lone surrogates (not UTF-8) are left out.
TEST(GraphemeTest, EveryCaseOfUnicodesBreakTestBreaksWhereItSays) {
  std::ifstream file(std::filesystem::path(TURF_SCRIPTS_DIR) / ".." / "unicode" /
                     "GraphemeBreakTest.txt");
  ASSERT_TRUE(file.is_open());
  std::string line;
  int cases = 0;
  while (std::getline(file, line)) {
    line = line.substr(0, line.find('#'));
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string word;
    std::string text;
    std::vector<std::size_t> breaks;
    bool surrogate = false;
    while (words >> word) {
      if (word == "\xC3\xB7") {
        breaks.push_back(text.size());
      } else if (word != "\xC3\x97") {
        const auto cp = static_cast<std::uint32_t>(std::stoul(word, nullptr, 16));
        surrogate = surrogate || (cp >= 0xD800 && cp <= 0xDFFF);
        text += Utf8Of(cp);
      }
    }
    if (surrogate) continue;
    std::vector<std::size_t> found{0};
    for (std::size_t at = 0; at < text.size();) found.push_back(at = GraphemeEnd(text, at));
    EXPECT_EQ(found, breaks) << line;
    ++cases;
  }
  EXPECT_GT(cases, 500);
}

// The name's limit cuts between characters as the player sees them, never inside one.
TEST(GraphemeTest, TheLimitNeverCutsACharacterThePlayerSees) {
  const std::string family =
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
      "\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6";            // 11 units
  const std::string flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";   // 4 units
  const std::string thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // + skin tone
  const std::string accent = "e\xCC\x81";                        // e + U+0301
  const std::string keycap = "1\xEF\xB8\x8F\xE2\x83\xA3";
  struct Case {
    std::size_t limit;
    std::string typed;
    std::string kept;
  };
  const Case cases[] = {
      {20, "abcdefghijklmn" + family, "abcdefghijklmn"},
      {25, "abcdefghijklmn" + family, "abcdefghijklmn" + family},
      {19, "abcdefghijklmn" + flag + flag, "abcdefghijklmn" + flag},
      {17, "abcdefghijklmn" + flag, "abcdefghijklmn"},
      {20, "abcdefghijklmnopq" + thumb, "abcdefghijklmnopq"},
      {20, "abcdefghijklmnopqrs" + accent, "abcdefghijklmnopqrs"},
      {20, "abcdefghijklmnopqr" + accent + "x", "abcdefghijklmnopqr" + accent},
      {3, keycap + "a", keycap},
      {2, keycap, ""},
  };
  for (const Case& c : cases) {
    TextInput input;
    input.limit = c.limit;
    input.Type(c.typed);
    EXPECT_EQ(input.text(), c.kept) << c.typed << " within " << c.limit;
  }
}

// A name with a right-to-left override (or an unclosed embedding, an isolate) reverses the rest
// of the line it is drawn in; the painters draw it without those controls, the rest as it is.
TEST(DrawnTextTest, DirectionalControlsAreLeftOutOfWhatIsDrawn) {
  const std::string rtlOverride = "\xE2\x80\xAE";
  const std::pair<std::string, std::string> cases[] = {
      {rtlOverride + "ynoT !", "ynoT !"},
      {"a\xE2\x80\xAA"
       "b\xE2\x80\xAC"
       "c\xE2\x81\xA6"
       "d\xE2\x81\xA9",
       "abcd"},
      {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D !", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D !"},
      {"\xE2\x80\x8F"
       "a\xE2\x80\x8E",
       "\xE2\x80\x8F"
       "a\xE2\x80\x8E"},  // marks stay
      {"\xE2\x80\xA9\xE2\x81\xAA\xE2\x80", "\xE2\x80\xA9\xE2\x81\xAA\xE2\x80"},
      {"", ""},
  };
  for (const auto& [text, drawn] : cases) {
    std::string buffer;
    EXPECT_EQ(DrawnText(text, buffer), drawn) << text;
  }
}

}  // namespace
}  // namespace turf
