// Tagging and requesting through the key loop: T or R by the mode (either
// case, the other key beeps), V, the page redrawn after both, the names taken
// from the rows as shown (the end view included), and the exit with Y handing
// the list on: the tag file, a stop that leaves its line on the screen with its
// exit code, and a route's run-time error through the program's report.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "driven_lister.h"
#include "lister/program.h"
#include "tests/support/run_time_report.h"

namespace {

using lister_test::charKey;
using lister_test::DrivenLister;
using lister_test::kEnter;
using lister_test::kEsc;
using lister_test::key;
using lister_test::ListSpec;

const console::Key kSpace = key(console::scan::space, ' ');
const console::Key kDown = key(console::scan::down);
const console::Key kEnd = key(console::scan::end);

// 40 lines: a file line every other line, FILE01.ZIP to FILE20.ZIP.
ListSpec fileList() {
  ListSpec spec;
  for (int i = 1; i <= 20; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    spec.text += "FILE" + n + ".ZIP  " + std::to_string(i * 1000) + "  File number " + n + "\r\n";
    spec.text += "                   more about file " + n + "\r\n";
  }
  return spec;
}

TEST(Tagging, TheKeyOfTheModeOpensThePickListAndTheOtherOneBeeps) {
  const struct {
    const char* what;
    bool requestMode;
    char pressed;
    bool opens;
  } cases[] = {
      {"T in the tag mode", false, 'T', true},     {"t in the tag mode", false, 't', true},
      {"R in the tag mode", false, 'R', false},    {"r in the request mode", true, 'r', true},
      {"R in the request mode", true, 'R', true},  {"T in the request mode", true, 'T', false},
      {"t in the request mode", true, 't', false},
  };
  for (const auto& c : cases) {
    DrivenLister t(fileList(), 25, {.config = lister_test::routesConfig(false, c.requestMode)});
    const console::Screen page = t.console.screen();
    const int bells = t.console.bells();
    bool opened = false;
    t.whenWaiting(
        [&](console::TestConsole& con) {
          opened = con.screen().rowText(8).find("FILE01.ZIP") != std::string::npos;
        },
        kEsc);
    t.press({charKey(c.pressed)});
    EXPECT_EQ(opened, c.opens) << c.what;
    EXPECT_EQ(t.waited(), c.opens) << c.what;
    EXPECT_EQ(t.console.bells() - bells, c.opens ? 0 : 1) << c.what;
    EXPECT_EQ(t.console.screen(), page) << c.what << ": the page drawn again";
    EXPECT_TRUE(t.lister->tagList().empty()) << c.what;
  }
}

// A request that cannot be addressed is said when R is pressed, before the
// names are picked (not only at the exit): the exit's text in the red bar,
// until a key; then the pick list as usual, and the names go to the .TAG file.
TEST(Tagging, RWithARefusedOrMissingBbsLineShowsWhyThenOpensThePickList) {
  const struct {
    const char* what;
    const char* bbsLine;  // line 7 of VIVOVERA.CFG, none when empty
    const char* row23;  // the bar, broken after a blank where a row is too short
    const char* row24;
  } cases[] = {
      {.what = "a refused line",
       .bbsLine = "ALLFILES.EXE 2:281/527 X",
       .row23 = " VIVOVERA.CFG line 7: the flavour X is not one of N, F, C, I, D, H. Press a ",
       .row24 = "key..."},
      {.what = "no line",
       .bbsLine = "",
       .row23 = nullptr,
       .row24 = " VIVOVERA.CFG has no line for ALLFILES.EXE. Press a key..."},
  };
  for (const auto& c : cases) {
    DrivenLister t(fileList(), 25,
                   {.config = std::string("\r\nNetmail /net\r\n2\r\n280\r\n1\r\n0\r\n") +
                              c.bbsLine + "\r\n"});
    const console::Screen page = t.console.screen();
    const int bells = t.console.bells();
    std::string row23;
    std::string row24;
    std::string barAttrs;
    int waits = 0;
    t.console.onScriptEnd = [&](console::TestConsole& con) {
      if (++waits == 1) {
        row23 = con.screen().rowText(23);
        row24 = con.screen().rowText(24);
        barAttrs = con.attrRow(24);
        con.pushKey(charKey('x'));  // the key that ends the bar, used up
      } else if (waits == 2) {
        con.pushKeys({kSpace, kEnter});  // the pick list
      }
    };
    t.press({charKey('R')});
    ASSERT_EQ(waits, 2) << c.what;
    const auto padded = [](std::string text) {
      text.resize(80, ' ');
      return text;
    };
    if (c.row23 != nullptr) {
      EXPECT_EQ(row23, padded(c.row23)) << c.what;
    }
    EXPECT_EQ(row24, padded(c.row24)) << c.what;
    EXPECT_EQ(row23 == page.rowText(23), c.row23 == nullptr) << c.what;
    std::string whiteOnRed;
    for (int col = 1; col <= 80; ++col) whiteOnRed += "4F";
    EXPECT_EQ(barAttrs, whiteOnRed) << c.what;
    EXPECT_EQ(t.console.bells() - bells, 1) << c.what;
    // Then the pick list took Space and Enter as usual.
    EXPECT_EQ(t.lister->tagList().names(), std::vector<std::string>{"FILE01.ZIP"}) << c.what;
    EXPECT_EQ(t.console.screen(), page) << c.what;
    // Once told, R opens the pick list at once.
    t.console.onScriptEnd = {};
    t.press({charKey('R'), kSpace, kEnter});
    EXPECT_TRUE(t.lister->tagList().empty()) << c.what;
    EXPECT_EQ(t.console.bells() - bells, 1) << c.what;
  }
}

TEST(Tagging, MarkedNamesAreAddedAndVShowsThem) {
  DrivenLister t(fileList(), 25);
  const console::Screen page = t.console.screen();
  // The page shows FILE01 to FILE12 (23 rows): mark the first and the third.
  t.press({charKey('T'), kSpace, kDown, kDown, kSpace, kEnter});
  EXPECT_EQ(t.lister->tagList().names(), (std::vector<std::string>{"FILE01.ZIP", "FILE03.ZIP"}));
  EXPECT_EQ(t.console.screen(), page);

  std::string viewRows;
  t.whenWaiting(
      [&](console::TestConsole& con) {
        viewRows = con.screen().rowText(8) + "|" + con.screen().rowText(9);
      },
      kEnter);
  t.press({charKey('v')});
  ASSERT_TRUE(t.waited());
  // Both shown marked, in the box with the mark column from column 32.
  EXPECT_EQ(viewRows.substr(31, 17) + viewRows.substr(81 + 31, 17),
            "\xb3\xfb\x10"
            "FILE01.ZIP  \x11\xb3\xb3\xfb FILE03.ZIP   \xb3");
  EXPECT_EQ(t.console.screen(), page);
  EXPECT_EQ(t.lister->tagList().size(), 2u);
}

TEST(Tagging, VWithAnEmptyListOnlyRedraws) {
  DrivenLister t(fileList(), 25);
  const console::Screen page = t.console.screen();
  const int presents = t.console.presents();
  t.press({charKey('V')});
  EXPECT_EQ(t.console.screen(), page);
  EXPECT_EQ(t.console.bells(), 0);
  EXPECT_EQ(t.console.presents(), presents + 1);  // the one wait for the V itself
}

TEST(Tagging, TheLineBelowTheLastListRowIsNotOffered) {
  // On a page as the start leaves it (lines 1 to 23 on 25 rows), line 24 is
  // the look-ahead line: read, but not on the screen, so not the user's pick.
  ListSpec spec;
  for (int i = 1; i <= 22; ++i) spec.text += "   description line " + std::to_string(i) + "\r\n";
  spec.text += "SHOWN.ZIP  on the last list row\r\nHIDDEN.ZIP  the look-ahead line\r\n";
  spec.text += "   and one more line\r\n";
  DrivenLister t(spec, 25);
  ASSERT_EQ(lister_test::rowOf(t.console, 24).substr(0, 9), "SHOWN.ZIP");
  std::string offered;
  t.whenWaiting([&](console::TestConsole& con) { offered = con.dump(); }, kEsc);
  t.press({charKey('T')});
  ASSERT_TRUE(t.waited());
  EXPECT_NE(offered.find("SHOWN.ZIP "), std::string::npos) << offered;
  EXPECT_EQ(offered.find("HIDDEN.ZIP"), std::string::npos) << offered;
}

TEST(Tagging, TheNamesOfTheEndViewAreTheRowsShown) {
  // End shows the list's last line on the last list row (the end view); that
  // line is the page's look-ahead line, and it is offered since it is shown.
  ListSpec spec = fileList();
  spec.text += "                   the end\r\nLAST.ZIP  the last file\r\n";
  DrivenLister t(spec, 25);
  t.press({kEnd});
  ASSERT_EQ(lister_test::rowOf(t.console, 24).substr(0, 8), "LAST.ZIP");
  std::string offered;
  t.whenWaiting([&](console::TestConsole& con) { offered = con.dump(); }, kEsc);
  t.press({charKey('T')});
  EXPECT_NE(offered.find("LAST.ZIP "), std::string::npos) << offered;
  // The page's first buffer holds FILE10.ZIP, moved off the screen by the end view.
  EXPECT_EQ(offered.find("FILE10.ZIP "), std::string::npos) << offered;
  EXPECT_NE(offered.find("FILE11.ZIP "), std::string::npos) << offered;
}

TEST(Tagging, APlainTextListOfLfOrCrLfLinesOffersEveryLinesName) {
  // A FILES.BBS made on Linux ends its lines with LF: each is a line of its
  // own, on the page, in the line numbers and in T's names, as with CR LF.
  const struct {
    const char* what;
    const char* odd;   // the line end of the odd lines
    const char* even;  // and of the even ones
  } cases[] = {
      {.what = "LF lines", .odd = "\n", .even = "\n"},
      {.what = "CR LF lines", .odd = "\r\n", .even = "\r\n"},
      {.what = "mixed lines", .odd = "\n", .even = "\r\n"},
  };
  for (const auto& c : cases) {
    ListSpec spec;
    for (int i = 1; i <= 30; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      spec.text += "FILE" + n + ".ZIP  " + std::to_string(i * 1000) + "  File number " + n +
                   (i % 2 == 1 ? c.odd : c.even);
    }
    DrivenLister t(spec, 25, {.plainText = true});
    for (int row = 2; row <= 24; ++row) {
      const std::string n = (row - 1 < 10 ? "0" : "") + std::to_string(row - 1);
      EXPECT_EQ(lister_test::rowOf(t.console, row),
                "FILE" + n + ".ZIP  " + std::to_string((row - 1) * 1000) + "  File number " + n)
          << c.what << ", row " << row;
    }
    EXPECT_EQ(lister_test::statusOf(t.console, 25), 23) << c.what;
    std::string offered;
    t.whenWaiting(
        [&](console::TestConsole& con) {
          for (int row = 8; row <= 30; ++row) offered += con.screen().rowText(row) + "\n";
        },
        kEsc);
    t.press({charKey('T')});
    ASSERT_TRUE(t.waited()) << c.what;
    for (int i = 1; i <= 23; ++i) {
      const std::string name = "FILE" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".ZIP";
      EXPECT_NE(offered.find(name), std::string::npos) << c.what << ": " << name << "\n" << offered;
    }
    EXPECT_EQ(offered.find("FILE24.ZIP"), std::string::npos) << c.what << ": the look-ahead line";
  }
}

TEST(Tagging, TheNamesAreTheListsBytesNotTheSearchMark) {
  // A search hit marks its match in upper case on the screen; the name offered
  // is the one the list holds.
  ListSpec spec;
  spec.text = "readme.txt  the notes\r\nfiles05.zip  lower-case name\r\nmore.zip x\r\n";
  DrivenLister t(spec, 25);
  t.searchFor(charKey('S'), "files05");
  ASSERT_EQ(lister_test::rowOf(t.console, 2).substr(0, 11), "FILES05.zip");
  t.press({charKey('T'), kSpace, kEnter});
  EXPECT_EQ(t.lister->tagList().names(), std::vector<std::string>{"files05.zip"});
}

// The whole program on ALLFILES.EXE with the keys `keys` (the introduction's
// key first), the configuration file `cfg` (none when empty); `prepare` (when
// given) runs in the scratch directory first.
struct ProgramRun {
  ProgramRun(const std::string& cfg, std::initializer_list<console::Key> keys,
             const std::function<void()>& prepare = {}) {
    lister_test::writeFile("ALLFILES.EXE", lister_test::buildListExe(fileList()));
    lister_test::writeFile("ALLFILES.INF", "");
    if (!cfg.empty()) lister_test::writeFile("VIVOVERA.CFG", cfg);
    if (prepare) prepare();
    console.pushKeys(keys);
    code = lister::RunProgram(console, {.listPath = "ALLFILES.EXE"}, report);
  }
  lister_test::ScratchDir dir;
  console::TestConsole console;
  std::string report;
  int code = -1;
};

std::string trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

const console::Key kY = charKey('y');

TEST(TaggingExit, YWritesTheTagFileAndSaysSoOnTheClearedScreen) {
  ProgramRun run("", {kSpace, charKey('t'), kSpace, kEnter, kEsc, kY});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.report, "");
  EXPECT_EQ(lister_test::readFile("ALLFILES.TAG"), "FILE01.ZIP\r\n");
  EXPECT_EQ(trimmed(run.console.screen().rowText(1)), "1 name written to ALLFILES.TAG");
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(trimmed(run.console.screen().rowText(row)), "");
  EXPECT_EQ(run.console.cursor(), (console::Cursor{1, 2, true}));
}

