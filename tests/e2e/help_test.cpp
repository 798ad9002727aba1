// F1: the key summary in a white-on-red box over the list; any key, Esc included,
// puts back exactly the screen it covered and is used up.
#include <gtest/gtest.h>

#include "tests/e2e/keys.h"
#include "tests/e2e/lister_story.h"

namespace e2e {
namespace {

TEST_F(ListerStory, HelpShowsTheKeysAndPutsTheScreenBack) {
  auto s = startLister();
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
  const TerminalEmulator& screen = s->screen();
  std::vector<std::string> before;
  for (int row = 1; row <= 25; ++row) before.push_back(screen.rowText(row));

  s->send(keys::kF1);
  ASSERT_TRUE(s->waitFor([&] { return screen.text(38, 2, 4) == "Help"; }, "the help box"));
  // On 25 rows the box spans rows 2 to 23, columns 23 to 57; no route is set up,
  // so the tag lines show.
  EXPECT_EQ(screen.cell(23, 2).text, "┌");
  EXPECT_EQ(screen.cell(57, 2).text, "┐");
  EXPECT_EQ(screen.cell(23, 23).text, "└");
  EXPECT_EQ(screen.cell(57, 23).text, "┘");
  const char* lines[] = {
      "↑     Scroll one line up",
      "↓     Scroll one line down",
      "PgUp  Scroll one page up",
      "PgDn  Scroll one page down",
      "Home  Scroll to start of list",
      "End   Scroll to end of list",
      "Space Smooth scrolling",
      "S     Search item",
      "L     Search again",
      "A     Area-overview",
      "I     BBS-Info",
      "T     Tag/untag files",
      "V     View/change taglist",
      "→     Change foreground color",
      "←     Change background color",
      "C     Save color-config",
      "Esc   End",
      "F1    Help",
  };
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(trimRight(screen.text(24, 4 + i, 33)), std::string("  ") + lines[i])
        << "row " << 4 + i;
  }
  EXPECT_EQ(trimRight(screen.text(24, 3, 33)), "");
  EXPECT_EQ(trimRight(screen.text(24, 22, 33)), "");
  for (int row = 2; row <= 23; ++row) {
    for (int col = 23; col <= 57; ++col) {
      const ShownCell c = screen.cell(col, row);
      ASSERT_EQ(describe(c.fg), describe(dosColour(15))) << "col " << col << " row " << row;
      ASSERT_EQ(describe(c.bg), describe(dosColour(4))) << "col " << col << " row " << row;
    }
  }
  EXPECT_EQ(screen.text(1, 12, 22), before[11].substr(0, 22)) << "outside the box";

  s->send(keys::kEsc);
  ASSERT_TRUE(s->waitFor(
      [&] {
        for (int row = 1; row <= 25; ++row) {
          if (screen.rowText(row) != before[static_cast<std::size_t>(row - 1)]) return false;
        }
        return true;
      },
      "the screen as it was before the help"));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
  // Esc closed the help and nothing else: the next key scrolls.
  s->send(keys::kDown);
  ASSERT_TRUE(waitForPage(*s, 2, kLines, 24));
}

}  // namespace
}  // namespace e2e
