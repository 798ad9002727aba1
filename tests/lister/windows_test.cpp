// The help and BBS-information windows on 25 and 50 rows: the box and its
// texts where they belong, in white on red, the help's tag or request lines by
// the configuration, and the screen put back exactly by whatever key closes it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "driven_lister.h"

namespace {

using lister_test::DrivenLister;
using lister_test::key;

// A text-mode attribute byte keeps the background in the high half and the foreground in the low
// half: 4 is red, F is bright white.
constexpr std::uint8_t kWhiteOnRed = 0x4F;

// Columns and rows count from 1 as on the screen, while the row's string counts from 0, hence the
// col - 1. A length that runs past the row's end is cut short by substr, so a comparison with the
// full text then fails.
std::string textAt(const console::TestConsole& c, int col, int row, std::size_t length) {
  return c.screen().rowText(row).substr(static_cast<std::size_t>(col - 1), length);
}

// Every cell of the text at (col, row) is in white on red.
bool allWhiteOnRed(const console::TestConsole& c, int col, int row, std::size_t length) {
  // Stops at the first cell with another attribute, so a single wrongly coloured blank inside the
  // text is enough to fail.
  for (std::size_t i = 0; i < length; ++i)
    if (c.screen().at(col + static_cast<int>(i), row).attr != kWhiteOnRed) return false;
  return true;
}

// The corners are inclusive screen positions. The numbers are the single-line box characters of
// code page 437: 218, 191, 192 and 217 are the corners, 196 the horizontal and 179 the vertical
// line. The horizontal line is sampled at the bottom, since the top one also carries the window's
// title.
void expectFrame(const console::TestConsole& c, int x1, int y1, int x2, int y2) {
  const auto ch = [&](int col, int row) { return c.screen().at(col, row).ch; };
  EXPECT_EQ(ch(x1, y1), 218);
  EXPECT_EQ(ch(x2, y1), 191);
  EXPECT_EQ(ch(x1, y2), 192);
  EXPECT_EQ(ch(x2, y2), 217);
  EXPECT_EQ(ch(x1 + 1, y2), 196);
  EXPECT_EQ(ch(x1, y1 + 1), 179);
  EXPECT_EQ(ch(x2, y2 - 1), 179);
  // Holds for both windows because their first text stands two rows below the top frame line,
  // which leaves the row between them blank.
  EXPECT_EQ(ch(x1 + 1, y1 + 1), ' ');
  EXPECT_EQ(c.screen().at(x2 - 1, y2 - 1).attr, kWhiteOnRed) << "blank inside";
  EXPECT_EQ(c.screen().at(x1, y1).attr, kWhiteOnRed);
}

// Cells outside the box are those of the screen before the window opened.
void expectOutsideUnchanged(const console::Screen& before, const console::Screen& now, int x1,
                            int y1, int x2, int y2) {
  for (int row = 1; row <= now.rows(); ++row)
    for (int col = 1; col <= now.cols(); ++col) {
      if (col >= x1 && col <= x2 && row >= y1 && row <= y2) continue;
      // Compares whole cells, colour as well as character. The ASSERT leaves this helper at the
      // first difference, so a shifted screen gives one message instead of one per cell; the
      // calling test still goes on.
      ASSERT_EQ(now.at(col, row), before.at(col, row)) << "col " << col << " row " << row;
    }
}

// The 18 lines in the order of their rows. The modes differ in two of them, the pick key and V.
// The control bytes 18, 19, 1A and 1B (hex) are the up, down, right and left arrows in code page
// 437.
std::vector<std::string> helpLines(bool requests) {
  return {
      "\x18     Scroll one line up",
      "\x19     Scroll one line down",
      "PgUp  Scroll one page up",
      "PgDn  Scroll one page down",
      "Home  Scroll to start of list",
      "End   Scroll to end of list",
      "Space Smooth scrolling",
      "S     Search item",
      "L     Search again",
      "A     Area-overview",
      "I     BBS-Info",
      requests ? "R     Request/unrequest files" : "T     Tag/untag files",
      requests ? "V     View/change requestlist" : "V     View/change taglist",
      "\x1a     Change foreground color",
      "\x1b     Change background color",
      "C     Save color-config",
      "Esc   End",
      "F1    Help",
  };
}

struct HelpCase {
  const char* what;
  int rows;
  bool outbound;
  bool netmail;
  // Written out as a number, not computed, so that the test can hold it against the M it takes
  // from the lister: 2 on 25 rows stands for M = 12.
  int boxTop;  // row of the top frame line
  console::Key closeKey;
};

// Either route alone, or both together, must turn the help to the request lines. The closing keys
// include ones that act in the list, such as Down and Space, to show that the window swallows
// them.
const HelpCase kHelpCases[] = {
    {.what = "25 rows, tag mode, closed by Esc",
     .rows = 25,
     .outbound = false,
     .netmail = false,
     .boxTop = 2,
     .closeKey = key(console::scan::esc, 27)},
    {.what = "25 rows, outbound route, closed by F1",
     .rows = 25,
     .outbound = true,
     .netmail = false,
     .boxTop = 2,
     .closeKey = key(console::scan::f1)},
    {.what = "50 rows, netmail route, closed by Space",
     .rows = 50,
     .outbound = false,
     .netmail = true,
     .boxTop = 14,
     .closeKey = key(console::scan::space, ' ')},
    {.what = "50 rows, tag mode, closed by Down",
     .rows = 50,
     .outbound = false,
     .netmail = false,
     .boxTop = 14,
     .closeKey = key(console::scan::down)},
    {.what = "30 rows",
     .rows = 30,
     .outbound = false,
     .netmail = false,
     .boxTop = 4,
     .closeKey = key(console::scan::enter, 13)},
    {.what = "24 rows: the box covers the title bar",
     .rows = 24,
     .outbound = true,
     .netmail = true,
     .boxTop = 1,
     .closeKey = key(console::scan::esc, 27)},
};

// GoogleTest finds this by the argument's type and names a failing case by its text instead of
// dumping its bytes.
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.what; }

