// Tagging and requesting as a user meets it in a terminal: T, R and V by the
// mode, and the exit with Y by each route: the .TAG file, the outbound request
// and flow files, netmail messages; the lines a route leaves on the screen
// (a netmail error, a missing BBS line, a busy mailer) with their exit codes,
// a run-time error report, and the terminal given back every time.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/request_story.h"
#include "tests/support/run_time_report.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A route's last line as the user finds it after the end on a 25-row window:
// the lister's screen moved up for it, its status line on row 23 (or higher,
// for more lines), the line on row 24 below it, and the cursor, where the
// shell's prompt comes, at the start of row 25.
testing::AssertionResult lineBelowTheListAndThePromptBelowIt(const TerminalEmulator& screen,
                                                             const std::string& line,
                                                             int statusRow = 23) {
  if (screen.findRow("Press F1 for Help") != statusRow)
    return testing::AssertionFailure() << "the status line is not on row " << statusRow;
  if (trimRight(screen.rowText(24)) != line)
    return testing::AssertionFailure() << "row 24 is not \"" << line << "\"";
  if (trimRight(screen.rowText(25)) != "") return testing::AssertionFailure() << "row 25 is used";
  if (screen.cursorRow() != 25 || screen.cursorCol() != 1)
    return testing::AssertionFailure() << "the cursor is not at the start of row 25";
  return testing::AssertionSuccess();
}

// Whether the screen's rows, read one after the other, hold `text` (a console
// line wraps at the right edge).
bool rowsHold(const TerminalEmulator& screen, const std::string& text) {
  std::string all;
  for (int row = 1; row <= 25; ++row) all += screen.rowText(row);
  return all.find(text) != std::string::npos;
}

TEST(RequestRoutes, TagModeTagsViewsAndWritesTheTagFile) {
  RequestStory story;
  auto s = story.start();
  const TerminalEmulator& screen = s->screen();

  // R means nothing without a mail route: the bell, the page as it was.
  const int bells = screen.bells();
  s->send("r");
  ASSERT_TRUE(s->waitFor([&] { return screen.bells() > bells; }, "the bell for R"));
  ASSERT_TRUE(pickNames(*s, "t", {0, 2}, story.lines));

  // V shows the two names, without marks, until Esc.
  s->send("V");
  ASSERT_TRUE(s->waitFor(
      [&] {
        return screen.text(35, 8, 12) == "FILE0001.ZIP" && screen.text(35, 9, 12) == "FILE0003.ZIP";
      },
      "the tag list in the pick list"));
  s->send(keys::kEsc);
  ASSERT_TRUE(waitForPage(*s, 1, story.lines, 23));

  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 0);
  EXPECT_EQ(story.dir.read("ALLFILES.TAG"), "FILE0001.ZIP\r\nFILE0003.ZIP\r\n");
  EXPECT_FALSE(screen.screenContains("FILE0001.ZIP")) << "the screen is cleared";
  EXPECT_TRUE(waitForRestoredTerminal(*s));
  // The cleared screen says what was written where; the prompt comes below.
  EXPECT_EQ(trimRight(screen.rowText(1)), "2 names written to ALLFILES.TAG") << s->dump();
  EXPECT_EQ(screen.cursorRow(), 2);
}

TEST(RequestRoutes, TheTagListIsChangedInTheViewAndOnThePage) {
  RequestStory story;
  auto s = story.start();
  const TerminalEmulator& screen = s->screen();
  const std::string mark = "\xe2\x88\x9a";  // 251, the check mark
  const auto markOf = [&](int item) { return screen.text(33, 8 + item, 1); };
  ASSERT_TRUE(pickNames(*s, "t", {0, 1, 2}, story.lines));

  // V: all three marked; Space takes the second one's mark, Enter keeps the others.
  s->send("v");
  ASSERT_TRUE(s->waitFor([&] { return markOf(0) == mark && markOf(2) == mark; }, "all marked"));
  s->send(keys::kDown);
  s->send(keys::kSpace);
  ASSERT_TRUE(s->waitFor([&] { return markOf(1) == " "; }, "the second unmarked"));
  s->send(keys::kEnter);
  ASSERT_TRUE(waitForPage(*s, 1, story.lines, 23));

  // T: the page's listed names marked, the one taken out not; unmark the first.
  s->send("t");
  ASSERT_TRUE(s->waitFor([&] { return markOf(0) == mark && markOf(1) == " " && markOf(2) == mark; },
                         "the listed names marked"));
  s->send(keys::kSpace);
  ASSERT_TRUE(s->waitFor([&] { return markOf(0) == " "; }, "the first unmarked"));
  s->send(keys::kEnter);
  ASSERT_TRUE(waitForPage(*s, 1, story.lines, 23));

  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 0);
  EXPECT_EQ(story.dir.read("ALLFILES.TAG"), "FILE0003.ZIP\r\n");
  EXPECT_TRUE(waitForRestoredTerminal(*s));
}

