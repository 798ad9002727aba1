// Lists come from strangers: their bytes show as glyphs and never drive the user's
// terminal; a broken file ends with the run-time error report on standard error; and
// every way out, signals included, gives the terminal back.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/e2e/expected_glyphs.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/lister_story.h"
#include "tests/support/run_time_report.h"

namespace e2e {
namespace {

TEST(HostileList, ControlBytesShowAsGlyphsAndLeaveTheTerminalAlone) {
  ScratchDir dir;
  ListImage image;
  // Octal escapes: \033 ESC, \007 BEL, \010 BS, \016 SO, \017 SI, \233 the 8-bit CSI.
  image.bbsName = "Evil\033]2;PWNED\007BBS";
  image.sysopName = "Sys\033[31mOp";
  image.infoLines[0] = "Info\033]0;PWNED\007line";
  image.text =
      "EVIL\033]0;PWNED\007END\r\n"
      "TRAP1\033[2JTRAP2\r\n"
      "C1\23331mRED\016SO\017SI\r\n"
      "TAB\tBS\010CR\rLF\nEND\r\n"
      "RIS\033cEND\033[?1049h\033[6n\r\n";
  dir.write("ALLFILES.EXE", image.bytes());
  dir.write(
      "ALLFILES.INF",
      infBytes({{1, "AREA\033]0;PWNED\007X", static_cast<std::int32_t>(image.offsetOfLine(1))}}));

  PtySession s(listerRun(dir.path().string(), {"ALLFILES.EXE"}));
  ASSERT_TRUE(passIntroduction(s));
  // The area name in the overview.
  ASSERT_TRUE(s.waitForText("  1 AREA←]0;PWNED•X"));
  s.send(keys::kEsc);
  const std::vector<std::string> rows = {
      "EVIL←]0;PWNED•END", "TRAP1←[2JTRAP2",       "C1¢31mRED♫SO☼SI",
      "TAB○BS◘CR♪LF◙END",  "RIS←cEND←[?1049h←[6n",
  };
  ASSERT_TRUE(s.waitFor(
      [&] {
        for (std::size_t i = 0; i < rows.size(); ++i) {
          if (trimRight(s.screen().rowText(static_cast<int>(i) + 2)) != rows[i]) return false;
        }
        return s.screen().text(1, 25, 9) == "  File : ";
      },
      "the hostile lines shown as glyphs"));
  EXPECT_EQ(s.screen().rowText(1), centredRow("An allfileslisting from Evil←]2;PWNED•BBS"));

  // The header's other texts in the information window.
  s.send("i");
  ASSERT_TRUE(s.waitFor(
      [&] {
        return trimRight(s.screen().text(9, 9, 60)) == "Sysopname    : Sys←[31mOp" &&
               s.screen().findCol(12, "Info←]0;PWNED•line") != 0;
      },
      "the information window"));
  s.send(keys::kSpace);
  ASSERT_TRUE(s.waitFor([&] { return trimRight(s.screen().rowText(9)) == ""; },
                        "the information window closed"));

  for (const std::string& title : s.screen().titles()) {
    EXPECT_EQ(title.find("PWNED"), std::string::npos) << "the list set the window title";
  }
  EXPECT_EQ(s.screen().bells(), 0) << "a BEL byte of the list reached the terminal";
  EXPECT_FALSE(s.screen().altScreen());
  const std::string& raw = s.rawOutput();
  EXPECT_TRUE(isValidUtf8(raw)) << "a stray byte (such as a raw 0x9B) was sent";
  for (const char* leak : {"\x1b]0;PWNED", "\x1b]2;PWNED", "TRAP1\x1b", "RIS\x1b", "\x1b[6n"}) {
    EXPECT_EQ(raw.find(leak), std::string::npos) << testing::PrintToString(std::string(leak));
  }

  s.send(keys::kEsc);
  ASSERT_TRUE(s.waitForText("Do you really want to exit? (Y/N)"));
  s.send("Y");
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0);
  ASSERT_TRUE(waitForRestoredTerminal(s));
}

TEST(HostileList, EveryByteShowsAsItsCodePageGlyph) {
  // Bytes 0 to 255 in order, 64 to a line: LF (10) comes before CR (13), so no
  // byte pair ends a line early, and a NUL does not end one either.
  ScratchDir dir;
  ListImage image;
  image.bbsName = "Glyph BBS";
  for (int first = 0; first < 256; first += 64) {
    for (int b = first; b < first + 64; ++b) image.text += static_cast<char>(b);
    image.text += "\r\n";
  }
  dir.write("ALLFILES.EXE", image.bytes());
  dir.write("ALLFILES.INF", "");
  PtySession s(listerRun(dir.path().string(), {"ALLFILES.EXE"}, 25, 80, /*colorTerm=*/""));
  ASSERT_TRUE(passIntroduction(s));
  ASSERT_TRUE(s.waitFor([&] { return s.screen().text(1, 25, 9) == "  File : "; }, "the page"));
  for (int b = 0; b < 256; ++b) {
    const int col = b % 64 + 1;
    const int row = b / 64 + 2;
    const std::string shown = s.screen().cell(col, row).text;
    if (b == 255 && shown == " ") continue;
    EXPECT_EQ(shown, kExpectedGlyphs[static_cast<std::size_t>(b)]) << "byte " << b;
  }
  for (int row = 2; row <= 5; ++row) EXPECT_EQ(trimRight(s.screen().text(65, row, 16)), "");
  EXPECT_EQ(s.screen().bells(), 0);
  EXPECT_TRUE(isValidUtf8(s.rawOutput()));
}

struct BrokenFile {
  const char* name;
  int code;
  std::string bytes;   // empty: no file at all, "/": a directory of that name
  std::string reason;  // of the line in plain words after the report
  dos::CheckSite site;
};

void PrintTo(const BrokenFile& file, std::ostream* os) { *os << file.name; }

class RunTimeError : public testing::TestWithParam<BrokenFile> {};

TEST_P(RunTimeError, IsReportedOnStandardErrorWithItsCodeAndInPlainWords) {
  ScratchDir dir;
  if (GetParam().bytes == "/") {
    dir.makeDir("BROKEN.EXE");
  } else if (!GetParam().bytes.empty()) {
    dir.write("BROKEN.EXE", GetParam().bytes);
  }
  dir.write("BROKEN.INF", "");
  PtySession s(listerRun(dir.path().string(), {"BROKEN.EXE"}));
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), GetParam().code) << s.dump();
  EXPECT_EQ(s.errorOutput(), test_support::reportLine(GetParam().code, GetParam().site) +
                                 "\nquobrix: BROKEN.EXE: " + GetParam().reason + "\n")
      << s.dump();
  ASSERT_TRUE(waitForRestoredTerminal(s));
  EXPECT_EQ(s.screen().findRow("Runtime error"), 0) << "the report belongs on standard error";
}

