// The screen layout: the geometry by screen height, the title bar, the status
// line and its number (also wider than its field), the list colours.
#include <gtest/gtest.h>

#include "list_fixture.h"

namespace {

using lister_test::key;
using lister_test::ListSpec;
using lister_test::rowOf;
using lister_test::StartedLister;
namespace scan = console::scan;

// The lister uses at most 51 rows: P, the last list row, is the window's height less one but no
// more than 50, and the status line stands on row P + 1. The 200 lines overfill the largest page
// of 49, so a blank row cannot come from a short list.
TEST(Geometry, LastListRowByScreenHeight) {
  struct Case {
    int rows, P;
  };
  for (const Case c :
       {Case{24, 23}, Case{25, 24}, Case{43, 42}, Case{50, 49}, Case{51, 50}, Case{60, 50}}) {
    StartedLister s(lister_test::numberedLines(200), c.rows);
    EXPECT_EQ(s.lister->P(), c.P) << c.rows;
    EXPECT_EQ(s.lister->page().R(), c.P - 1) << c.rows;
    EXPECT_EQ(rowOf(s.console, 2), "L1") << c.rows;
    EXPECT_EQ(rowOf(s.console, c.P), "L" + std::to_string(c.P - 1)) << c.rows;
    EXPECT_EQ(rowOf(s.console, c.P + 1).substr(0, 9), "  File : ") << c.rows;
    // With L1 on top, the status number is the number of the line on the last list row, which
    // equals R.
    EXPECT_EQ(s.status(), c.P - 1) << c.rows;
    // This runs for the 60-row case alone, over rows 52 to 60; in the other cases P + 2 is already
    // past the window.
    for (int r = c.P + 2; r <= c.rows; ++r) EXPECT_EQ(rowOf(s.console, r), "") << r;
  }
}

TEST(TitleBar, TextByNameAndKind) {
  struct Case {
    const char* bbs;
    std::uint8_t kind;
    std::string title;
  };
  // Without a BBS name the title is the same for each kind tried. With one, kinds 1 and 2 choose
  // the wording, and 0 and 3 leave the bar blank.
  for (const Case& c : {Case{"", 1, "Quobrix Lister v1.21"}, Case{"", 2, "Quobrix Lister v1.21"},
                        Case{"", 0, "Quobrix Lister v1.21"},
                        Case{"Quiet Harbour BB", 1, "An allfileslisting from Quiet Harbour BB"},
                        Case{"Quiet Harbour BB", 2, "A newfileslisting from Quiet Harbour BB"},
                        Case{"Quiet Harbour BB", 0, ""}, Case{"Quiet Harbour BB", 3, ""}}) {
    ListSpec spec;
    spec.bbsName = c.bbs;
    spec.listKind = c.kind;
    spec.text = "x\r\n";
    StartedLister s(spec);
    const std::string bar = s.console.screen().rowText(1);
    if (c.title.empty()) {
      EXPECT_EQ(bar, std::string(80, ' ')) << c.bbs << int{c.kind};
    } else {
      // Columns count from 1 and string positions from 0, hence the column - 1 below. The halving
      // rounds down: the 39 characters of the newfileslisting title start at column 40 - 19 = 21,
      // position 20.
      const auto column = static_cast<std::size_t>(40 - static_cast<int>(c.title.size()) / 2);
      EXPECT_EQ(bar.find_first_not_of(' '), column - 1) << c.title;
      EXPECT_EQ(rowOf(s.console, 1).substr(column - 1), c.title);
    }
    // attrRow gives two hex digits a column, background first, so a full row is 160 characters.
    // The bar keeps its colour under a blank title too.
    std::string blueBar;
    for (int i = 0; i < 80; ++i) blueBar += "1F";
    EXPECT_EQ(s.console.attrRow(1), blueBar);
  }
  // 24 + 16 characters: column 20.
  ListSpec spec;
  spec.bbsName = "Sixteen chars BB";
  spec.text = "x\r\n";
  StartedLister s(spec);
  EXPECT_EQ(s.console.screen().rowText(1).find('A'), 19u);
}

TEST(StatusLine, ColumnByColumn) {
  StartedLister s(lister_test::numberedLines(100));
  const std::string status = s.console.screen().rowText(25);
  EXPECT_EQ(status,
            "  File : LIST.EXE                Press F1 for Help                 Line :    23 ");
  // The number is right-aligned in columns 75 to 79, with a blank in column 80.
  EXPECT_EQ(status.substr(74, 5), "   23");
  std::string attrs;
  for (int i = 0; i < 79; ++i) attrs += "1F";
  // 158 digits are 79 columns; the colour of column 80 is left unchecked.
  EXPECT_EQ(s.console.attrRow(25).substr(0, 158), attrs);
}

// StartedLister always names its list LIST.EXE, so this test builds the file and starts the lister
// itself.
TEST(StatusLine, ALongProgramNameShowsTwelveCharacters) {
  lister_test::ScratchDir dir;
  ListSpec spec;
  spec.text = lister_test::numberedLines(30);
  lister_test::writeFile("ABCDEFGHIJKLMNOP.EXE", lister_test::buildListExe(spec));
  console::TestConsole console;
  list::OpenedList opened = lister::OpenList(console, "ABCDEFGHIJKLMNOP.EXE");
  lister::Lister l(console, opened);
  l.StartLister();
  // Nine characters of label, twelve of the name and the blank after them make 22. The name shown
  // is longer than programName, which holds eight.
  EXPECT_EQ(console.screen().rowText(25).substr(0, 22), "  File : ABCDEFGHIJKL ");
  EXPECT_EQ(opened.programName, "ABCDEFGH");
}

TEST(StatusLine, WideNumbersGrowToTheLeftWithTheLabelAndShrinkBack) {
  // "Line : " moves left with a wider number over the blanks in front of it,
  // and they come back when the number shrinks; "Press F1 for Help" stays.
  StartedLister s(lister_test::numberedLines(30));
  const std::string plain = s.console.screen().rowText(25);
  std::string barAttrs;  // white on blue, columns 1 to 79
  for (int i = 0; i < 79; ++i) barAttrs += "1F";
  struct Case {
    std::int64_t value;
    std::string tail;  // columns 60 to 80
  };
  // One lister takes the values in turn, so digits or a label left over from a wider number would
  // show in the next row. The drop from 19 digits to the six characters of -99999 has the most to
  // clear.
  for (const Case& c :
       {Case{99999, "        Line : 99999 "}, Case{123456, "       Line : 123456 "},
        Case{1012987, "      Line : 1012987 "}, Case{100000, "       Line : 100000 "},
        Case{-1, "        Line :    -1 "}, Case{INT64_MAX, " 9223372036854775807 "},
        Case{-99999, "       Line : -99999 "}, Case{23, "        Line :    23 "}}) {
    s.lister->writeStatusValue(c.value);
    const std::string row = s.console.screen().rowText(25);
    EXPECT_EQ(row.substr(59), c.tail) << c.value;
    // "Press F1 for Help" ends at column 50. Even the 19-digit number puts its label no further
    // left than column 54.
    EXPECT_EQ(row.substr(0, 50), plain.substr(0, 50)) << c.value;
    // Counted from the right end: one blank, the number in at least five columns, then the seven
    // characters of the label. 99999 puts the label at position 67, 123456 at 66.
    EXPECT_EQ(row.find("Line : "),
              80 - 7 - std::max<std::size_t>(5, std::to_string(c.value).size()) - 1)
        << c.value;
    EXPECT_EQ(s.console.attrRow(25).substr(0, 158), barAttrs) << c.value;
  }
  EXPECT_EQ(s.console.screen().rowText(25), plain);
}

// Right moves the text colour on by one (07 to 08) and Left the background (08 to 18). The presses
// build on each other, so the file written by C holds the result of both: text colour 8 first,
// then background 1, in decimal.
TEST(ListRows, TheListColoursAndTheirKeys) {
  StartedLister s(lister_test::numberedLines(30));
  EXPECT_EQ(s.console.attrRow(2).substr(0, 4), "0707");
  ASSERT_TRUE(s.press(key(scan::right, 0)));
  EXPECT_EQ(s.console.attrRow(2).substr(0, 4), "0808");
  ASSERT_TRUE(s.press(key(scan::left, 0)));
  EXPECT_EQ(s.console.attrRow(24).substr(0, 4), "1818");
  EXPECT_EQ(s.console.attrRow(1).substr(0, 2), "1F");  // the bars keep 15 on 1
  EXPECT_EQ(s.console.attrRow(25).substr(0, 2), "1F");
  ASSERT_TRUE(s.press(lister_test::charKey('c')));
  EXPECT_EQ(lister_test::readFile("VIVOVERA.COL"), "8\r\n1\r\n");
  EXPECT_EQ(s.console.bells(), 0);
}

// The colour file has to be in the directory before the lister starts. StartedLister makes its
// directory and starts in one constructor, which leaves no moment to add it. Text colour 15 and
// background 7 give 7F.
TEST(ListRows, ColoursComeFromTheColourFile) {
  lister_test::ScratchDir dir;
  lister_test::writeFile("VIVOVERA.COL", "15\r\n7\r\n");
  ListSpec spec;
  spec.text = "x\r\n";
  lister_test::writeFile("LIST.EXE", lister_test::buildListExe(spec));
  console::TestConsole console;
  list::OpenedList opened = lister::OpenList(console, "LIST.EXE");
  lister::Lister l(console, opened);
  l.StartLister();
  EXPECT_EQ(console.attrRow(2).substr(0, 2), "7F");
}

// Tab and Esc each take one column like a letter: the tab is not expanded and the escape sequence
// clears nothing. The text fills eight columns and the other 72 stay blank.
TEST(ListRows, ControlBytesStayInTheirColumns) {
  StartedLister s(std::string("a\tb\x1b[2Jc\r\n"));
  const std::string row = s.console.screen().rowText(2);
  EXPECT_EQ(row.substr(0, 8), "a\tb\x1b[2Jc");
  EXPECT_EQ(row.substr(8), std::string(72, ' '));
}

}  // namespace
