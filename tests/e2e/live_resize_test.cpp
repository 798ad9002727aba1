// The window resized while the lister runs, as a user does it: the page laid
// out again for the new size in both directions (the top line kept, the status
// line on the new bottom row, the next PgDn a page of the new size), the
// introduction resized before the lister starts, a window below 80 x 24 asked
// to grow before anything else happens, and the exit question open at the
// resize shown again in the middle of the new page.
#include <gtest/gtest.h>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/lister_story.h"

namespace e2e {
namespace {

const std::string kTitle = "An allfileslisting from The Test BBS";

// Columns 81 on of every row of a window wider than the list are left alone.
bool rightOfTheListIsBlank(const TerminalEmulator& screen) {
  for (int row = 1; row <= screen.rows(); ++row)
    if (trimRight(screen.text(81, row, screen.cols() - 80)) != "") return false;
  return true;
}

TEST_F(ListerStory, TheWindowMadeSmallerAndBiggerAgainLaysThePageOutEachTime) {
  auto s = startLister({}, 50, 120);
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 48));
  s->send(keys::kPgDn);
  ASSERT_TRUE(waitForPage(*s, 49, kLines, 96));

  // 120 x 50 to 80 x 25: the top line stays, 23 rows below it, the status on row 25.
  s->resize(25, 80, /*wipe=*/false);
  ASSERT_TRUE(waitForPage(*s, 49, kLines, 71));
  EXPECT_EQ(s->screen().text(1, 1, 80), centredRow(kTitle));
  s->send(keys::kPgDn);
  ASSERT_TRUE(waitForPage(*s, 72, kLines, 94));

  // And back: the page from line 72 fills 29 rows and reaches the end of the
  // list, whose last line (100) is then on the screen; PgDn is refused there.
  s->resize(50, 120, /*wipe=*/true);
  ASSERT_TRUE(waitForPage(*s, 72, kLines, 99));
  EXPECT_EQ(s->screen().text(1, 1, 80), centredRow(kTitle));
  EXPECT_TRUE(rightOfTheListIsBlank(s->screen())) << s->dump();
  const int bells = s->screen().bells();
  s->send(keys::kPgDn);
  ASSERT_TRUE(s->waitFor([&] { return s->screen().bells() > bells; }, "the bell for PgDn"));
  EXPECT_TRUE(pageShows(s->screen(), 72, kLines, 99)) << s->dump();
  s->send(keys::kUp);
  ASSERT_TRUE(waitForPage(*s, 71, kLines, 118));

  s->send(keys::kEsc);
  ASSERT_TRUE(s->waitForText("Do you really want to exit? (Y/N)"));
  s->send("y");
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 0);
  EXPECT_TRUE(waitForRestoredTerminal(*s));
}

TEST_F(ListerStory, AWindowMadeSmallerAtTheIntroductionGetsTheListerInItsSize) {
  auto s = startLister({}, 50, 120);
  ASSERT_TRUE(s->waitForText("<Press a key to continue>"));
  s->resize(25, 80, /*wipe=*/true);
  ASSERT_TRUE(s->waitFor(
      [&] {
        return s->screen().findRow("Quobrix Lister v1.21") == 2 &&
               s->screen().findRow("<Press a key to continue>") == 14;
      },
      "the introduction written again"));
  s->send(" ");
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
  s->send(keys::kPgDn);
  ASSERT_TRUE(waitForPage(*s, 24, kLines, 46));
}

TEST_F(ListerStory, BelowEightyByTwentyFourItAsksForMoreAndDropsTheKeysMeanwhile) {
  auto s = startLister();
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));

  s->resize(20, 60, /*wipe=*/false);
  ASSERT_TRUE(s->waitForText("Please make the window at least 80 x 24 (it is 60 x 20)."));
  s->send(keys::kPgDn);
  s->send(keys::kPgDn);
  ASSERT_TRUE(s->waitFor([&] { return s->unreadInput() == 0; }, "the keys read"));

  s->resize(30, 80, /*wipe=*/false);
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 28));  // the two PgDn went nowhere
  EXPECT_FALSE(s->screen().screenContains("Please make the window"));
  EXPECT_EQ(s->screen().text(1, 1, 80), centredRow(kTitle));
  s->send(keys::kPgDn);
  ASSERT_TRUE(waitForPage(*s, 29, kLines, 56));

  s->send(keys::kEsc);
  ASSERT_TRUE(s->waitForText("Do you really want to exit? (Y/N)"));
  s->send("y");
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 0);
}

TEST_F(ListerStory, TheExitQuestionOpenAtAResizeStandsInTheMiddleOfTheNewPage) {
  const std::string question = "Do you really want to exit? (Y/N)";
  auto s = startLister({}, 50);
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 48));
  const TerminalEmulator& screen = s->screen();

  // Row P div 2: 24 on 50 rows, 12 on 25.
  s->send(keys::kEsc);
  ASSERT_TRUE(s->waitFor([&] { return screen.text(24, 24, 33) == question; }, "the question"));
  s->resize(25, 80, /*wipe=*/false);
  ASSERT_TRUE(s->waitFor(
      [&] {
        return screen.text(24, 12, 33) == question && screen.findRow(question) == 12 &&
               pageShows(screen, 1, kLines, 23, "ALLFILES.EXE", 14) &&
               screen.text(1, 10, 80) == padRight(numberedLine(9), 80);
      },
      "the question on row 12 over the page of 23 rows"));
  s->send("n");
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));

  s->send(keys::kEsc);
  ASSERT_TRUE(s->waitFor([&] { return screen.text(24, 12, 33) == question; }, "the question"));
  s->resize(50, 80, /*wipe=*/true);
  ASSERT_TRUE(
      s->waitFor([&] { return screen.text(24, 24, 33) == question; }, "the question on row 24"));
  s->send("y");
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 0);
  EXPECT_TRUE(waitForRestoredTerminal(*s));
}

}  // namespace
}  // namespace e2e