std::string headerCutShort() {
  ListImage image;
  image.bbsName = std::string(30, 'B');
  return image.bytes().substr(0, image.imageSize + 6);  // 5 of the name's 30 bytes
}

INSTANTIATE_TEST_SUITE_P(
    Files, RunTimeError,
    testing::Values(BrokenFile{"HeaderCutShort", 100, headerCutShort(),
                               "the list ends inside its header", dos::CheckSite::listHeaderText},
                    BrokenFile{"ShorterThanTheDosHeader", 100, std::string("MZ\x10\x00\x01", 5),
                               "the file ends inside its DOS header",
                               dos::CheckSite::listDosHeader},
                    BrokenFile{"Missing", 2, "", "no such file", dos::CheckSite::listOpen}),
    [](const testing::TestParamInfo<BrokenFile>& p) { return p.param.name; });

// A directory is a shelf: one without a list is said in one line, exit code 1,
// and the terminal is given back.
TEST(RunTimeError, ADirectoryWithoutAListIsNoShelfAndNoRunTimeError) {
  ScratchDir dir;
  dir.makeDir("BROKEN.EXE");
  dir.write("BROKEN.EXE/BROKEN.INF", "");
  PtySession s(listerRun(dir.path().string(), {"BROKEN.EXE"}));
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 1) << s.dump();
  EXPECT_EQ(s.errorOutput(),
            "quobrix: BROKEN.EXE: no list found (no list executable, *.TXT, *.LST, FILES.BBS or "
            "archive with a list)\n")
      << s.dump();
  ASSERT_TRUE(waitForRestoredTerminal(s));
}

// A name given on the command line (or carried by an archive) reaches the
// terminal through the run-time error's line; its escape sequences show as
// text and neither set the window's title nor its colours.
TEST(RunTimeError, ControlBytesOfANameAreShownEscaped) {
  ScratchDir dir;
  SessionOptions o = listerRun(dir.path().string(), {"\x1b]0;PWN\a\x1b[31mX.EXE"});
  o.stderrToTerminal = true;
  PtySession s(o);
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 2);
  const std::string line = "quobrix: \\e]0;PWN\\x07\\e[31mX.EXE: no such file";
  const int row = s.screen().findRow(line);
  ASSERT_NE(row, 0) << s.dump();
  EXPECT_TRUE(s.screen().cell(1, row).fgDefault) << "the name set a colour";
  for (const std::string& title : s.screen().titles())
    EXPECT_EQ(title.find("PWN"), std::string::npos) << "the name set the window title";
  EXPECT_EQ(s.screen().bells(), 0);
  EXPECT_EQ(s.rawOutput().find("\x1b]0;PWN"), std::string::npos);
}

class Signal : public ListerStory, public testing::WithParamInterface<int> {};

TEST_P(Signal, WhileTheListIsShownGivesTheTerminalBack) {
  auto s = startLister();
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
  s->signal(GetParam());
  ASSERT_TRUE(s->waitForExit());
  EXPECT_TRUE(s->termSignal() == GetParam() || s->exitCode() > 0) << s->dump();
  ASSERT_TRUE(waitForRestoredTerminal(*s));
}

INSTANTIATE_TEST_SUITE_P(Signals, Signal, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& p) {
                           return p.param == SIGTERM  ? "Term"
                                  : p.param == SIGHUP ? "Hangup"
                                                      : "Interrupt";
                         });

}  // namespace
}  // namespace e2e
