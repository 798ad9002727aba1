// The search: S asks for a text, a hit brings its line to the first list row with
// the match marked blinking yellow on red; L searches on and a miss shows its bar
// until a key, leaving the page as it was.
#include <gtest/gtest.h>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/lister_story.h"

namespace e2e {
namespace {

TEST_F(ListerStory, SearchMarksTheHitAndAMissShowsItsBar) {
  auto s = startLister();
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
  const TerminalEmulator& screen = s->screen();

  s->send("s");
  const std::string prompt = padRight(" Enter searchstring:", kScreenCols);
  ASSERT_TRUE(s->waitFor([&] { return screen.rowText(2) == prompt && screen.cursorVisible(); },
                         "the search prompt with the cursor shown"));
  EXPECT_EQ(describe(screen.cell(1, 2).fg), describe(dosColour(15)));
  EXPECT_EQ(describe(screen.cell(1, 2).bg), describe(dosColour(2)));
  EXPECT_EQ(screen.cursorCol(), 22);
  EXPECT_EQ(screen.cursorRow(), 2);

  // Typed in lower case, with a slip corrected by Backspace.
  s->send("line 5");
  s->send("x");
  s->send(keys::kBackspace);
  s->send("7");
  ASSERT_TRUE(s->waitFor([&] { return screen.text(22, 2, 7) == "line 57"; }, "the echo"));
  s->send(keys::kEnter);

  const std::string hitLine = numberedLine(57);
  const int markCol = static_cast<int>(hitLine.find("line 57")) + 1;
  std::string marked = hitLine;
  marked.replace(static_cast<std::size_t>(markCol - 1), 7, "LINE 57");
  ASSERT_TRUE(s->waitFor(
      [&] {
        return screen.rowText(2) == padRight(marked, kScreenCols) &&
               pageShows(screen, 57, kLines, 79, "ALLFILES.EXE", 3) && !screen.cursorVisible();
      },
      "line 57 on the first list row with its match marked"));
  for (int col = markCol; col < markCol + 7; ++col) {
    const ShownCell c = screen.cell(col, 2);
    EXPECT_EQ(describe(c.fg), describe(dosColour(14))) << "col " << col;
    EXPECT_EQ(describe(c.bg), describe(dosColour(4))) << "col " << col;
    EXPECT_TRUE(c.blink) << "col " << col;
  }
  for (int col : {1, markCol - 1, markCol + 7}) {
    const ShownCell c = screen.cell(col, 2);
    EXPECT_EQ(describe(c.fg), describe(dosColour(7))) << "col " << col;
    EXPECT_FALSE(c.blink) << "col " << col;
  }

  // No further "line 57" below: the miss bar on the last list row, with the beep.
  const int bells = screen.bells();
  s->send("L");
  const std::string bar = padRight(" Searchstring not found! Press a key...", kScreenCols);
  ASSERT_TRUE(s->waitFor([&] { return screen.rowText(24) == bar; }, "the not-found bar"));
  EXPECT_EQ(describe(screen.cell(2, 24).fg), describe(dosColour(15)));
  EXPECT_EQ(describe(screen.cell(2, 24).bg), describe(dosColour(4)));
  EXPECT_GT(screen.bells(), bells);

  // The key is taken; the page is as it was before L (the mark redrawn away).
  s->send(keys::kSpace);
  ASSERT_TRUE(waitForPage(*s, 57, kLines, 79));
  s->send(keys::kDown);
  ASSERT_TRUE(waitForPage(*s, 58, kLines, 80));
}

TEST(Search, TextTypedAsUtf8FindsItsCodePage437Bytes) {
  // The list is in code page 437 (0x81 is ü, 0x84 ä); the user types UTF-8.
  ScratchDir dir;
  ListImage image;
  image.bbsName = "Umlaut BBS";
  image.text =
      "first line\r\nSTRASSE.ZIP  Maps of the old town\r\n"
      "M\x81HLE.ZIP    Die M\x81hle am Bach, ein Spiel\r\nlast line\r\n";
  dir.write("ALLFILES.EXE", image.bytes());
  dir.write("ALLFILES.INF", "");
  PtySession s(listerRun(dir.path().string(), {"ALLFILES.EXE"}));
  ASSERT_TRUE(passIntroduction(s));
  ASSERT_TRUE(s.waitForText("first line"));

  s.send("S");
  ASSERT_TRUE(s.waitForText("Enter searchstring:"));
  s.send("m\xc3\xbchle am");
  ASSERT_TRUE(s.waitFor([&] { return s.screen().text(22, 2, 8) == "m\xc3\xbchle am"; },
                        "the typed text echoed with its u-umlaut"));
  s.send(keys::kEnter);
  // The line with the second "Mühle" goes to the first list row; only a to z
  // change case, so ü stays ü in the mark.
  const int col = static_cast<int>(std::string_view("M.HLE.ZIP    Die ").size()) + 1;
  ASSERT_TRUE(s.waitFor([&] { return s.screen().text(1, 2, 9) == "M\xc3\xbcHLE.ZIP"; },
                        "the hit on the first list row"));
  EXPECT_EQ(s.screen().text(col, 2, 8), "M\xc3\xbcHLE AM");
  EXPECT_TRUE(s.screen().cell(col, 2).blink);
}

}  // namespace
}  // namespace e2e
