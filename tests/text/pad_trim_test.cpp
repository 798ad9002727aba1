// Padding and cutting to a width, trimming (a character, or the blanks of a
// text file's line), pieces by position and the trailing backslash, as tables
// of cases.
#include "text/pad_trim.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

// Runs the helpers that pad, cut, trim and slice text over tables of exact results, including
// empty text and zero widths. Calls with the last argument left out follow some tables, to fix the
// blank as the default character. Most helpers return their result, but appendBackslash changes
// the string it is given.
TEST(PadTrim, PaddingKeepsTheFirstCharactersOfALongerText) {
  const struct {
    std::string text;
    std::size_t width;
    char fill;
    std::string right, left;
  } cases[] = {
      {.text = "abc", .width = 5, .fill = ' ', .right = "abc  ", .left = "  abc"},
      {.text = "abc", .width = 5, .fill = '0', .right = "abc00", .left = "00abc"},
      {.text = "ab", .width = 5, .fill = '.', .right = "ab...", .left = "...ab"},
      {.text = "", .width = 2, .fill = '*', .right = "**", .left = "**"},
      {.text = "abc", .width = 3, .fill = 'x', .right = "abc", .left = "abc"},
      {.text = "abcdef", .width = 3, .fill = ' ', .right = "abc", .left = "abc"},
      {.text = "abcdefghijklmnopqrstuvwxy",
       .width = 20,
       .fill = ' ',
       .right = "abcdefghijklmnopqrst",
       .left = "abcdefghijklmnopqrst"},
      {.text = "abc", .width = 0, .fill = ' ', .right = "", .left = ""},
      {.text = "", .width = 0, .fill = ' ', .right = "", .left = ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(padRight(c.text, c.width, c.fill), c.right) << c.text << " " << c.width;
    EXPECT_EQ(padLeft(c.text, c.width, c.fill), c.left) << c.text << " " << c.width;
  }
  EXPECT_EQ(padRight("ab", 4), "ab  ");
  EXPECT_EQ(padLeft("ab", 4), "  ab");
}

TEST(PadTrim, TrimmingOneCharacterAtEitherEnd) {
  // Only the given character goes, and only from the ends. In "\t a \t" the outer tabs stop the
  // trimming of blanks at once, so nothing changes. A text made up wholly of that character
  // becomes empty.
  const struct {
    std::string text;
    char c;
    std::string leading, trailing, both;
  } cases[] = {
      {.text = "  a b  ", .c = ' ', .leading = "a b  ", .trailing = "  a b", .both = "a b"},
      {.text = "    ", .c = ' ', .leading = "", .trailing = "", .both = ""},
      {.text = "", .c = ' ', .leading = "", .trailing = "", .both = ""},
      {.text = "x", .c = ' ', .leading = "x", .trailing = "x", .both = "x"},
      {.text = "xxxx", .c = 'x', .leading = "", .trailing = "", .both = ""},
      {.text = "\t a \t", .c = ' ', .leading = "\t a \t", .trailing = "\t a \t", .both = "\t a \t"},
      {.text = "00120", .c = '0', .leading = "120", .trailing = "0012", .both = "12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trimLeading(c.text, c.c), c.leading) << '[' << c.text << ']';
    EXPECT_EQ(trimTrailing(c.text, c.c), c.trailing) << '[' << c.text << ']';
    EXPECT_EQ(trimBoth(c.text, c.c), c.both) << '[' << c.text << ']';
  }
  EXPECT_EQ(trimBoth("  a b  "), "a b");
  EXPECT_EQ(trimLeading("  a "), "a ");
  EXPECT_EQ(trimTrailing("  a "), "  a");
}

TEST(PadTrim, TheBlanksOfATextFilesLine) {
  // Blanks, tabs and CRs may come in any mix at the end, so "name \r\t\r" leaves "name".
  const struct {
    std::string text, trimmed;
  } cases[] = {
      {.text = " \t key = value\t ", .trimmed = "key = value"},
      {.text = "name\r", .trimmed = "name"},
      {.text = "name \r\t\r", .trimmed = "name"},
      {.text = "\rname", .trimmed = "\rname"},  // a CR in front is no blank
      {.text = "a\tb", .trimmed = "a\tb"},
      {.text = " \t\r ", .trimmed = ""},
      {.text = "", .trimmed = ""},
      {.text = "\xa0x\xa0", .trimmed = "\xa0x\xa0"},  // a code page's no-break space stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trimBlanks(c.text), c.trimmed) << '[' << c.text << ']';
  }
}

TEST(PadTrim, PiecesCountFromOne) {
  // The first character has position 1, so 4 and 2 take "25" from "12-25-94". A count past the end
  // gives what is left: from 7, five characters are asked for and "94" comes back. A start of 0 or
  // past the end gives empty text, not an error.
  const struct {
    std::string text;
    std::size_t from, count;
    std::string piece;
  } cases[] = {
      {.text = "12-25-94", .from = 4, .count = 2, .piece = "25"},
      {.text = "12-25-94", .from = 7, .count = 5, .piece = "94"},
      {.text = "12-25-94", .from = 1, .count = 0, .piece = ""},
      {.text = "abc", .from = 3, .count = 1, .piece = "c"},
      {.text = "12-25", .from = 7, .count = 2, .piece = ""},
      {.text = "abc", .from = 0, .count = 2, .piece = ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(copyText(c.text, c.from, c.count), c.piece) << c.text << " " << c.from;
  }
  EXPECT_EQ(leftPart("abc", 2), "ab");
  EXPECT_EQ(leftPart("abc", 5), "abc");
  EXPECT_EQ(leftPart("abc", 0), "");
}

TEST(PadTrim, OneTrailingBackslash) {
  // Empty text stays empty, since a backslash alone would turn no path into the root directory. A
  // text that already ends in one gets no second.
  const struct {
    std::string before, after;
  } cases[] = {
      {"", ""},
      {"C:\\NETMAIL", "C:\\NETMAIL\\"},
      {"C:\\NETMAIL\\", "C:\\NETMAIL\\"},
      {"\\", "\\"},
  };
  for (const auto& c : cases) {
    // The table is const and appendBackslash works in place, so each case needs its own copy.
    std::string s = c.before;
    appendBackslash(s);
    EXPECT_EQ(s, c.after) << c.before;
  }
}

}  // namespace
}  // namespace text
