// Console standard output: clear, writing at the cursor, wrap, scroll, controls.
#include "console/console_output.h"

#include <gtest/gtest.h>

#include <string>

#include "console/test_console.h"

namespace console {
namespace {

TEST(ConsoleOutput, ClearUsesTheTextAttributeOrPlainCells) {
  TestConsole con;
  con.screen().fill(Cell{'x', 0x4F, false});
  con.cursor().col = 30;
  con.cursor().row = 9;
  clearScreen(con);
  EXPECT_EQ(con.cursor().col, 1);
  EXPECT_EQ(con.cursor().row, 1);
  EXPECT_EQ(con.screen().at(1, 1), (Cell{' ', 0x07, true}));
  EXPECT_EQ(con.screen().at(80, 25), (Cell{' ', 0x07, true}));

  con.setTextAttr(0x2F);
  clearScreen(con);
  EXPECT_EQ(con.screen().at(40, 12), (Cell{' ', 0x2F, false}));
}

TEST(ConsoleOutput, TextFollowsTheCursor) {
  TestConsole con;
  con.setTextAttr(0x2F);
  con.cursor().col = 22;
  con.cursor().row = 2;
  writeText(con, "abc");
  writeText(con, "de");
  EXPECT_EQ(con.screen().rowText(2).substr(21, 6), "abcde ");
  EXPECT_EQ(con.screen().at(22, 2), (Cell{'a', 0x2F, false}));
  EXPECT_EQ(con.cursor(), (Cursor{27, 2, true}));
}

TEST(ConsoleOutput, ControlCharacters) {
  TestConsole con;
  writeText(con, "abc\rX");
  EXPECT_EQ(con.screen().rowText(1).substr(0, 3), "Xbc");
  writeText(con, "\nY");  // LF keeps the column
  EXPECT_EQ(con.screen().at(2, 2).ch, 'Y');
  writeText(con, "\b\bZ");  // BS moves left without erasing
  EXPECT_EQ(con.screen().rowText(2).substr(0, 3), "ZY ");
  writeText(con, "\b\b\b");  // not left of column 1
  EXPECT_EQ(con.cursor().col, 1);
  EXPECT_EQ(con.bells(), 0);
  writeText(con, "\a");
  EXPECT_EQ(con.bells(), 1);
  EXPECT_EQ(con.cursor().col, 1);
  // Any other byte, control characters and 127 included, is its glyph.
  writeText(con, std::string("\x01\x1a\x1b\x7f\x00\xff", 6));
  EXPECT_EQ(con.screen().rowText(2).substr(0, 6), std::string("\x01\x1a\x1b\x7f\x00\xff", 6));
  EXPECT_TRUE(con.screen().at(6, 2).plain);
}

TEST(ConsoleOutput, WrapsAtTheRightEdge) {
  TestConsole con;
  con.cursor().col = 79;
  writeText(con, "abc");
  EXPECT_EQ(con.screen().rowText(1).substr(78), "ab");
  EXPECT_EQ(con.screen().at(1, 2).ch, 'c');
  EXPECT_EQ(con.cursor(), (Cursor{2, 2, true}));
}

TEST(ConsoleOutput, ScrollsTheWholeScreenAtTheBottom) {
  TestConsole con;
  con.setTextAttr(0x1E);
  for (int i = 1; i <= 25; ++i) writeLine(con, "line " + std::to_string(i));
  // 25 lines and the break after the last: line 1 has scrolled off.
  EXPECT_EQ(con.screen().rowText(1).substr(0, 7), "line 2 ");
  EXPECT_EQ(con.screen().rowText(24).substr(0, 7), "line 25");
  EXPECT_EQ(con.screen().rowText(25), std::string(80, ' '));
  EXPECT_EQ(con.screen().at(1, 25), (Cell{' ', 0x1E, false}));
  EXPECT_EQ(con.cursor(), (Cursor{1, 25, true}));
}

TEST(ConsoleOutput, GlyphInTheBottomRightCornerScrolls) {
  TestConsole con;
  con.cursor().col = 80;
  con.cursor().row = 25;
  writeText(con, "Q");
  EXPECT_EQ(con.screen().at(80, 24).ch, 'Q');
  EXPECT_EQ(con.cursor(), (Cursor{1, 25, true}));
}

TEST(ConsoleOutput, CursorOffTheScreenIsBroughtBackFirst) {
  TestConsole con;
  con.cursor().col = 500;
  con.cursor().row = -3;
  writeText(con, "A");
  EXPECT_EQ(con.screen().at(80, 1).ch, 'A');
  EXPECT_EQ(con.cursor(), (Cursor{1, 2, true}));
}

TEST(ConsoleOutput, ACursorBelowTheLastRowScrollsTheTextBelowWhatStands) {
  // The row after a screen used to its bottom: what stands moves up by the
  // rows missing, and the text comes on the last row, over nothing.
  const struct {
    int row;
    int scrolled;
  } cases[] = {{25, 0}, {26, 1}, {27, 2}, {90, 25}};
  for (const auto& c : cases) {
    TestConsole con;
    for (int r = 1; r <= 25; ++r)
      con.screen().put(1, r, Cell{static_cast<std::uint8_t>('A' + r % 26), 0x1F, false});
    con.cursor().col = 1;
    con.cursor().row = c.row;
    writeText(con, "msg");
    EXPECT_EQ(con.screen().rowText(25).substr(0, 4), "msg ") << c.row;
    for (int r = 1; r < 25; ++r) {
      const int was = r + c.scrolled;
      const std::uint8_t expected = was <= 25 ? static_cast<std::uint8_t>('A' + was % 26) : ' ';
      EXPECT_EQ(con.screen().at(1, r).ch, expected) << c.row << " row " << r;
    }
    EXPECT_EQ(con.cursor(), (Cursor{4, 25, true})) << c.row;
  }
}

}  // namespace
}  // namespace console
