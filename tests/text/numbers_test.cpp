// Numbers as text: the two decimal readings side by side on the same texts
// (blanks, signs, junk, sizes past 16 and 32 bits), decimal and hexadecimal
// output, and number fields.
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace text {
namespace {

// Checks the conversions between numbers and text in both directions, mostly as tables of input
// and exact result. One table feeds the same texts to both decimal readers, so their differences
// stand side by side, and a separate test covers the success flag that a plain result of 0 cannot
// give. The constant is written as a subtraction because 2147483648 does not fit a 32-bit int,
// even with a minus before it.
constexpr std::int32_t kInt32Min = -2147483647 - 1;

// The configuration files' reading wraps to 16 bits and allows no trailing
// blank; the message base's reading trims both ends and refuses what does not
// fit 32 bits.
TEST(Numbers, TheTwoDecimalReadings) {
  // The wrapped column holds the low 16 bits read as signed: 32768 becomes -32768, 65537 leaves 1,
  // and 99999999999999999999 gives -1, being one less than a multiple of 65536. In the other
  // column 0 stands for a real zero, for junk and for overflow alike.
  const struct {
    std::string text;
    std::int16_t wrapped16;
    std::int32_t trimmed32;
  } cases[] = {
      {"0", 0, 0},
      {"12", 12, 12},
      {" 12", 12, 12},
      {"   -3", -3, -3},
      {"+7", 7, 7},
      {"-1", -1, -1},
      {"-7", -7, -7},
      {"007", 7, 7},
      {"0000000000000000000012", 12, 12},
      {"32767", 32767, 32767},
      {"32768", -32768, 32768},
      {"65535", -1, 65535},
      {"65536", 0, 65536},
      {"65537", 1, 65537},
      {"-32768", -32768, -32768},
      {"-65537", -1, -65537},
      {"2147483647", -1, 2147483647},
      {"-2147483648", 0, kInt32Min},
      {"2147483648", 0, 0},
      {"-2147483649", -1, 0},
      {"99999999999999999999", -1, 0},
      // 10^30 + 5 modulo 65536 is 5 (10^30 is a multiple of 2^16).
      {"1000000000000000000000000000005", 5, 0},
      // 123456789012345678901234567890 mod 65536 = 2770 (low 16 bits of the exact value).
      {"123456789012345678901234567890", 2770, 0},
      {"12 ", 0, 12},
      {" 12 ", 0, 12},
      {"", 0, 0},
      {"   ", 0, 0},
      {"-", 0, 0},
      {"+", 0, 0},
      {"1a", 0, 0},
      {"a1", 0, 0},
      {"--1", 0, 0},
      {"+-1", 0, 0},
      {"- 1", 0, 0},
      {"1 2", 0, 0},
      {"1.5", 0, 0},
      {"\t1", 0, 0},
      {"\t5", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textToInt16Wrapped(c.text), c.wrapped16) << '"' << c.text << '"';
    EXPECT_EQ(trimmedTextToInt32(c.text), c.trimmed32) << '"' << c.text << '"';
  }
}

TEST(Numbers, ParseTellsWhetherItConverted) {
  // Starting from 42 shows that a refused text leaves the variable alone, whether it is junk or
  // one past the 32-bit range. The last text then proves that a real zero is stored and reported
  // as success.
  std::int32_t v = 42;
  EXPECT_FALSE(parseTrimmedInt32("x", v));
  EXPECT_EQ(v, 42);
  EXPECT_FALSE(parseTrimmedInt32("2147483648", v));
  EXPECT_EQ(v, 42);
  EXPECT_TRUE(parseTrimmedInt32(" 0 ", v));
  EXPECT_EQ(v, 0);
}

TEST(Numbers, Digits) {
  const struct {
    std::string text;
    bool digits;
  } cases[] = {
      {"0", true}, {"0123", true}, {"", false}, {"1 ", false}, {"-1", false}, {"12a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isDigits(c.text), c.digits) << '"' << c.text << '"';
}

TEST(Numbers, DecimalTextAndFields) {
  EXPECT_EQ(numberToText(0), "0");
  EXPECT_EQ(numberToText(190), "190");
  EXPECT_EQ(numberToText(-5), "-5");
  // The smallest 32-bit value has no positive counterpart in 32 bits, so it is the one that breaks
  // a plain negation.
  EXPECT_EQ(numberToText(kInt32Min), "-2147483648");
  EXPECT_EQ(numberToText(10000000000LL), "10000000000");

  // The width is a minimum: 7 in three places gets two blanks, but 123456 in three places stays
  // whole, since cutting it would show a wrong number.
  const struct {
    long long n;
    std::size_t width;
    char fill;
    std::string field;
  } cases[] = {
      {.n = 7, .width = 3, .fill = ' ', .field = "  7"},
      {.n = -5, .width = 3, .fill = ' ', .field = " -5"},
      {.n = 123456, .width = 3, .fill = ' ', .field = "123456"},
      {.n = 0, .width = 0, .fill = ' ', .field = "0"},
      {.n = 5, .width = 2, .fill = '0', .field = "05"},
      {.n = 0, .width = 2, .fill = '0', .field = "00"},
      {.n = 12, .width = 2, .fill = '0', .field = "12"},
      {.n = 123, .width = 2, .fill = '0', .field = "123"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberField(c.n, c.width, c.fill), c.field) << c.n << " " << c.width;
  }
  EXPECT_EQ(numberField(42, 5), "   42");
}

TEST(Numbers, HexadecimalDigits) {
  // The count is exact, unlike a field's width: 0x123 in two digits keeps the low "23", and 0x7 in
  // three is filled to "007".
  const struct {
    std::uint32_t n;
    std::size_t count;
    std::string digits;
  } cases[] = {
      {0x1E, 2, "1E"}, {0x0A, 2, "0A"}, {0x123, 2, "23"}, {0xABCDEF12, 8, "ABCDEF12"},
      {0x5, 0, ""},    {0x7, 3, "007"},
  };
  for (const auto& c : cases) EXPECT_EQ(hexDigits(c.n, c.count), c.digits) << c.n;
  EXPECT_EQ(hex4(0), "0000");
  EXPECT_EQ(hex4(0x1A2B), "1A2B");
  EXPECT_EQ(hex4(0xFFFF), "FFFF");
  EXPECT_EQ(hex4(0x00E0), "00E0");
}

}  // namespace
}  // namespace text
