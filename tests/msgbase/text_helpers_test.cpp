// Text helpers and address texts of the message base, as tables of cases.
#include "msgbase/text_helpers.h"

#include <gtest/gtest.h>

#include "msgbase/fido_address.h"

namespace msgbase {
namespace {

// Only spaces around the number are dropped: a tab, an inner space or a trailing letter makes the
// whole text 0. A value past the 32-bit range also gives 0 and does not wrap, so 2147483648 fails
// where 2147483647 converts.
TEST(TextHelpers, TextToNumber) {
  struct Case {
    std::string text;
    std::int32_t value;
  } cases[] = {
      {" 12 ", 12},
      {"12", 12},
      {"-7", -7},
      {"+7", 7},
      {"1a", 0},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"1 2", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 0},
      {"99999999999999999999", 0},
      {"\t5", 0},
  };
  // The brackets make blanks at either end visible in a failure message.
  for (const auto& c : cases) EXPECT_EQ(textToNumber(c.text), c.value) << "[" << c.text << "]";
}

// A failed parse leaves the target as it was (42 stays), so a real 0 can be told from text that is
// no number.
TEST(TextHelpers, ParseNumberTellsWhetherItConverted) {
  std::int32_t v = 42;
  EXPECT_FALSE(parseNumber("x", v));
  EXPECT_EQ(v, 42);
  EXPECT_TRUE(parseNumber(" 0 ", v));
  EXPECT_EQ(v, 0);
}

TEST(TextHelpers, NumberToText) {
  EXPECT_EQ(numberToText(0), "0");
  EXPECT_EQ(numberToText(190), "190");
  EXPECT_EQ(numberToText(-5), "-5");
  EXPECT_EQ(numberToText(-2147483647 - 1), "-2147483648");
}

// A semicolon ends a word but stays in front of text that follows it directly: "a;b" gives ";b"
// second, while "a; b" gives "b". Counting starts at 1; a number outside the words gives an empty
// text.
TEST(TextHelpers, NthWord) {
  struct Case {
    std::string text;
    int n;
    std::string word;
  } cases[] = {
      {"INTL 2:280/100 2:280/55", 1, "INTL"},
      {"INTL 2:280/100 2:280/55", 2, "2:280/100"},
      {"INTL 2:280/100 2:280/55", 3, "2:280/55"},
      {"INTL 2:280/100 2:280/55", 4, ""},
      {"a;b", 2, ";b"},
      {"a; b", 2, "b"},
      {";a", 1, ";a"},
      {"  \t lead\ttab  ", 2, "tab"},
      {"", 1, ""},
      {"word", 0, ""},
      {"word", -1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nthWord(c.text, c.n), c.word) << "[" << c.text << "] " << c.n;
  }
}

TEST(TextHelpers, PadTrimUpperBackslash) {
  EXPECT_EQ(padTo("abcdefghijklmnopqrstuvwxy", ' ', 20), "abcdefghijklmnopqrst");
  EXPECT_EQ(padTo("ab", '.', 5), "ab...");
  EXPECT_EQ(padTo("", ' ', 0), "");
  // Bytes above 127 pass through unchanged; only a to z are raised.
  EXPECT_EQ(upperCase("abz AZ 09 \x84\xE4"), "ABZ AZ 09 \x84\xE4");
  EXPECT_EQ(trimLeading("  a b  ", ' '), "a b  ");
  EXPECT_EQ(trimTrailing("  a b  ", ' '), "  a b");
  EXPECT_EQ(trimBoth("  a b  ", ' '), "a b");
  EXPECT_EQ(trimBoth("xxxx", 'x'), "");
  std::string s;
  appendBackslash(s);
  EXPECT_EQ(s, "");
  s = "C:\\NETMAIL";
  appendBackslash(s);
  EXPECT_EQ(s, "C:\\NETMAIL\\");
  appendBackslash(s);
  EXPECT_EQ(s, "C:\\NETMAIL\\");
}

// From position 4, two characters of "12-25-94" are "25"; a count past the end is cut short, and
// position 0 gives nothing.
TEST(TextHelpers, CopyTextCountsFromOne) {
  EXPECT_EQ(copyText("12-25-94", 4, 2), "25");
  EXPECT_EQ(copyText("12-25-94", 7, 5), "94");
  EXPECT_EQ(copyText("12-25", 7, 2), "");
  EXPECT_EQ(copyText("abc", 0, 2), "");
}

TEST(FidoAddressText, ShowsThePointOnlyWhenNotZero) {
  struct Case {
    FidoAddress a;
    std::string text;
  } cases[] = {
      {{2, 280, 100, 0}, "2:280/100"},
      {{2, 280, 100, 5}, "2:280/100.5"},
      {{0, 0, 0, 0}, "0:0/0"},
      {{0, 280, 0, 0}, "0:280/0"},
      {{65535, 65535, 65535, 65535}, "65535:65535/65535.65535"},
  };
  for (const auto& c : cases) EXPECT_EQ(addressText(c.a), c.text);
}

}  // namespace
}  // namespace msgbase
