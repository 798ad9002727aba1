// The list colours: Right steps the list rows' foreground, Left their background,
// C keeps the choice in VIVOVERA.COL in the current directory, and the next run
// starts with it. The title bar and status line keep their own colours.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/keys.h"
#include "tests/e2e/lister_story.h"
#include "tests/support/run_time_report.h"

namespace e2e {
namespace {

// Whether the list rows show in `fg` on `bg` and the title and status lines in
// white on blue (the foreground looked at where a glyph shows it).
bool coloured(const TerminalEmulator& screen, int fg, int bg) {
  for (int row = 1; row <= 25; ++row) {
    const bool list = row >= 2 && row <= 24;
    for (int col = 1; col <= 79; ++col) {
      const ShownCell c = screen.cell(col, row);
      if (c.bg != dosColour(list ? bg : 1)) return false;
      if (c.text != " " && c.fg != dosColour(list ? fg : 15)) return false;
    }
  }
  return true;
}

TEST_F(ListerStory, ColourKeysChangeTheListAndCKeepsThemForTheNextRun) {
  ScratchDir work;
  work.write("ALLFILES.INF", "");
  const std::string exe = listDir().file("ALLFILES.EXE");
  auto run = [&] { return std::make_unique<PtySession>(listerRun(work.path().string(), {exe})); };

  auto s = run();
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
  ASSERT_TRUE(s->waitFor([&] { return coloured(s->screen(), 7, 0); }, "light grey on black"));

  s->send(keys::kRight);
  ASSERT_TRUE(s->waitFor([&] { return coloured(s->screen(), 8, 0); }, "dark grey on black"));
  s->send("c");
  ASSERT_TRUE(s->waitFor([&] { return work.read("VIVOVERA.COL") == "8\r\n0\r\n"; },
                         "VIVOVERA.COL holding 8 and 0"));
  // Left after the save changes the screen, not the file.
  s->send(keys::kLeft);
  ASSERT_TRUE(s->waitFor([&] { return coloured(s->screen(), 8, 1); }, "dark grey on blue"));
  ASSERT_TRUE(pageShows(s->screen(), 1, kLines, 23));
  s->send(keys::kEsc);
  ASSERT_TRUE(s->waitForText("Do you really want to exit? (Y/N)"));
  s->send("y");
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 0);
  EXPECT_EQ(work.read("VIVOVERA.COL"), "8\r\n0\r\n");

  auto again = run();
  ASSERT_TRUE(passIntroduction(*again));
  ASSERT_TRUE(waitForPage(*again, 1, kLines, 23));
  ASSERT_TRUE(again->waitFor([&] { return coloured(again->screen(), 8, 0); },
                             "the saved colours at the next start"));
}

TEST_F(ListerStory, ADirectoryInPlaceOfTheColourFileEndsWithTheRunTimeError) {
  // A directory is there but is no colour file: the lister does not start with
  // the default colours as if there were none (access denied, even for root).
  ScratchDir work;
  work.write("ALLFILES.INF", "");
  std::filesystem::create_directory(work.path() / "VIVOVERA.COL");
  PtySession s(listerRun(work.path().string(), {listDir().file("ALLFILES.EXE")}));
  ASSERT_TRUE(passIntroduction(s));
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 5);
  EXPECT_EQ(s.errorOutput(), test_support::reportLine(5, dos::CheckSite::coloursLoad) +
                                 "\nquobrix: VIVOVERA.COL: is a directory\n")
      << s.dump();
  ASSERT_TRUE(waitForRestoredTerminal(s));
}

TEST_F(ListerStory, ASymbolicLinkInPlaceOfTheColourFileIsNotWrittenThrough) {
  // The link points nowhere yet: the lister starts with the default colours,
  // and C refuses to create the file it points to.
  ScratchDir work;
  work.write("ALLFILES.INF", "");
  std::filesystem::create_symlink("victim", work.path() / "VIVOVERA.COL");
  PtySession s(listerRun(work.path().string(), {listDir().file("ALLFILES.EXE")}));
  ASSERT_TRUE(passIntroduction(s));
  ASSERT_TRUE(waitForPage(s, 1, kLines, 23));
  ASSERT_TRUE(s.waitFor([&] { return coloured(s.screen(), 7, 0); }, "the default colours"));
  s.send("c");
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 5);
  EXPECT_EQ(s.errorOutput(),
            test_support::reportLine(5, dos::CheckSite::coloursSave) +
                "\nquobrix: VIVOVERA.COL: is a symbolic link, and nothing is written through it\n")
      << s.dump();
  EXPECT_FALSE(std::filesystem::exists(work.path() / "victim"));
  ASSERT_TRUE(waitForRestoredTerminal(s));
}

}  // namespace
}  // namespace e2e
