// The pty harness itself, checked against small shell commands: what the stories
// rely on (colours, glyphs, typing, standard error apart, exit status, the line
// settings left behind, the window size and environment) must be read correctly
// before a failure of the lister can be trusted.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/e2e/keys.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/scratch_dir.h"

namespace e2e {
namespace {

// Each test runs a short /bin/sh script in a PtySession and compares what the session reports with
// what the script is known to do. This helper sets only argv, so a test that needs another size,
// directory or variable changes the returned options before starting the session. A script either
// ends by itself, or prints a word to wait for and then stays alive while the test acts on it.
SessionOptions shell(const std::string& script) {
  SessionOptions o;
  o.argv = {"/bin/sh", "-c", script};
  return o;
}

TEST(PtyHarness, ReadsGlyphsColoursAndBlinkAsShown) {
  // The octal bytes 342 206 220 are the UTF-8 form of ←, one column wide, so F lands in column 7.
  // E sets only its foreground and blink and so keeps the blue background of D.
  PtySession s(
      shell("printf '\\033[38;2;255;255;255;48;2;0;0;170mAB\\033[0m"
            "\\033[37;40mC\\033[97;44mD\\033[33;5mE\\033[0m\\342\\206\\220F\\n'"));
  ASSERT_TRUE(s.waitForExit());
  ASSERT_TRUE(s.waitForText("ABCDE←F"));
  EXPECT_EQ(s.exitCode(), 0);

  struct Expect {
    int col;
    Rgb fg;
    Rgb bg;
    bool blink;
  };
  const Expect table[] = {
      {1, dosColour(15), dosColour(1), false},  // 24-bit
      {3, dosColour(7), dosColour(0), false},   // ANSI 37 on 40: light grey on black
      {4, dosColour(15), dosColour(1), false},  // bright white on ANSI blue
      {5, dosColour(6), dosColour(1), true},    // ANSI yellow is DOS brown, blinking
  };
  for (const Expect& e : table) {
    const ShownCell c = s.screen().cell(e.col, 1);
    EXPECT_EQ(describe(c.fg), describe(e.fg)) << "col " << e.col;
    EXPECT_EQ(describe(c.bg), describe(e.bg)) << "col " << e.col;
    EXPECT_EQ(c.blink, e.blink) << "col " << e.col;
  }
  const ShownCell plain = s.screen().cell(7, 1);
  EXPECT_TRUE(plain.fgDefault && plain.bgDefault);
  EXPECT_EQ(plain.text, "F");
  EXPECT_TRUE(s.screen().penIsDefault());
}

TEST(PtyHarness, KeepsStandardErrorApartAndReportsTheExitCode) {
  PtySession s(shell("echo shown; echo 'Runtime error 2 at 0001:0002.' >&2; exit 3"));
  ASSERT_TRUE(s.waitForExit());
  ASSERT_TRUE(s.waitForText("shown"));
  EXPECT_EQ(s.exitCode(), 3);
  EXPECT_EQ(s.errorOutput(), "Runtime error 2 at 0001:0002.\n");
  EXPECT_FALSE(s.screen().screenContains("Runtime"));
}

TEST(PtyHarness, TypedKeysArriveAsTheirBytes) {
  // READY comes after raw mode is set, so keys sent from then on are neither echoed nor held back
  // until a newline. dd stops after nine one-byte reads: three for Up, three for F1 and the first
  // three of the mouse click.
  PtySession s(
      shell("stty raw -echo; echo READY; dd bs=1 count=9 2>/dev/null | od -An -tx1; stty sane"));
  ASSERT_TRUE(s.waitForText("READY"));
  s.send(keys::kUp);
  s.send(keys::kF1);
  s.send(keys::mouseClick(3, 7).substr(0, 3));
  ASSERT_TRUE(s.waitForText("1b 5b 41 1b 4f 50 1b 5b 3c"));
  ASSERT_TRUE(s.waitForExit());
}

TEST(PtyHarness, CountsTypedBytesTheChildHasNotRead) {
  // exec puts sleep in the shell's place, and sleep never reads its input, so the typed bytes stay
  // queued.
  PtySession s(shell("stty raw -echo; echo READY; exec sleep 30"));
  ASSERT_TRUE(s.waitForText("READY"));
  s.send("abc");
  ASSERT_TRUE(s.waitFor([&] { return s.unreadInput() == 3; }, "three unread bytes"));
}

TEST(PtyHarness, SeesWhetherTheLineSettingsWereGivenBack) {
  // A child that leaves raw mode on must be reported, or the check below would also pass for a
  // test that always says yes.
  PtySession left(shell("stty raw -echo"));
  ASSERT_TRUE(left.waitForExit());
  EXPECT_FALSE(left.cookedModeRestored()) << left.termiosReport();

  PtySession restored(shell("saved=$(stty -g); stty raw -echo; stty \"$saved\""));
  ASSERT_TRUE(restored.waitForExit());
  EXPECT_TRUE(restored.cookedModeRestored()) << restored.termiosReport();
}

TEST(PtyHarness, GivesTheChildItsSizeEnvironmentAndDirectory) {
  ScratchDir dir;
  SessionOptions o = shell("stty size; echo \"[$TERM][$COLORTERM]\"; pwd");
  o.rows = 30;
  o.cols = 100;
  o.colorTerm = "";
  o.workDir = dir.path().string();
  PtySession s(o);
  ASSERT_TRUE(s.waitForExit());
  ASSERT_TRUE(s.waitForText(dir.path().string()));
  EXPECT_EQ(s.screen().rows(), 30);
  // stty prints rows before columns.
  EXPECT_NE(s.screen().findRow("30 100"), 0) << s.dump();
  EXPECT_NE(s.screen().findRow("[xterm-256color][]"), 0) << s.dump();
}

TEST(PtyHarness, SeesCursorTitleBellAndSignals) {
  // The first \007 ends the title sequence and only the second rings, hence one bell.
  PtySession s(shell("printf '\\033[?25l\\033]0;HELLO\\007\\007ok\\n'; exec sleep 30"));
  ASSERT_TRUE(s.waitForText("ok"));
  EXPECT_FALSE(s.screen().cursorVisible());
  ASSERT_FALSE(s.screen().titles().empty());
  for (const std::string& title : s.screen().titles()) EXPECT_EQ(title, "HELLO");
  EXPECT_EQ(s.screen().bells(), 1);
  s.signal(SIGTERM);
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.termSignal(), SIGTERM);
}

TEST(PtyHarness, AWaitThatNeverHoldsFailsWithTheScreen) {
  PtySession s(shell("echo visible; exec sleep 30"));
  ASSERT_TRUE(s.waitForText("visible"));
  const testing::AssertionResult r = s.waitFor([] { return false; }, "nothing", 200);
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find(" 1|visible"), std::string::npos) << r.message();
}

TEST(PtyHarness, Utf8CheckFindsStrayBytes) {
  EXPECT_TRUE(isValidUtf8("plain ←[2J ═╛"));
  // 0x9b is a continuation byte and cannot start a character. The literal is split because the hex
  // escape would otherwise take in the digits 31.
  EXPECT_FALSE(
      isValidUtf8("\x9b"
                  "31m"));
  // 0xe2 announces three bytes, but only two are there.
  EXPECT_FALSE(isValidUtf8("\xe2\x86"));
}

}  // namespace
}  // namespace e2e
