// The lister as a user meets it: the first page in its colours, scrolling by line
// and page, to the start and the end, and leaving through the exit question.
// All on the suite's 100-line list on a 25-row screen (23 list rows).
#include <gtest/gtest.h>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/lister_story.h"

namespace e2e {
namespace {

struct ColourMode {
  const char* name;
  const char* colorTerm;  // empty: COLORTERM not set
  bool direct;            // 24-bit colours expected, else the 16 palette colours
};

void PrintTo(const ColourMode& mode, std::ostream* os) { *os << mode.name; }

class FirstPage : public ListerStory, public testing::WithParamInterface<ColourMode> {};

// Every cell of `row` from `from` to `to` on `bg`, not blinking, its glyph (where
// there is one to see) in `fg`.
testing::AssertionResult rowColoured(const TerminalEmulator& screen, int row, int from, int to,
                                     int fg, int bg) {
  for (int col = from; col <= to; ++col) {
    const ShownCell c = screen.cell(col, row);
    if ((c.text != " " && c.fg != dosColour(fg)) || c.bg != dosColour(bg) || c.blink) {
      return testing::AssertionFailure()
             << "row " << row << " col " << col << " is " << describe(c.fg) << " on "
             << describe(c.bg) << (c.blink ? " blinking" : "") << ", not DOS " << fg << " on DOS "
             << bg << "\n"
             << screen.dump();
    }
  }
  return testing::AssertionSuccess();
}

TEST_P(FirstPage, ShowsTitleListAndStatusInTheirColours) {
  auto s = startLister({}, 25, 80, GetParam().colorTerm);
  // The key that acknowledges the introduction is not a key of the lister.
  ASSERT_TRUE(passIntroduction(*s, keys::kDown));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));

  const TerminalEmulator& screen = s->screen();
  EXPECT_EQ(screen.rowText(1), centredRow("An allfileslisting from The Test BBS"));
  EXPECT_TRUE(rowColoured(screen, 1, 1, 80, 15, 1));
  for (int row = 2; row <= 24; ++row) EXPECT_TRUE(rowColoured(screen, row, 1, 80, 7, 0));
  EXPECT_TRUE(rowColoured(screen, 25, 1, 79, 15, 1));
  EXPECT_FALSE(screen.cursorVisible());
  for (int row : {1, 2, 25}) EXPECT_EQ(screen.cell(1, row).direct, GetParam().direct) << row;

  s->send(keys::kDown);
  ASSERT_TRUE(waitForPage(*s, 2, kLines, 24));
}

INSTANTIATE_TEST_SUITE_P(ColourModes, FirstPage,
                         testing::Values(ColourMode{"TrueColour", "truecolor", true},
                                         ColourMode{"TwentyFourBit", "24bit", true},
                                         ColourMode{"SixteenColours", "", false}),
                         [](const testing::TestParamInfo<ColourMode>& p) { return p.param.name; });

TEST_F(ListerStory, ScrollsByLineAndPageToTheStartAndTheEnd) {
  auto s = startLister();
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));

  struct Step {
    const char* key;
    int top;
    long status;
  };
  const Step steps[] = {
      {keys::kDown, 2, 24}, {keys::kPgDn, 25, 47}, {keys::kUp, 24, 46},
      {keys::kPgUp, 1, 23}, {keys::kPgDn, 24, 46}, {keys::kHome, 1, 23},
      {keys::kDown, 2, 24}, {keys::kDown, 3, 25},  {keys::kHome, 1, 23},
  };
  for (const Step& step : steps) {
    s->send(step.key);
    ASSERT_TRUE(waitForPage(*s, step.top, kLines, step.status))
        << "after the key " << testing::PrintToString(std::string(step.key));
  }

  // At the top Up is refused with the beep; the next Down shows it moved nothing.
  const int bells = s->screen().bells();
  s->send(keys::kUp);
  ASSERT_TRUE(s->waitFor([&] { return s->screen().bells() > bells; }, "the beep of Up at the top"));
  s->send(keys::kDown);
  ASSERT_TRUE(waitForPage(*s, 2, kLines, 24));

  // End: the last line on the last list row, the status one less than its number.
  s->send(keys::kEnd);
  ASSERT_TRUE(waitForPage(*s, 78, kLines, 99));
  // Down at the end beeps and shows the last line's number.
  const int bellsAtEnd = s->screen().bells();
  s->send(keys::kDown);
  ASSERT_TRUE(waitForPage(*s, 78, kLines, 100));
  EXPECT_GT(s->screen().bells(), bellsAtEnd);
  s->send(keys::kUp);
  ASSERT_TRUE(waitForPage(*s, 76, kLines, 98));
  s->send(keys::kHome);
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
}

