// Fast screen writes: placement, the cut at 80 characters, clipping, centring.
#include "console/fast_write.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

// Checks the fast writes by drawing on a fresh 80 by 25 Screen and reading cells and rows back.
// Columns and rows count from 1, but rowText gives a string counted from 0, so column 5 is
// substr(4). writeAt takes column, row, foreground, background and text, while writeCentred takes
// no column and works it out from the length of the text.
TEST(FastWrite, WritesBytesAsGlyphsWithTheAttribute) {
  Screen s(80, 25);
  writeAt(s, 5, 3, 142, 4, std::string("a\x01\x1b\xff", 4));
  EXPECT_EQ(s.rowText(3).substr(4, 4), std::string("a\x01\x1b\xff", 4));
  for (int c = 5; c <= 8; ++c) {
    // 142 is 128 + 14: the 14 fills the low four bits, background 4 becomes 0x40 and the 128 stays
    // the top bit, 0x80 + 0x40 + 0x0E = 0xCE.
    EXPECT_EQ(s.at(c, 3).attr, 0xCE);
    EXPECT_FALSE(s.at(c, 3).plain);
  }
  EXPECT_EQ(s.at(4, 3), Cell{});
  EXPECT_EQ(s.at(9, 3), Cell{});
}

TEST(FastWrite, EmptyTextWritesNothing) {
  Screen s(80, 25);
  const Screen before = s;
  writeAt(s, 1, 1, 15, 4, "");
  writeCentred(s, 1, 15, 4, "");
  EXPECT_EQ(s, before);
}

TEST(FastWrite, ClipsAtEveryEdgeAndCutsAt80) {
  Screen s(80, 25);
  writeAt(s, 78, 1, 7, 0, "ABCDE");
  EXPECT_EQ(s.rowText(1).substr(77), "ABC");
  EXPECT_EQ(s.at(1, 2).ch, ' ');  // nothing ran on into the next row

  writeAt(s, -1, 2, 7, 0, "ABCDE");
  EXPECT_EQ(s.rowText(2).substr(0, 4), "CDE ");

  const Screen before = s;
  writeAt(s, 1, 0, 7, 0, "X");
  writeAt(s, 1, 26, 7, 0, "X");
  writeAt(s, 81, 3, 7, 0, "X");
  // The last column, 2147483647 + 2, does not fit in an int, so clipping must not depend on that
  // sum.
  writeAt(s, 2147483647, 3, 7, 0, "XYZ");
  writeAt(s, -2147483647, 3, 7, 0, "XYZ");
  EXPECT_EQ(s, before);

  Screen wide(80, 25);
  writeAt(wide, 1, 4, 7, 0, std::string(100, 'w'));
  EXPECT_EQ(wide.rowText(4), std::string(80, 'w'));
  EXPECT_EQ(wide.at(1, 5).ch, ' ');
}

TEST(FastWrite, CentredStartsAt40MinusHalfTheLength) {
  struct Case {
    std::string text;
    int firstCol;
  };
  // The start is 40 - length / 2 in whole numbers: 33 characters give 40 - 16 = 24.
  const Case cases[] = {
      {"x", 40},
      {"ab", 39},
      {"abc", 39},
      {"Do you really want to exit? (Y/N)", 24},
      {std::string(65, 'i'), 8},
      {std::string(10, 'i'), 35},
      {std::string(79, 'c'), 1},
      {std::string(90, 'c'), 1},
  };
  for (const Case& c : cases) {
    Screen s(80, 25);
    writeCentred(s, 12, 15, 4, c.text);
    const std::string row = s.rowText(12);
    const std::size_t first = row.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos) << c.text;
    EXPECT_EQ(static_cast<int>(first) + 1, c.firstCol) << c.text;
    EXPECT_EQ(s.at(c.firstCol, 12).attr, 0x4F);
  }
}

TEST(FastWrite, CentredCutsBeforeCentringAndShowsAFullRowWhole) {
  // 90 characters are cut to 80 first; 40 - 80 / 2 would be column 0, so the
  // row starts on column 1 and every one of the 80 is shown.
  Screen s(80, 25);
  std::string text;
  // Cycling digits make a shift by one column show up in the comparison.
  for (int i = 0; i < 90; ++i) text += static_cast<char>('0' + i % 10);
  writeCentred(s, 1, 7, 0, text);
  EXPECT_EQ(s.rowText(1), text.substr(0, 80));
}

}  // namespace
}  // namespace console