TEST(RequestRoutes, ALongFileNameIsTaggedWholeIntoTheTagFile) {
  ScratchDir dir;
  ListImage image;
  image.bbsName = "A BBS of today";
  image.text =
      "linux-6.1.tar.gz   134217728  12-11-22  The Linux kernel 6.1\r\n"
      "ONE.ZIP                 1000  01-01-95  A DOS file\r\n"
      "A.BCDEFGHIJKLMNOP          1  01-01-95  Once cut to a name of another file\r\n";
  dir.write("ALLFILES.EXE", image.bytes());
  dir.write("ALLFILES.INF", "");
  PtySession s(listerRun(dir.path().string(), {"ALLFILES.EXE"}));
  ASSERT_TRUE(passIntroduction(s));
  ASSERT_TRUE(s.waitForText("Once cut"));
  const TerminalEmulator& screen = s.screen();

  // The pick list 17 wide, as its longest name: the box on columns 30 to 51,
  // the names from column 33.
  s.send("t");
  ASSERT_TRUE(s.waitFor(
      [&] {
        return screen.text(33, 8, 17) == "linux-6.1.tar.gz " &&
               screen.text(33, 10, 17) == "A.BCDEFGHIJKLMNOP";
      },
      "the long names whole in the pick list"));
  EXPECT_EQ(screen.text(30, 7, 1), "\xe2\x94\x8c");  // the box's corners
  EXPECT_EQ(screen.text(51, 7, 1), "\xe2\x94\x90");
  s.send(keys::kSpace);
  s.send(keys::kDown);
  s.send(keys::kDown);
  s.send(keys::kSpace);
  ASSERT_TRUE(s.waitFor([&] { return screen.text(31, 10, 1) == "\xe2\x88\x9a"; }, "both marked"));
  s.send(keys::kEnter);
  ASSERT_TRUE(s.waitFor([&] { return trimRight(screen.rowText(7)).empty(); }, "the page back"));

  ASSERT_TRUE(answerExitWithYes(s));
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0) << s.dump();
  EXPECT_EQ(dir.read("ALLFILES.TAG"), "linux-6.1.tar.gz\r\nA.BCDEFGHIJKLMNOP\r\n");
  EXPECT_TRUE(waitForRestoredTerminal(s));
}

TEST(RequestRoutes, OutboundRouteWritesTheRequestAndFlowFiles) {
  RequestStory real;
  real.dir.write("VIVOVERA.CFG", vivoveraCfg(real.dir.path().string() + "/out/", "", "c"));
  real.dir.makeDir("out");
  real.dir.write("out/0119020F.REQ", "OLD.ZIP\r\n\x1a");
  auto s = real.start();
  const int bells = s->screen().bells();
  s->send("t");  // the tag key means nothing in the request mode
  ASSERT_TRUE(s->waitFor([&] { return s->screen().bells() > bells; }, "the bell for T"));
  ASSERT_TRUE(pickNames(*s, "R", {1, 3}, real.lines));
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 0) << s->dump();
  EXPECT_EQ(real.dir.read("out/0119020F.REQ"), "OLD.ZIP\r\nFILE0002.ZIP\r\nFILE0004.ZIP\r\n");
  EXPECT_TRUE(real.dir.exists("out/0119020F.CLO"));  // flavour c, named in upper case
  EXPECT_FALSE(real.dir.exists("out/0119020f.bsy"));
  EXPECT_FALSE(real.dir.exists("ALLFILES.TAG"));
  EXPECT_TRUE(waitForRestoredTerminal(*s));
  EXPECT_EQ(
      trimRight(s->screen().rowText(1)) + trimRight(s->screen().rowText(2)),
      "2 file requests for 2:281/527 added to " + real.dir.path().string() + "/out/0119020F.REQ")
      << s->dump();
}