TEST_F(ListerStory, TheKeypadSendsItsOwnKeysAndItsEightScrollsUp) {
  auto s = startLister();
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
  // Application keypad mode is on while the lister runs, so a terminal that
  // honours it sends keypad 8 as ESC O x: Up with the digit, as on the PC.
  EXPECT_TRUE(s->leftOn("\x1b=", "\x1b>"));
  s->send(keys::kDown);
  ASSERT_TRUE(waitForPage(*s, 2, kLines, 24));
  s->send("\x1bOx");
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
  s->send("\x1bOr");  // keypad 2: Down
  ASSERT_TRUE(waitForPage(*s, 2, kLines, 24));
}

TEST_F(ListerStory, SmoothScrollingGoesOnToTheLastLine) {
  auto s = startLister();
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
  for (int top : {24, 47, 70}) {
    s->send(keys::kPgDn);
    ASSERT_TRUE(waitForPage(*s, top, kLines, top + 22));
  }
  s->send(keys::kDown);
  ASSERT_TRUE(waitForPage(*s, 71, kLines, 93));
  // Space goes on downwards, a line at a time, until the line below the page is
  // the list's last line (no end view).
  s->send(keys::kSpace);
  ASSERT_TRUE(waitForPage(*s, 77, kLines, 99));
  // The page is where Down at the end is refused and shows the end view.
  s->send(keys::kDown);
  ASSERT_TRUE(waitForPage(*s, 78, kLines, 100));
}

TEST_F(ListerStory, ExitQuestionAsksNKeepsTheListYEnds) {
  auto s = startLister();
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
  s->send(keys::kPgDn);
  ASSERT_TRUE(waitForPage(*s, 24, kLines, 46));

  // Ctrl-C, Ctrl-Z, Ctrl-\ and Ctrl-S are keys like any other here: each one
  // beeps as a key without meaning, and the program neither ends, stops nor
  // freezes its output.
  for (const char* control : {"\x03", "\x1a", "\x1c", "\x13"}) {
    const int bells = s->screen().bells();
    s->send(control);
    ASSERT_TRUE(
        s->waitFor([&] { return s->screen().bells() > bells; }, "the beep of a control key"))
        << testing::PrintToString(std::string(control));
  }
  EXPECT_FALSE(s->exited());

  const std::string question = "Do you really want to exit? (Y/N)";
  s->send(keys::kEsc);
  ASSERT_TRUE(s->waitForText(question));
  const TerminalEmulator& screen = s->screen();
  // A framed box from column 22, row 11 to column 58, row 13; the question centred
  // on row 12; all white on red.
  EXPECT_EQ(screen.text(24, 12, 33), question);
  EXPECT_EQ(screen.cell(22, 11).text, "┌");
  EXPECT_EQ(screen.cell(58, 11).text, "┐");
  EXPECT_EQ(screen.cell(22, 13).text, "└");
  EXPECT_EQ(screen.cell(58, 13).text, "┘");
  EXPECT_EQ(screen.cell(22, 12).text, "│");
  EXPECT_EQ(screen.cell(58, 12).text, "│");
  EXPECT_EQ(screen.text(23, 13, 35), [] {
    std::string line;
    for (int i = 0; i < 35; ++i) line += "─";
    return line;
  }());
  for (int row = 11; row <= 13; ++row) {
    for (int col = 22; col <= 58; ++col) {
      const ShownCell c = screen.cell(col, row);
      ASSERT_EQ(describe(c.fg), describe(dosColour(15))) << "col " << col << " row " << row;
      ASSERT_EQ(describe(c.bg), describe(dosColour(4))) << "col " << col << " row " << row;
    }
  }
  // Outside the box the page is untouched.
  EXPECT_EQ(trimRight(screen.text(1, 12, 21)), trimRight(numberedLine(34).substr(0, 21)));

  s->send("n");
  ASSERT_TRUE(waitForPage(*s, 24, kLines, 46));

  s->send(keys::kEsc);
  ASSERT_TRUE(s->waitForText(question));
  s->send("y");
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 0);
  EXPECT_EQ(s->errorOutput(), "");
  ASSERT_TRUE(waitForRestoredTerminal(*s));
  ASSERT_TRUE(s->waitFor(
      [&] {
        for (int row = 1; row <= screen.rows(); ++row) {
          if (!trimRight(screen.rowText(row)).empty()) return false;
        }
        return true;
      },
      "the screen cleared at the exit"));
}

}  // namespace
}  // namespace e2e
