/*
 * Checks the text form of saved values from both sides: what EncodeValue writes, DecodeValue must
 * read back equal, and malformed text must give no value but a reason.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "web/SavedValue.h"

namespace turf::web {
namespace {

TEST(SavedValueTest, EveryValueReadsBackAsWritten) {
  // Text "i12" must not come back as the number 12, and the length 3 keeps the bytes after the
  // NUL.
  for (const StoredValue& value :
       {StoredValue(std::int32_t{0}), StoredValue(std::int32_t{700}),
        StoredValue(std::int32_t{-2147483647 - 1}), StoredValue(std::int32_t{2147483647}),
        StoredValue(std::string()), StoredValue(std::string("Tony")),
        StoredValue(std::string("i12")), StoredValue(std::string("a\0b", 3)),
        StoredValue(std::string("\xF0\x9F\x98\x80 \xC3\xA9"))}) {
    std::string why;
    const auto read = DecodeValue(EncodeValue(value), why);
    // Stops here on failure, since the next line dereferences the optional.
    ASSERT_TRUE(read.has_value()) << why;
    EXPECT_EQ(*read, value);
  }
}

// Items a player or another page may have left under the game's names: skipped, with a reason.
TEST(SavedValueTest, ItemsThatHoldNoValueOfTheGameAreRefusedWithAReason) {
  // 2147483648 and -2147483649 each lie one past the int32 range.
  for (const char* item : {"", "i", "i 7", "i7 ", "i+7", "i1.5", "i0x10", "i2147483648",
                           "i-2147483649", "i99999999999999999999", "iseven", "x7", "I7", "700"}) {
    std::string why;
    EXPECT_FALSE(DecodeValue(item, why).has_value()) << item;
    EXPECT_FALSE(why.empty()) << item;
  }
}

}  // namespace
}  // namespace turf::web
