// Frames in the five styles and the growing box.
#include "console/frame.h"

#include <gtest/gtest.h>

#include <string>

#include "console/test_console.h"

namespace console {
namespace {

// Draws frames on a Screen filled with a marker character, so that each cell the drawing touched
// or left alone can be told apart. drawFrame takes the left, top, right and bottom edges, all
// inclusive, then the style, the attribute and whether to blank the inside. Its result then serves
// as the model for the end state of growBox, which works on a console and pauses between steps.
std::string bytes(std::initializer_list<int> codes) {
  std::string out;
  for (int c : codes) out += static_cast<char>(c);
  return out;
}

TEST(Frame, StylesUseTheirCharacters) {
  struct Case {
    int style;
    std::string topRow, middleRow, bottomRow;
  };
  // The codes are code page 437 line glyphs. Styles 1 and 2 are single and double throughout, 3
  // has double sides with single top and bottom, and 4 the reverse. Style 0 still draws: its
  // border of spaces replaces the x marks.
  const Case cases[] = {
      {0, "    ", " xx ", "    "},
      {1, bytes({218, 196, 196, 191}), bytes({179, 'x', 'x', 179}), bytes({192, 196, 196, 217})},
      {2, bytes({201, 205, 205, 187}), bytes({186, 'x', 'x', 186}), bytes({200, 205, 205, 188})},
      {3, bytes({214, 196, 196, 183}), bytes({186, 'x', 'x', 186}), bytes({211, 196, 196, 189})},
      {4, bytes({213, 205, 205, 184}), bytes({179, 'x', 'x', 179}), bytes({212, 205, 205, 190})},
  };
  for (const Case& c : cases) {
    Screen s(80, 25);
    s.fill(Cell{'x', 0x07, false});
    drawFrame(s, 10, 5, 13, 7, c.style, 0x1E, false);
    EXPECT_EQ(s.rowText(5).substr(9, 4), c.topRow) << c.style;
    EXPECT_EQ(s.rowText(6).substr(9, 4), c.middleRow) << c.style;
    EXPECT_EQ(s.rowText(7).substr(9, 4), c.bottomRow) << c.style;
    // Outside the frame and inside it nothing changed.
    EXPECT_EQ(s.at(9, 6), (Cell{'x', 0x07, false}));
    EXPECT_EQ(s.at(14, 6), (Cell{'x', 0x07, false}));
    EXPECT_EQ(s.at(11, 6).attr, 0x07);
    EXPECT_EQ(s.at(10, 5).attr, 0x1E);
    EXPECT_EQ(s.at(13, 7).attr, 0x1E);
  }
}

TEST(Frame, BlankInsideFillsInTheFrameAttribute) {
  Screen s(80, 25);
  s.fill(Cell{'x', 0x07, true});
  drawFrame(s, 23, 2, 57, 23, 1, 0x4F, true);
  for (int r = 3; r <= 22; ++r) {
    // The ASSERT ends the test at the first wrong cell instead of reporting up to 20 * 33 = 660 of
    // them.
    for (int c = 24; c <= 56; ++c) ASSERT_EQ(s.at(c, r), (Cell{' ', 0x4F, false})) << c << ',' << r;
  }
  EXPECT_EQ(s.at(22, 10).ch, 'x');
  EXPECT_EQ(s.at(58, 10).ch, 'x');
  EXPECT_EQ(s.at(23, 1).ch, 'x');
  EXPECT_EQ(s.at(23, 24).ch, 'x');
}

TEST(Frame, ClippedAndDegenerateBoxesStayInBounds) {
  Screen s(80, 25);
  drawFrame(s, -5, -5, 100, 30, 2, 0x1E, true);  // all four sides off the screen
  EXPECT_EQ(s.at(1, 1), (Cell{' ', 0x1E, false}));
  EXPECT_EQ(s.at(80, 25), (Cell{' ', 0x1E, false}));

  Screen t(80, 25);
  // Glyphs follow the box's own corners, not the screen's edges: column 80 shows the top line,
  // 196, since the corner lies at column 85, and row 25 shows the side, 179.
  drawFrame(t, 75, 20, 85, 28, 1, 0x1E, false);
  EXPECT_EQ(t.at(75, 20).ch, 218);
  EXPECT_EQ(t.at(80, 20).ch, 196);
  EXPECT_EQ(t.at(75, 25).ch, 179);

  Screen u(80, 25);
  const Screen blank = u;
  drawFrame(u, 10, 10, 9, 12, 1, 0x1E, true);  // reversed: nothing
  EXPECT_EQ(u, blank);
  // The width of this box overflows an int, so neither a computed width nor a loop over its
  // columns would do.
  drawFrame(u, -2147483647, 1, 2147483647, 3, 1, 0x1E, true);
  EXPECT_EQ(u.at(40, 1).ch, 196);
  EXPECT_EQ(u.at(40, 2).ch, ' ');
}

TEST(Frame, GrowBoxOpensInStepsAndEndsAsTheFramedBox) {
  TestConsole con;
  con.screen().fill(Cell{'.', 0x07, false});
  Screen expected = con.screen();
  // Equal screens also mean that no intermediate box left anything outside the final one.
  drawFrame(expected, 22, 11, 58, 13, 1, 0x4F, true);

  growBox(con, 22, 11, 58, 13, 1, 0x4F);
  EXPECT_EQ(con.screen(), expected);
  // A few visible steps, each shown with a short pause.
  EXPECT_GE(con.delays().size(), 3u);
  EXPECT_LE(con.delays().size(), 6u);
  for (int d : con.delays()) {
    EXPECT_GT(d, 0);
    EXPECT_LE(d, 30);
  }
}

TEST(Frame, GrowBoxStartsSmallAtTheCentre) {
  // The screen seen at the first pause holds a box well inside the final one.
  TestConsole con;
  con.screen().fill(Cell{'.', 0x07, false});
  // Limits the checks to the first pause, and proves at the end that there was one.
  bool checked = false;
  struct Spy : TestConsole {
    std::function<void()> onDelay;
    void delay(int ms) override {
      if (onDelay) onDelay();
      TestConsole::delay(ms);
    }
  } spy;
  spy.screen().fill(Cell{'.', 0x07, false});
  // The box spans columns 22 to 58 and rows 11 to 13, so its centre is column 40, row 12.
  spy.onDelay = [&] {
    if (checked) return;
    checked = true;
    EXPECT_EQ(spy.screen().at(22, 11).ch, '.');  // final corner not yet drawn
    EXPECT_EQ(spy.screen().at(40, 12).ch, ' ');  // centre already open
  };
  growBox(spy, 22, 11, 58, 13, 1, 0x4F);
  EXPECT_TRUE(checked);
  EXPECT_EQ(spy.screen().at(22, 11).ch, 218);
}

}  // namespace
}  // namespace console