class HelpWindow : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpWindow, ShowsTheKeysAndPutsTheScreenBack) {
  const HelpCase& c = GetParam();
  DrivenLister t(lister_test::ListSpec{.text = lister_test::numberedLines(100)}, c.rows,
                 {.config = lister_test::routesConfig(c.outbound, c.netmail)});
  // Moves the list off its first line and makes a step down the last step, which the smooth
  // scrolling at the end of the test relies on.
  t.press({key(console::scan::down)});
  const console::Screen before = t.console.screen();
  const console::Cursor cursorBefore = t.console.cursor();

  const int m = t.lister->P() / 2;
  ASSERT_EQ(c.boxTop, m - 10);
  // Set up before F1 is pressed, because press runs the key loop: the checks run while the window
  // waits, and then the closing key is handed over.
  t.whenWaiting(
      [&](console::TestConsole& con) {
        expectFrame(con, 23, m - 10, 57, m + 11);
        EXPECT_EQ(textAt(con, 38, m - 10, 4), "Help");
        const std::vector<std::string> lines = helpLines(c.outbound || c.netmail);
        for (std::size_t i = 0; i < lines.size(); ++i) {
          // On 25 rows M is 12: the first line is on row 4, the eighteenth on row 21, row 22 stays
          // blank and the frame closes on row 23.
          const int row = m - 8 + static_cast<int>(i);
          EXPECT_EQ(textAt(con, 26, row, lines[i].size()), lines[i]) << "row " << row;
          EXPECT_TRUE(allWhiteOnRed(con, 26, row, lines[i].size())) << "row " << row;
        }
        EXPECT_EQ(textAt(con, 24, m + 10, 33), std::string(33, ' ')) << "row M + 10 stays blank";
        expectOutsideUnchanged(before, con.screen(), 23, m - 10, 57, m + 11);
      },
      c.closeKey);
  t.press({key(console::scan::f1)});

  // Without this, a window that never opened would skip the checks above and still pass the ones
  // below.
  ASSERT_TRUE(t.waited());
  EXPECT_EQ(t.console.keysLeft(), 0u) << "the closing key is used up";
  EXPECT_TRUE(t.console.screen() == before);
  EXPECT_FALSE(t.console.cursor().visible);
  EXPECT_EQ(t.console.cursor().col, cursorBefore.col);
  EXPECT_EQ(t.console.bells(), 0);