TEST(RequestRoutes, NetmailRouteStoresOneMessagePerName) {
  RequestStory story;
  story.dir.write("VIVOVERA.CFG", vivoveraCfg("", story.dir.path().string() + "/net"));
  story.dir.makeDir("net");
  auto s = story.start();
  ASSERT_TRUE(pickNames(*s, "r", {0, 1, 2}, story.lines));
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 0);
  for (int n = 2; n <= 4; ++n) {
    const std::string msg = story.dir.read("net/" + std::to_string(n) + ".msg");
    ASSERT_GT(msg.size(), 190u) << n;
    EXPECT_EQ(msg.substr(72, 13), "FILE000" + std::to_string(n - 1) + ".ZIP" + '\0') << n;
  }
  EXPECT_FALSE(story.dir.exists("net/5.msg"));
  EXPECT_TRUE(waitForRestoredTerminal(*s));
}

TEST(RequestRoutes, ANetmailErrorStaysOnTheScreenAndEndsWithExitCodeOne) {
  RequestStory story;
  story.dir.write("VIVOVERA.CFG", vivoveraCfg("", story.dir.path().string() + "/missing"));
  auto s = story.start();
  ASSERT_TRUE(pickNames(*s, "r", {0}, story.lines));
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 1);
  EXPECT_EQ(s->errorOutput(), "");
  ASSERT_TRUE(waitForRestoredTerminal(*s));
  // The name kept in the .TAG file, said on the row before the error's own,
  // and the directory the message was to go to on the row after it.
  const std::string missing = story.dir.path().string() + "/missing";
  EXPECT_TRUE(lineBelowTheListAndThePromptBelowIt(
      s->screen(), "The netmail directory " + missing + " does not exist.", 21))
      << s->dump();
  EXPECT_EQ(trimRight(s->screen().rowText(23)), "Error while saving message...");
  EXPECT_EQ(trimRight(s->screen().rowText(22)),
            "1 name was not requested; the names are in ALLFILES.TAG.");
  EXPECT_EQ(story.dir.read("ALLFILES.TAG"), "FILE0001.ZIP\r\n");
  EXPECT_FALSE(fs::exists(story.dir.path() / "missing"));
}

TEST(RequestRoutes, AMissingOutboundIsRunTimeErrorThree) {
  RequestStory story;
  story.dir.write("VIVOVERA.CFG", vivoveraCfg(story.dir.path().string() + "/missing", ""));
  auto s = story.start();
  ASSERT_TRUE(pickNames(*s, "r", {0}, story.lines));
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 3);
  EXPECT_EQ(test_support::firstLine(s->errorOutput()),
            test_support::reportLine(3, dos::CheckSite::busyFlagTake));
  const std::string missing = story.dir.path().string() + "/missing";
  EXPECT_NE(s->errorOutput().find("\nquobrix: " + missing + "/0119020f.bsy: the directory " +
                                  missing + " does not exist\n"),
            std::string::npos)
      << s->errorOutput();
  EXPECT_FALSE(fs::exists(story.dir.path() / "missing"));
  EXPECT_TRUE(waitForRestoredTerminal(*s));
}

// Under a file-size limit the request file meets the write that fails as on a
// full disk: run-time error 101, the request file as it was, no busy flag
// left to block the mailer and the next run, no flow file.
TEST(RequestRoutes, PastAFileSizeLimitTheRequestFileIsPutBack) {
  RequestStory story;
  story.dir.write("VIVOVERA.CFG", vivoveraCfg(story.dir.path().string() + "/out", ""));
  story.dir.write("out/0119020F.REQ", "OLD.ZIP\r\n");
  SessionOptions o = listerRun(story.dir.path().string(), {"ALLFILES.EXE"});
  o.fileSizeLimit = 16;  // room for the old line and part of one name
  PtySession s(o);
  ASSERT_TRUE(passIntroduction(s));
  ASSERT_TRUE(waitForPage(s, 1, story.lines, 23));
  ASSERT_TRUE(pickNames(s, "r", {0, 1}, story.lines));
  ASSERT_TRUE(answerExitWithYes(s));
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.termSignal(), 0) << s.dump();
  EXPECT_EQ(s.exitCode(), 101) << s.dump();
  const std::string request = story.dir.path().string() + "/out/0119020F.REQ";
  // The limit keeps the .TAG file from taking the names too: they follow the
  // report on standard error.
  EXPECT_EQ(s.errorOutput(), "Runtime error 101 at 0008:0014.\nquobrix: " + request +
                                 ": could not be written (the disk may be full)\n"
                                 "FILE0001.ZIP\nFILE0002.ZIP\n");
  EXPECT_FALSE(story.dir.exists("ALLFILES.TAG"));
  EXPECT_EQ(story.dir.read("out/0119020F.REQ"), "OLD.ZIP\r\n");
  EXPECT_FALSE(story.dir.exists("out/0119020f.bsy"));
  EXPECT_FALSE(story.dir.exists("out/0119020F.CLO"));
  EXPECT_TRUE(waitForRestoredTerminal(s));
}