TEST(TaggingExit, NWritesNothing) {
  ProgramRun run("", {kSpace, charKey('t'), kSpace, kEnter, kEsc, charKey('n'), kEsc, kY});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(lister_test::readFile("ALLFILES.TAG"), "FILE01.ZIP\r\n");  // once, at the end
}

TEST(TaggingExit, ANetmailErrorStaysOnTheScreenWithExitCodeOne) {
  // Netmail into a directory that does not exist.
  ProgramRun run(
      "Outbound \r\nNetmail missing/net\r\n2\r\n280\r\n1\r\n0\r\nALLFILES.EXE 2:281/527 N\r\n",
      {kSpace, charKey('R'), kSpace, kEnter, kEsc, kY});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.report, "");
  EXPECT_EQ(lister_test::readFile("ALLFILES.TAG"), "FILE01.ZIP\r\n");
  // The lines come below the status line, without a clear: on 25 rows the
  // screen scrolls up for them and their line breaks, the cursor (where the
  // prompt will be) on the row after them.
  const console::Screen& screen = run.console.screen();
  EXPECT_NE(screen.rowText(21).find("Press F1 for Help"), std::string::npos) << run.console.dump();
  EXPECT_EQ(trimmed(screen.rowText(22)),
            "1 name was not requested; the names are in ALLFILES.TAG.");
  EXPECT_EQ(trimmed(screen.rowText(23)), "Error while saving message...");
  // The line after it names the directory the message was to go to.
  EXPECT_EQ(trimmed(screen.rowText(24)), "The netmail directory missing/net does not exist.");
  EXPECT_EQ(trimmed(screen.rowText(25)), "");
  // The title bar and the first list rows scrolled away.
  EXPECT_EQ(trimmed(screen.rowText(1)), "                   more about file 02");
  EXPECT_EQ(run.console.cursor(), (console::Cursor{1, 25, true}));
}

