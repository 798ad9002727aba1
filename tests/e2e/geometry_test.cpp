// Terminals of other sizes: the smallest the lister takes (80 x 24) and bigger
// ones, of which it uses 80 columns and at most 51 rows and leaves the rest
// alone; a resized window gets the whole screen drawn again.
#include <gtest/gtest.h>

#include "tests/e2e/keys.h"
#include "tests/e2e/lister_story.h"

namespace e2e {
namespace {

struct Window {
  int cols;
  int rows;
};

class OtherWindow : public ListerStory, public testing::WithParamInterface<Window> {};

TEST_P(OtherWindow, UsesEightyColumnsAndAtMostFiftyOneRows) {
  const Window w = GetParam();
  auto s = startLister({}, w.rows, w.cols);
  ASSERT_TRUE(passIntroduction(*s));
  const int statusRow = layoutRows(w.rows);
  const int listRows = statusRow - 2;
  ASSERT_TRUE(waitForPage(*s, 1, kLines, listRows));
  const TerminalEmulator& screen = s->screen();
  EXPECT_EQ(screen.text(1, 1, 80), centredRow("An allfileslisting from The Test BBS"));
  for (int row = 1; row <= w.rows; ++row) {
    if (w.cols > 80) {
      EXPECT_EQ(trimRight(screen.text(81, row, w.cols - 80)), "") << "row " << row;
    }
    if (row > statusRow) {
      EXPECT_EQ(trimRight(screen.rowText(row)), "") << "row " << row;
    }
  }

  s->send(keys::kPgDn);
  ASSERT_TRUE(waitForPage(*s, listRows + 1, kLines, 2 * listRows));

  // The exit question stands in the middle of the rows in use.
  const int middle = (statusRow - 1) / 2;
  s->send(keys::kEsc);
  ASSERT_TRUE(
      s->waitFor([&] { return screen.text(24, middle, 33) == "Do you really want to exit? (Y/N)"; },
                 "the exit question on row " + std::to_string(middle)));
  s->send("y");
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, OtherWindow,
                         testing::Values(Window{80, 24}, Window{100, 50}, Window{80, 60}),
                         [](const testing::TestParamInfo<Window>& p) {
                           return std::to_string(p.param.cols) + "x" + std::to_string(p.param.rows);
                         });

TEST_F(ListerStory, AResizedWindowIsDrawnAgainWhole) {
  auto s = startLister();
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
  s->resize(25, 90, /*wipe=*/true);
  ASSERT_TRUE(s->waitFor(
      [&] {
        return pageShows(s->screen(), 1, kLines, 23) &&
               s->screen().text(1, 1, 80) == centredRow("An allfileslisting from The Test BBS");
      },
      "the title, the page and the status drawn again"));
  s->send(keys::kDown);
  ASSERT_TRUE(waitForPage(*s, 2, kLines, 24));
}

}  // namespace
}  // namespace e2e