  // The window leaves the last step as it was: Space scrolls on down, two
  // lines here before the Down that stops it.
  const std::int64_t top = t.lister->page().shownTopLine();
  t.console.pushKey(key(console::scan::space, ' '));
  // The Down is held back for two polls so that the scrolling gets under way first; queued at
  // once, it would leave no lines to count.
  t.console.pushKeyAfterPolls(key(console::scan::down), 2);
  t.run();
  // Two lines before the Down and one more with it. A window that had changed the last step would
  // end on another line.
  EXPECT_EQ(t.lister->page().shownTopLine(), top + 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpWindow, ::testing::ValuesIn(kHelpCases));

// A text expected inside the box: its column, its row by the offset from M.
struct Placed {
  int col;
  int offset;
  std::string text;
};

// The box runs from M - 6 to M + 4, so the offsets inside it are -5 to 3. A row named in neither
// texts nor blankRows is not checked for its content.
struct InfoCase {
  const char* what;
  int rows;
  std::string bbs, sysop, phone;
  std::array<std::string, 3> info;
  std::vector<Placed> texts;
  std::vector<int> blankRows;  // offsets from M of rows blank inside the box
};

// Must stay above kInfoCases, which copies it while the file's globals are set up in the order of
// their definition.
const std::string k65(65, 'x');

// The labels start at column 9, while the info lines and the notice are centred at column 40 less
// half their length: 8 characters start at 36, 10 at 35, 23 at 29 and 65 at 8. An empty info line
// keeps its row, so the third stays at M + 2. A phone number alone brings up all three labels;
// with no name and no number the info lines are left out too.
const InfoCase kInfoCases[] = {
    {.what = "25 rows, full header",
     .rows = 25,
     .bbs = "Test BBS",
     .sysop = "Sy Sop",
     .phone = "1-555-0100",
     .info = {"info one", "info two", "info three"},
     .texts = {{.col = 9, .offset = -4, .text = "BBSname      : Test BBS"},
               {.col = 9, .offset = -3, .text = "Sysopname    : Sy Sop"},
               {.col = 9, .offset = -2, .text = "Phonenumber  : 1-555-0100"},
               {.col = 36, .offset = 0, .text = "info one"},
               {.col = 36, .offset = 1, .text = "info two"},
               {.col = 35, .offset = 2, .text = "info three"}},
     .blankRows = {-5, -1, 3}},
    {.what = "50 rows, full header",
     .rows = 50,
     .bbs = "Test BBS",
     .sysop = "Sy Sop",
     .phone = "1-555-0100",
     .info = {"info one", "", k65},
     .texts = {{.col = 9, .offset = -4, .text = "BBSname      : Test BBS"},
               {.col = 36, .offset = 0, .text = "info one"},
               {.col = 8, .offset = 2, .text = k65}},
     .blankRows = {1}},
    {.what = "no names: only the notice",
     .rows = 25,
     .bbs = "",
     .sysop = "",
     .phone = "",
     .info = {"info one", "info two", "info three"},
     .texts = {{.col = 29, .offset = -4, .text = "No information present."}},
     .blankRows = {-3, -2, 0, 1, 2}},
    {.what = "only a phone number",
     .rows = 25,
     .bbs = "",
     .sysop = "",
     .phone = "555",
     .info = {"ten chars!", "", ""},
     .texts = {{.col = 9, .offset = -4, .text = "BBSname      : "},
               {.col = 9, .offset = -3, .text = "Sysopname    : "},
               {.col = 9, .offset = -2, .text = "Phonenumber  : 555"},
               {.col = 35, .offset = 0, .text = "ten chars!"}},
     .blankRows = {1, 2}},
};

void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.what; }

class InfoWindow : public ::testing::TestWithParam<InfoCase> {};

TEST_P(InfoWindow, ShowsTheHeaderAndPutsTheScreenBack) {
  const InfoCase& c = GetParam();
  lister_test::ListSpec spec;
  // The header fields are set even when empty, since ListSpec brings texts of its own, which the
  // placement test below relies on.
  spec.bbsName = c.bbs;
  spec.sysopName = c.sysop;
  spec.phoneNumber = c.phone;
  spec.infoLines = c.info;
  spec.text = lister_test::numberedLines(100);
  DrivenLister t(spec, c.rows);
  const console::Screen before = t.console.screen();
  const int m = t.lister->P() / 2;
  t.whenWaiting(
      [&](console::TestConsole& con) {
        expectFrame(con, 5, m - 6, 75, m + 4);
        EXPECT_EQ(textAt(con, 38, m - 6, 6), " Info ");
        for (const auto& [col, offset, text] : c.texts) {
          EXPECT_EQ(textAt(con, col, m + offset, text.size()), text) << "row M" << offset;
          EXPECT_TRUE(allWhiteOnRed(con, col, m + offset, text.size()));
          // Nothing else on that row inside the box.
          const std::string inside = textAt(con, 6, m + offset, 69);
          // The search starts just behind the text: at column 36 with 8 characters that is index
          // 38 of the inside, screen column 44.
          EXPECT_EQ(inside.find_first_not_of(' ', static_cast<std::size_t>(col - 6) + text.size()),
                    std::string::npos);
        }
        for (int offset : c.blankRows)
          EXPECT_EQ(textAt(con, 6, m + offset, 69), std::string(69, ' ')) << "row M" << offset;
        expectOutsideUnchanged(before, con.screen(), 5, m - 6, 75, m + 4);
      },
      lister_test::charKey('i'));
  t.press({lister_test::charKey('I')});
  ASSERT_TRUE(t.waited());
  EXPECT_TRUE(t.console.screen() == before);
  EXPECT_FALSE(t.console.cursor().visible);
  EXPECT_EQ(t.console.keysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Headers, InfoWindow, ::testing::ValuesIn(kInfoCases));

// Uses plain screen rows where the tests above reckon from P(), so a change of P() that moved box
// and expectation together would show here. With M = 12 the box covers rows 6 to 16.
TEST(InfoWindowPlacement, BoxRowsOnTwentyFiveRows) {
  DrivenLister t(lister_test::ListSpec{.text = lister_test::numberedLines(5)}, 25);
  t.whenWaiting(
      [](console::TestConsole& con) {
        EXPECT_EQ(con.screen().at(5, 6).ch, 218);
        EXPECT_EQ(con.screen().at(75, 16).ch, 217);
        EXPECT_EQ(textAt(con, 9, 8, 9), "BBSname  ");
        EXPECT_EQ(textAt(con, 9, 10, 11), "Phonenumber");
        EXPECT_EQ(textAt(con, 36, 12, 8), "info one");
        EXPECT_EQ(textAt(con, 35, 14, 10), "info three");
      },
      lister_test::kEsc);
  t.press({lister_test::charKey('i')});
  ASSERT_TRUE(t.waited());
}

}  // namespace