TEST(TaggingExit, ARouteFailureIsTheRunTimeErrorReport) {
  ProgramRun run(
      "Outbound missing/out\r\nNetmail \r\n2\r\n280\r\n1\r\n0\r\nALLFILES.EXE 2:281/527 C\r\n",
      {kSpace, charKey('r'), kSpace, kEnter, kEsc, kY});
  EXPECT_EQ(run.code, 3);
  EXPECT_EQ(test_support::firstLine(run.report),
            test_support::reportLine(3, dos::CheckSite::busyFlagTake));
  // The busy flag, made first, names the directory that is missing.
  EXPECT_EQ(run.report.substr(run.report.find('\n') + 1),
            "quobrix: missing/out/0119020f.bsy: the directory missing does not exist");
  EXPECT_FALSE(std::filesystem::exists("missing"));
  // The names are kept, and the line below the list says where.
  EXPECT_EQ(lister_test::readFile("ALLFILES.TAG"), "FILE01.ZIP\r\n");
  EXPECT_EQ(trimmed(run.console.screen().rowText(24)),
            "The request could not be written; the names are in ALLFILES.TAG.");
}

TEST(TaggingExit, NamesThatNoFileTakesFollowTheReportOnStandardError) {
  // Neither the outbound nor the .TAG file (a directory of that name) can be written.
  ProgramRun run(
      "Outbound missing/out\r\nNetmail \r\n2\r\n280\r\n1\r\n0\r\nALLFILES.EXE 2:281/527 C\r\n",
      {kSpace, charKey('r'), kSpace, kDown, kSpace, kEnter, kEsc, kY},
      [] { std::filesystem::create_directory("ALLFILES.TAG"); });
  EXPECT_EQ(run.code, 3);
  EXPECT_EQ(run.report.substr(run.report.find("quobrix: missing")),
            "quobrix: missing/out/0119020f.bsy: the directory missing does not exist\n"
            "FILE01.ZIP\nFILE02.ZIP");
  EXPECT_EQ(run.console.screen().rowText(23) + trimmed(run.console.screen().rowText(24)),
            "The request could not be written; ALLFILES.TAG could not be written either, the "
            "names follow on standard error.");
}

}  // namespace
