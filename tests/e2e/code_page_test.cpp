// A list written in code page 866, viewed with --codepage 866 in a real
// terminal: its lines, the BBS's name and the area names show in Cyrillic, box
// drawing still draws boxes, the program's own texts stay as they are, and a
// lower-case Cyrillic text typed in UTF-8 finds its upper-case line and marks it.
// The information window shows the BBS's name in Cyrillic inside its frame.
// A plain-text list and a list in a ZIP take the code page as well.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/lister_story.h"
#include "tests/support/run_time_report.h"
#include "tests/support/shell_run.h"

namespace e2e {
namespace {

// The listing in code page 866 bytes.
const std::string kListing =
    "AREA 1 \x8f\xe0\xae\xa3\xe0\xa0\xac\xac\xeb\r\n"  // AREA 1 Программы
    "\xc9\xcd\xcd\xcd\xbb\r\n"                         // ╔═══╗
    "FAR.ZIP    \x94\x80\x89\x8b\x8e\x82\x9b\x89 \x8c\x85\x8d\x85\x84\x86\x85\x90\r\n"  // ФАЙЛОВЫЙ
                                                                                        // МЕНЕДЖЕР
    "UTIL.ZIP   plain line\r\n";

TEST(CodePage, ACyrillicListShowsAndIsSearchedInItsCodePage) {
  ScratchDir dir;
  dir.write("listing.txt", kListing);
  ASSERT_TRUE(runMklist(dir, {"--bbs", "\x8c\xae\xa9 BBS", "--area-marker", "AREA ", "--out",
                              dir.file("ALLFILES.EXE"), dir.file("listing.txt")}));
  // The option wins over the variable.
  SessionOptions run = listerRun(dir.path().string(), {"--codepage", "866", "ALLFILES.EXE"});
  run.env.emplace_back("QUOBRIX_CODEPAGE", "850");
  PtySession s(run);
  const TerminalEmulator& screen = s.screen();
  ASSERT_TRUE(passIntroduction(s));

  // The overview offered at the start: the area's name from the list.
  ASSERT_TRUE(s.waitForText("Программы")) << s.dump();
  s.send(keys::kEsc);
  ASSERT_TRUE(s.waitFor(
      [&] {
        return trimRight(screen.rowText(4)) == "ФАЙЛОВЫЙ МЕНЕДЖЕР" ||
               screen.findRow("FAR.ZIP    ФАЙЛОВЫЙ МЕНЕДЖЕР") != 0;
      },
      "the Cyrillic line"))
      << s.dump();
  EXPECT_EQ(trimRight(screen.rowText(2)), "AREA 1 Программы");
  EXPECT_EQ(trimRight(screen.rowText(3)), "╔═══╗");
  EXPECT_EQ(trimRight(screen.rowText(4)), "FAR.ZIP    ФАЙЛОВЫЙ МЕНЕДЖЕР");
  EXPECT_EQ(screen.rowText(1), centredRow("An allfileslisting from Мой BBS"));

  // Typed in lower case and UTF-8; echoed in Cyrillic; found and marked.
  s.send("s");
  ASSERT_TRUE(s.waitFor([&] { return screen.cursorVisible() && screen.cursorRow() == 2; },
                        "the search prompt"));
  s.send("менеджер");
  ASSERT_TRUE(s.waitFor([&] { return screen.text(22, 2, 8) == "менеджер"; }, "the echo"))
      << s.dump();
  s.send(keys::kEnter);
  ASSERT_TRUE(
      s.waitFor([&] { return trimRight(screen.rowText(2)) == "FAR.ZIP    ФАЙЛОВЫЙ МЕНЕДЖЕР"; },
                "the hit on the first list row"))
      << s.dump();
  EXPECT_TRUE(screen.cell(21, 2).blink) << "the mark starts at the hit";
  EXPECT_FALSE(screen.cell(20, 2).blink);

  // The BBS information window: the header's texts in the code page, the
  // frame in the program's own.
  s.send("i");
  ASSERT_TRUE(s.waitForText("BBSname      : Мой BBS")) << s.dump();
  EXPECT_TRUE(screen.screenContains("┌")) << s.dump();
  s.send(keys::kEsc);

  s.send(keys::kEsc);
  s.send("y");
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0);
}

TEST(CodePage, TheVariableAloneChoosesIt) {
  ScratchDir dir;
  dir.write("listing.txt", kListing);
  ASSERT_TRUE(
      runMklist(dir, {"--no-inf", "--out", dir.file("ALLFILES.EXE"), dir.file("listing.txt")}));
  dir.write("ALLFILES.INF", "");
  for (const auto& [value, line] :
       {std::pair<std::string, std::string>{"866", "FAR.ZIP    ФАЙЛОВЫЙ МЕНЕДЖЕР"},
        std::pair<std::string, std::string>{"", "FAR.ZIP    öÇëïÄé¢ë îàìàäåàÉ"}}) {
    SCOPED_TRACE(value);
    SessionOptions run = listerRun(dir.path().string(), {"ALLFILES.EXE"});
    run.env.emplace_back("QUOBRIX_CODEPAGE", value);
    PtySession s(run);
    ASSERT_TRUE(passIntroduction(s));
    ASSERT_TRUE(s.waitForText(line)) << s.dump();
    s.send(keys::kEsc);
    s.send("y");
    ASSERT_TRUE(s.waitForExit());
  }
}

// The same listing as a plain-text list: shown in Cyrillic from its first
// byte; its export refused with --utf8 as without it; in a ZIP, exported in
// UTF-8 beside the archive by the code page of the variable.
TEST(CodePage, PlainTextListsAndArchivesTakeItToo) {
  ScratchDir dir;
  dir.write("ALLFILES.TXT", kListing);
  {
    PtySession s(listerRun(dir.path().string(), {"--codepage", "866", "ALLFILES.TXT"}));
    const TerminalEmulator& screen = s.screen();
    ASSERT_TRUE(s.waitForText("FAR.ZIP    ФАЙЛОВЫЙ МЕНЕДЖЕР")) << s.dump();
    EXPECT_EQ(trimRight(screen.rowText(2)), "AREA 1 Программы");
    EXPECT_EQ(trimRight(screen.rowText(3)), "╔═══╗");
    EXPECT_EQ(screen.rowText(1), centredRow("ALLFILES.TXT"));
    s.send(keys::kEsc);
    s.send("y");
    ASSERT_TRUE(s.waitForExit());
    EXPECT_EQ(s.exitCode(), 0) << s.dump();
  }
  {
    PtySession s(
        listerRun(dir.path().string(), {"--codepage", "866", "ALLFILES.TXT", "/x", "--utf8"}));
    ASSERT_TRUE(s.waitForExit());
    EXPECT_EQ(s.exitCode(), 2) << s.dump();
    EXPECT_EQ(s.errorOutput(),
              "quobrix: ALLFILES.TXT: is the list itself, which the export would empty; --output "
              "FILE exports elsewhere\n");
    EXPECT_EQ(dir.read("ALLFILES.TXT"), kListing);
  }
  const test_support::ShellRun zip =
      test_support::runShell("cd '" + dir.path().string() + "' && zip -q LISTS.ZIP ALLFILES.TXT");
  ASSERT_EQ(zip.status, 0) << zip.output;
  SessionOptions run = listerRun(dir.path().string(), {"LISTS.ZIP", "/x", "--utf8"});
  run.env.emplace_back("QUOBRIX_CODEPAGE", "866");
  PtySession s(run);
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0) << s.dump();
  EXPECT_EQ(
      dir.read("LISTS.TXT"),
      "AREA 1 Программы\r\n╔═══╗\r\nFAR.ZIP    ФАЙЛОВЫЙ МЕНЕДЖЕР\r\nUTIL.ZIP   plain line\r\n");
}

}  // namespace
}  // namespace e2e