TEST(RequestRoutes, WithoutABbsLineTheNamesGoToTheTagFile) {
  RequestStory story;
  std::string cfg = vivoveraCfg(story.dir.path().string() + "/out", "");
  cfg = cfg.substr(0, cfg.find("ALLFILES.EXE"));
  story.dir.write("VIVOVERA.CFG", cfg);
  story.dir.makeDir("out");
  auto s = story.start();
  // R says so at once, in the red bar, until a key; then the pick list.
  s->send("r");
  ASSERT_TRUE(s->waitForText(" VIVOVERA.CFG has no line for ALLFILES.EXE. Press a key..."));
  ASSERT_TRUE(pickNames(*s, "x", {4}, story.lines));
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 1);
  ASSERT_TRUE(waitForRestoredTerminal(*s));
  EXPECT_TRUE(lineBelowTheListAndThePromptBelowIt(
      s->screen(), "VIVOVERA.CFG has no line for ALLFILES.EXE; the names are in ALLFILES.TAG."))
      << s->dump();
  EXPECT_EQ(story.dir.read("ALLFILES.TAG"), "FILE0005.ZIP\r\n");
  EXPECT_TRUE(fs::is_empty(story.dir.path() / "out"));
}

TEST(RequestRoutes, ABusyFlagMakesItWaitThenWrite) {
  RequestStory story;
  story.dir.write("VIVOVERA.CFG", vivoveraCfg(story.dir.path().string() + "/out", ""));
  story.dir.write("out/0119020F.BSY", "");  // another mailer's, in upper case
  auto s = story.start();
  ASSERT_TRUE(pickNames(*s, "r", {0}, story.lines));
  ASSERT_TRUE(answerExitWithYes(*s));
  // The line names the flag as it stands, in its case, and what it tells of
  // its holder.
  ASSERT_TRUE(s->waitFor(
      [&] {
        return rowsHold(s->screen(), "Another program holds " + story.dir.path().string() +
                                         "/out/0119020F.BSY (no process number in it, for ");
      },
      "the wait line"));
  EXPECT_FALSE(story.dir.exists("out/0119020F.REQ"));
  fs::remove(story.dir.path() / "out/0119020F.BSY");
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 0);
  EXPECT_EQ(story.dir.read("out/0119020F.REQ"), "FILE0001.ZIP\r\n");
  EXPECT_TRUE(story.dir.exists("out/0119020F.CLO"));
  EXPECT_FALSE(story.dir.exists("out/0119020f.bsy"));
  EXPECT_TRUE(waitForRestoredTerminal(*s));
}

TEST(RequestRoutes, EscOrCtrlCGivesUpTheWaitAndKeepsTheNamesInTheTagFile) {
  for (const char* key : {keys::kEsc, "\x03"}) {
    RequestStory story;
    story.dir.write("VIVOVERA.CFG", vivoveraCfg(story.dir.path().string() + "/out", ""));
    story.dir.write("out/0119020f.bsy", "");
    auto s = story.start();
    ASSERT_TRUE(pickNames(*s, "r", {0, 1}, story.lines));
    ASSERT_TRUE(answerExitWithYes(*s));
    ASSERT_TRUE(s->waitForText("Another program holds "));
    s->send(key);
    ASSERT_TRUE(s->waitForExit());
    EXPECT_EQ(s->exitCode(), 5) << int{key[0]};
    EXPECT_EQ(s->termSignal(), 0) << int{key[0]};
    EXPECT_TRUE(s->screen().screenContains(
        "Gave up waiting for 0119020f.bsy; the names are in ALLFILES.TAG."))
        << s->dump();
    EXPECT_EQ(story.dir.read("ALLFILES.TAG"), "FILE0001.ZIP\r\nFILE0002.ZIP\r\n");
    EXPECT_TRUE(story.dir.exists("out/0119020f.bsy"));  // not ours to remove
    EXPECT_FALSE(story.dir.exists("out/0119020F.REQ"));
    EXPECT_TRUE(waitForRestoredTerminal(*s));
  }
}

}  // namespace
}  // namespace e2e
