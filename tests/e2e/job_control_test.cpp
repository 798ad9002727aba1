// Stopping and going on, as a shell with job control does it: the lister runs
// as a job of an interactive bash in the terminal; a SIGTSTP from outside gives
// the terminal back before the job stops (the shell's "Stopped" and prompt come
// below the list), and `fg` brings the lister back with the whole screen drawn
// again and its keys working.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/lister_story.h"

namespace e2e {
namespace {

TEST_F(ListerStory, AStoppedListerGivesTheTerminalBackAndFgBringsItBack) {
  if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no /bin/bash";
  SessionOptions o;
  o.argv = {"/bin/bash", "--norc", "--noprofile", "-i"};
  o.workDir = listDir().path().string();
  o.env = {{"PS1", "sh$ "}, {"HISTFILE", "/dev/null"}};
  o.stderrToTerminal = true;
  PtySession s(o);
  ASSERT_TRUE(s.waitForText("sh$ "));
  s.send(std::string(QUOBRIX_BINARY) + " ALLFILES.EXE\r");
  ASSERT_TRUE(passIntroduction(s));
  ASSERT_TRUE(waitForPage(s, 1, kLines, 23));
  s.send(keys::kPgDn);
  ASSERT_TRUE(waitForPage(s, 24, kLines, 46));

  ASSERT_TRUE(s.signalForeground(SIGTSTP));
  ASSERT_TRUE(s.waitForText("Stopped"));
  const TerminalEmulator& screen = s.screen();
  ASSERT_TRUE(s.waitFor([&] { return screen.cursorVisible() && screen.penIsDefault(); },
                        "the cursor shown and the default pen"));
  EXPECT_FALSE(s.leftOn("\x1b=", "\x1b>"));
  EXPECT_FALSE(s.leftOn("\x1b[?7l", "\x1b[?7h"));
  // The list was left standing; the shell wrote below it.
  const int lastListed = screen.findRow(numberedLine(46));
  EXPECT_GT(lastListed, 0) << s.dump();
  EXPECT_GT(screen.findRow("Stopped"), lastListed) << s.dump();

  s.send("fg\r");
  ASSERT_TRUE(s.waitFor(
      [&] {
        return pageShows(screen, 24, kLines, 46) &&
               screen.text(1, 1, 80) == centredRow("An allfileslisting from The Test BBS") &&
               !screen.cursorVisible();
      },
      "the whole screen drawn again"));
  s.send(keys::kDown);
  ASSERT_TRUE(waitForPage(s, 25, kLines, 47));
  s.send(keys::kEsc);
  ASSERT_TRUE(s.waitForText("Do you really want to exit? (Y/N)"));
  s.send("y");
  ASSERT_TRUE(s.waitForText("sh$ "));
  s.send("exit\r");
  ASSERT_TRUE(s.waitForExit());
}

}  // namespace
}  // namespace e2e
