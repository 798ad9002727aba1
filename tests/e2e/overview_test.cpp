// The area overview: offered at start when the .INF holds areas, Enter jumps to an
// area (its first line becomes line 1), A offers it again from the first entry, and
// a mouse button or Esc closes it without a jump.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/lister_story.h"

namespace e2e {
namespace {

constexpr int kLines = 100;

class Overview : public testing::Test {
 protected:
  void SetUp() override {
    dir_.write("listing.txt", [] {
      std::string text;
      for (int line = 1; line <= kLines; ++line) text += numberedLine(line) + "\n";
      return text;
    }());
    dir_.write("areas.txt", "1|Utilities|1\n2|Games|40\n3|Fidonet tools|80\n");
    ASSERT_TRUE(runMklist(dir_, {"--bbs", "Area BBS", "--areas", dir_.file("areas.txt"), "--out",
                                 dir_.file("ALLFILES.EXE"), dir_.file("listing.txt")}));
    ASSERT_EQ(dir_.read("ALLFILES.INF").size(), 3U * 49U);
  }

  std::unique_ptr<PtySession> start() {
    return std::make_unique<PtySession>(listerRun(dir_.path().string(), {"ALLFILES.EXE"}));
  }

  // Waits for the overview with its three items on rows 8 to 10 and item `n`
  // (1-based) highlighted in white on red, the others light grey on blue.
  static testing::AssertionResult waitForOverview(PtySession& s, int n) {
    const char* items[] = {"  1 Utilities", "  2 Games", "  3 Fidonet tools"};
    return s.waitFor(
        [&] {
          const TerminalEmulator& screen = s.screen();
          for (int i = 0; i < 3; ++i) {
            const int row = 8 + i;
            const int col = screen.findCol(row, items[i]);
            if (col == 0) return false;
            const ShownCell c = screen.cell(col, row);
            const bool lit = i + 1 == n;
            if (c.fg != dosColour(lit ? 15 : 7) || c.bg != dosColour(lit ? 4 : 1)) return false;
            const std::string shownRow = screen.rowText(row);
            const bool marked =
                shownRow.find("►") != std::string::npos && shownRow.find("◄") != std::string::npos;
            if (marked != lit) return false;
          }
          return screen.mouseMode() != 0;
        },
        "the overview with item " + std::to_string(n) + " highlighted");
  }

  ScratchDir dir_;
};

TEST_F(Overview, EnterJumpsToTheAreaWhichCountsFromItsFirstLine) {
  auto s = start();
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForOverview(*s, 1));
  // The box: its top frame line on row 7, the frame in yellow on blue.
  const int left = s->screen().findCol(7, "┌");
  ASSERT_NE(left, 0) << s->dump();
  EXPECT_EQ(s->screen().cell(left, 11).text, "└");
  EXPECT_EQ(describe(s->screen().cell(left, 7).fg), describe(dosColour(14)));
  EXPECT_EQ(describe(s->screen().cell(left, 7).bg), describe(dosColour(1)));

  s->send(keys::kDown);
  ASSERT_TRUE(waitForOverview(*s, 2));
  s->send(keys::kEnter);
  // Line 40 on the first list row, counted as line 1: the status shows 23.
  ASSERT_TRUE(waitForPage(*s, 40, kLines, 23));
  EXPECT_EQ(s->screen().mouseMode(), 0);

  // The area's first line is the top: Up is refused.
  const int bells = s->screen().bells();
  s->send(keys::kUp);
  ASSERT_TRUE(s->waitFor([&] { return s->screen().bells() > bells; }, "the beep at the top"));
  s->send(keys::kDown);
  ASSERT_TRUE(waitForPage(*s, 41, kLines, 24));

  // A offers the overview again from its first entry; Esc leaves all as it was.
  s->send("a");
  ASSERT_TRUE(waitForOverview(*s, 1));
  s->send(keys::kEsc);
  ASSERT_TRUE(waitForPage(*s, 41, kLines, 24));

  // Home goes back to the list's own first line.
  s->send(keys::kHome);
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
}

TEST_F(Overview, OpenAtAResizeItKeepsItsHighlightAndTheJumpFillsTheNewPage) {
  auto s = start();
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForOverview(*s, 1));
  s->send(keys::kDown);
  ASSERT_TRUE(waitForOverview(*s, 2));

  // Bigger: the overview of the start stands over blank list rows, the status
  // line now on row 50.
  s->resize(50, 100, /*wipe=*/true);
  ASSERT_TRUE(waitForOverview(*s, 2));
  ASSERT_TRUE(s->waitFor(
      [&] {
        return s->screen().text(1, 50, 79) == statusText("ALLFILES.EXE", 48) &&
               trimRight(s->screen().rowText(2)) == "" && s->screen().findRow("Area BBS") == 1;
      },
      "the title and the status line on row 50 around the overview"));
  s->send(keys::kEnter);
  ASSERT_TRUE(waitForPage(*s, 40, kLines, 48));

  // Smaller, opened with A over the page: the page of 22 rows under it.
  s->send("a");
  ASSERT_TRUE(waitForOverview(*s, 1));
  s->resize(24, 80, /*wipe=*/false);
  ASSERT_TRUE(waitForOverview(*s, 1));
  ASSERT_TRUE(s->waitFor(
      [&] {
        return s->screen().text(1, 24, 79) == statusText("ALLFILES.EXE", 22) &&
               s->screen().text(1, 2, 80) == padRight(numberedLine(40), 80);
      },
      "the page of 22 rows under the overview"));
  s->send(keys::kEsc);
  ASSERT_TRUE(waitForPage(*s, 40, kLines, 22));
}

TEST_F(Overview, AMouseClickOnAnItemClosesItWithoutAJump) {
  auto s = start();
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForOverview(*s, 1));
  const int col = s->screen().findCol(9, "  2 Games");
  ASSERT_NE(col, 0);
  s->send(keys::mouseClick(col + 3, 9));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
  EXPECT_EQ(s->screen().mouseMode(), 0) << "mouse reporting left on after the pick list";
  // The click was used up: the next key acts on the page.
  s->send(keys::kDown);
  ASSERT_TRUE(waitForPage(*s, 2, kLines, 24));
}

TEST_F(Overview, ASignalWhileItIsShownSwitchesMouseReportingOff) {
  auto s = start();
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForOverview(*s, 1));
  s->signal(SIGTERM);
  ASSERT_TRUE(s->waitForExit());
  ASSERT_TRUE(waitForRestoredTerminal(*s));
}

}  // namespace
}  // namespace e2e
