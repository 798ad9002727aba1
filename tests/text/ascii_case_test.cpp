// Casing in the ASCII letters only: every byte against the 26 letters written
// out, and whole strings with code-page letters, neighbours of the letter
// ranges and a NUL.
#include "text/ascii_case.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace text {
namespace {

// Each alphabet's index picks the partner letter: 'c' is at 2 in `lower`, so upper[2], 'C', is
// expected, while a byte found in neither string must come back unchanged.
TEST(AsciiCase, OnlyTheTwentySixLettersChangeCaseOfAllBytes) {
  const std::string lower = "abcdefghijklmnopqrstuvwxyz";
  const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // An int counter can reach 256 and end the loop; an 8-bit one would wrap to 0 after 255.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const std::size_t inLower = lower.find(c);
    const std::size_t inUpper = upper.find(c);
    const char wantUpper = inLower != std::string::npos ? upper[inLower] : c;
    const char wantLower = inUpper != std::string::npos ? lower[inUpper] : c;
    EXPECT_EQ(upperAscii(c), wantUpper) << b;
    EXPECT_EQ(lowerAscii(c), wantLower) << b;
    EXPECT_EQ(upperByte(static_cast<std::uint8_t>(b)), static_cast<std::uint8_t>(wantUpper)) << b;
    EXPECT_EQ(lowerByte(static_cast<std::uint8_t>(b)), static_cast<std::uint8_t>(wantLower)) << b;
    EXPECT_EQ(isLowerAscii(c), inLower != std::string::npos) << b;
    EXPECT_EQ(isUpperAscii(c), inUpper != std::string::npos) << b;
    EXPECT_EQ(isAsciiLetter(c), inLower != std::string::npos || inUpper != std::string::npos) << b;
  }
}

// The characters '@', '[', '`' and '{' sit just outside A-Z and a-z, so a range one too wide would
// change them. 0xE4 is 0xC4 plus 0x20, the same distance as 'a' from 'A', yet must stay. The row
// with a NUL gives its length, 3, because a plain literal would end at the NUL.
TEST(AsciiCase, WholeStrings) {
  const struct {
    std::string text, upper, lower;
  } cases[] = {
      {.text = std::string("zip Zip 1a\x84\x81{`") + "\xff",
       .upper = std::string("ZIP ZIP 1A\x84\x81{`") + "\xff",
       .lower = std::string("zip zip 1a\x84\x81{`") + "\xff"},
      {.text = "abz AZ 09 \x84\xE4", .upper = "ABZ AZ 09 \x84\xE4", .lower = "abz az 09 \x84\xE4"},
      {.text = "@[`{", .upper = "@[`{", .lower = "@[`{"},
      {.text = std::string("a\0B", 3),
       .upper = std::string("A\0B", 3),
       .lower = std::string("a\0b", 3)},
      {.text = "", .upper = "", .lower = ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(upperCase(c.text), c.upper) << c.text;
    EXPECT_EQ(lowerCase(c.text), c.lower) << c.text;
  }
}

}  // namespace
}  // namespace text
