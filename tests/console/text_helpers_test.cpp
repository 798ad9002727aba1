// Text helpers: padding, number fields, case, trimming, decimal and hex texts.
#include "console/text_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

// Both helpers cut as well as fill, so the result has exactly the asked width. padLeft drops the
// end too: "abcdef" at width 3 gives "abc", not "def".
TEST(TextHelpers, PadKeepsFirstCharactersOfLongerText) {
  EXPECT_EQ(padRight("abc", 5), "abc  ");
  EXPECT_EQ(padRight("abcdef", 3), "abc");
  EXPECT_EQ(padRight("", 2, '*'), "**");
  EXPECT_EQ(padLeft("abc", 5, '0'), "00abc");
  EXPECT_EQ(padLeft("abcdef", 3), "abc");
  EXPECT_EQ(padLeft("abc", 0), "");
}

// The width is only a minimum here, unlike in the pad helpers: 123456 in a field of 3 comes back
// six characters long, so a caller cannot count on columns staying aligned.
TEST(TextHelpers, NumberFieldShowsWiderNumberWhole) {
  EXPECT_EQ(numberField(7, 3), "  7");
  EXPECT_EQ(numberField(-5, 3), " -5");
  EXPECT_EQ(numberField(123456, 3), "123456");
  EXPECT_EQ(numberField(0, 0), "0");
}

TEST(TextHelpers, UpperCaseOnlyTouchesAsciiLetters) {
  // The backquote and the brace are the ASCII neighbours of a and z, which catches a range that is
  // off by one. The bytes from 0x80 up are negative where char is signed and must pass through
  // unchanged.
  const std::string in = std::string("zip Zip 1a\x84\x81{`") + "\xff";
  EXPECT_EQ(upperCase(in), std::string("ZIP ZIP 1A\x84\x81{`") + "\xff");
}

TEST(TextHelpers, TrimBlanksAtBothEnds) {
  EXPECT_EQ(trimBlanks("  a b  "), "a b");
  EXPECT_EQ(trimBlanks("    "), "");
  EXPECT_EQ(trimBlanks(""), "");
  EXPECT_EQ(trimBlanks("x"), "x");
}

TEST(TextHelpers, TextToInt16) {
  struct Case {
    const char* text;
    std::int16_t value;
  };
  // Leading blanks and one sign may come before the digits; any other character, even a trailing
  // blank, turns the whole result into 0. Larger values keep their low 16 bits: 65535 reads as -1,
  // and -65537 + 65536 is -1 as well.
  const Case cases[] = {
      {"0", 0},
      {"12", 12},
      {" 12", 12},
      {"   -3", -3},
      {"+7", 7},
      {"-1", -1},
      {"32767", 32767},
      {"32768", -32768},
      {"65535", -1},
      {"65536", 0},
      {"65537", 1},
      {"-32768", -32768},
      {"-65537", -1},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"+", 0},
      {"12 ", 0},
      {"1a", 0},
      {"a1", 0},
      {"--1", 0},
      {"+-1", 0},
      {"- 1", 0},
      {"1.5", 0},
      {"\t1", 0},
      {"0000000000000000000012", 12},
      // 10^30 + 5 modulo 65536 is 5 (10^30 is a multiple of 2^16).
      {"1000000000000000000000000000005", 5},
      // 123456789012345678901234567890 mod 65536 = 2770 (low 16 bits of the exact value).
      {"123456789012345678901234567890", 2770},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textToInt16(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(TextHelpers, Hex4) {
  EXPECT_EQ(hex4(0), "0000");
  EXPECT_EQ(hex4(0x1A2B), "1A2B");
  EXPECT_EQ(hex4(0xFFFF), "FFFF");
  EXPECT_EQ(hex4(0x00E0), "00E0");
}

}  // namespace
}  // namespace console
