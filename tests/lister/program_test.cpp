// The main sequence: the introduction, the notices for a missing .INF file and
// an empty list, the choice of the export by the first parameter, the exit
// question, and shutdown.
#include "lister/program.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "list_fixture.h"

namespace {

using lister_test::buildListExe;
using lister_test::charKey;
using lister_test::infRecord;
using lister_test::ListSpec;
using lister_test::rowOf;
using lister_test::ScratchDir;
using lister_test::writeFile;

// Runs the program; at each key wait the screen is kept and the next answer
// of `answers` is pressed. The run ends when the answers are used up.
struct ProgramRun {
  explicit ProgramRun(std::vector<std::string> args = {}, std::vector<console::Key> answers = {},
                      int rows = 25)
      : console(rows) {
    console.onScriptEnd = [this, answers](console::TestConsole& c) {
      screens.push_back(c.dump());
      cursors.push_back(c.cursor().visible);
      if (screens.size() <= answers.size()) c.pushKey(answers[screens.size() - 1]);
    };
    try {
      // The parameters after the list's path, as the command line gives them.
      args.insert(args.begin(), "ALLFILES.EXE");
      code = lister::RunProgram(console, lister::parseCommandLine(args, nullptr).line, report);
    } catch (const console::TestConsole::ScriptEnded&) {
      scriptEnded = true;
    }
  }
  console::TestConsole console;
  std::vector<std::string> screens;  // the screen at each key wait
  std::vector<bool> cursors;
  std::string report;
  int code = -1;
  bool scriptEnded = false;
};

std::vector<std::string> linesOf(const std::string& dump) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from < dump.size()) {
    std::size_t nl = dump.find('\n', from);
    std::string line = dump.substr(from, nl - from);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(line);
    from = nl + 1;
  }
  return out;
}

void writeList(const std::string& text) {
  ListSpec spec;
  spec.text = text;
  writeFile("ALLFILES.EXE", buildListExe(spec));
}

const std::vector<std::string> kIntroduction = {
    "",
    "Quobrix Lister v1.21",
    "",
    "The sysop of this BBS has chosen to create an EXE-file of his/hers",
    "all/newfileslisting with QUOB (Quobrix Generator).",
    "This EXE-file contains an internal lister so you can scroll through",
    "this list without firing up some kind of editor.",
    "",
    "If you don't want to use this lister you may export the contents of",
    "this file to a text-file by entering: ALLFILES.EXE /x",
    "Then the file ALLFILES.TXT will be created which you can",
    "list/view or whatever using your favourite program for that purpose.",
    "",
    "<Press a key to continue>",
};

TEST(Introduction, IsShownUntilAKeyAndTheKeyDoesNotReachTheLister) {
  ScratchDir dir;
  writeList(lister_test::numberedLines(100));
  writeFile("ALLFILES.INF", "");
  ProgramRun run;
  ASSERT_GE(run.screens.size(), 1u);
  const auto intro = linesOf(run.screens[0]);
  EXPECT_EQ(std::vector<std::string>(intro.begin(), intro.begin() + 14), kIntroduction);
  EXPECT_FALSE(run.cursors[0]);
}

TEST(Introduction, TheAcknowledgingKeyIsNotPassedOn) {
  ScratchDir dir;
  writeList(lister_test::numberedLines(100));
  writeFile("ALLFILES.INF", "");
  ProgramRun run({}, {lister_test::key(console::scan::down, 0)});
  ASSERT_EQ(run.screens.size(), 2u);  // the introduction, then the lister's first wait
  const auto page = linesOf(run.screens[1]);
  EXPECT_EQ(page[1], "L1");
  EXPECT_EQ(page[23], "L23");
  EXPECT_EQ(run.console.bells(), 0);
}

TEST(MissingInf, TheNoticeNamesTheFileAndTheProgramAndEnds) {
  ScratchDir dir;
  writeList(lister_test::numberedLines(5));
  ProgramRun run({}, {charKey(' '), charKey(' ')});
  EXPECT_EQ(run.code, 0);
  EXPECT_FALSE(run.scriptEnded);
  EXPECT_EQ(run.report, "");
  ASSERT_EQ(run.screens.size(), 2u);
  EXPECT_EQ(run.console.bells(), 1);
  const std::vector<std::string> notice = {
      "",
      "The INFfile ALLFILES.INF does not exist!",
      "(It is not in the current directory.)",
      "You may have accidently erased it or the sysop of which you",
      "received this all/newfiles-listing has forgotten to pack",
      "ALLFILES.INF in it. This file contains information",
      "about the area-overview of the all/newfiles-listing.",
      "The best thing to do at the moment is to enter",
      "ALLFILES /x , so that a file",
      "named ALLFILES.TXT will be created",
      "which you can view with your favourite viewer.",
      "In case the INF-file wasn't included, you should contact",
      "the sysop to point him on this problem.",
      "",
      "Press a key to exit...",
  };
  // Written after the introduction; the screen has scrolled to make room.
  const auto screen = linesOf(run.screens[1]);
  std::vector<std::string> tail(screen.end() - 1 - 15, screen.end() - 1);
  EXPECT_EQ(tail, notice);
  EXPECT_EQ(screen.back(), "");
  EXPECT_TRUE(run.console.cursor().visible);
  // The text stays on the screen.
  EXPECT_EQ(linesOf(run.console.dump()), screen);
}

TEST(MissingInf, TheNameComesFromTheExecutableAndIsFoundInAnyCase) {
  ScratchDir dir;
  ListSpec spec;
  spec.text = "only\r\n";
  writeFile("longername.exe", buildListExe(spec));
  writeFile("longerna.inf", "");  // 8 characters of the name, other case
  console::TestConsole console;
  int waits = 0;
  console.onScriptEnd = [&](console::TestConsole& c) {
    ++waits;
    if (waits == 1) c.pushKey(charKey(' '));  // the introduction
    if (waits == 2) c.pushKey(lister_test::key(console::scan::esc, 27));
    if (waits == 3) c.pushKey(charKey('y'));
  };
  std::string report;
  EXPECT_EQ(lister::RunProgram(console, {.listPath = "longername.exe"}, report), 0);
  EXPECT_EQ(waits, 3);  // the lister ran: Esc and y were read
  EXPECT_EQ(console.bells(), 0);
}

// A one-line list `exe` without its area file, run to the end: the screens at
// the introduction and at the notice for the missing area file.
std::vector<std::string> screensUpToTheNotice(const std::string& exe) {
  ListSpec spec;
  spec.text = "only\r\n";
  writeFile(exe, buildListExe(spec));
  console::TestConsole console;
  std::vector<std::string> screens;
  console.onScriptEnd = [&](console::TestConsole& c) {
    screens.push_back(c.dump());
    if (screens.size() <= 2) c.pushKey(charKey(' '));
  };
  std::string report;
  EXPECT_EQ(lister::RunProgram(console, {.listPath = exe}, report), 0);
  return screens;
}

TEST(MissingInf, ALongNameNamesTheTextFileThatTheExportWrites) {
  // The .INF name keeps eight characters of the program name; the .TXT file
  // named in the introduction and the notice is the one /x writes.
  ScratchDir dir;
  const std::vector<std::string> screens = screensUpToTheNotice("NewFilesOfTheWeek.exe");
  ASSERT_EQ(screens.size(), 2u);
  const auto intro = linesOf(screens[0]);
  EXPECT_EQ(intro[9], "this file to a text-file by entering: NewFilesOfTheWeek.exe /x");
  EXPECT_EQ(intro[10], "Then the file NewFilesOfTheWeek.TXT will be created which you can");
  const auto screen = linesOf(screens[1]);
  const std::vector<std::string> tail(screen.end() - 1 - 15, screen.end() - 1);
  EXPECT_EQ(tail[1], "The INFfile NewFiles.INF does not exist!");
  EXPECT_EQ(tail[5], "NewFiles.INF in it. This file contains information");
  EXPECT_EQ(tail[8], "NewFiles /x , so that a file");
  EXPECT_EQ(tail[9], "named NewFilesOfTheWeek.TXT will be created");
}

// A list viewed from another directory: its area file is found beside it, one
// in the current directory comes first, and the notice names both places.
TEST(MissingInf, TheAreaFileIsLookedForHereThenBesideTheList) {
  struct Row {
    const char* what;
    const char* infHere;
    const char* infBeside;
    int areas;  // records of the file used; -1: the notice
  };
  for (const Row& r : {Row{"beside the list, in any case", nullptr, "lists/allfiles.inf", 2},
                       Row{"the current directory first", "ALLFILES.INF", "lists/ALLFILES.INF", 1},
                       Row{"in neither place", nullptr, nullptr, -1}}) {
    SCOPED_TRACE(r.what);
    ScratchDir dir;
    ListSpec spec;
    spec.text = "only\r\n";
    std::filesystem::create_directory("lists");
    writeFile("lists/ALLFILES.EXE", buildListExe(spec));
    if (r.infHere) writeFile(r.infHere, infRecord(1, "Here", 0));
    if (r.infBeside) writeFile(r.infBeside, infRecord(1, "Beside", 0) + infRecord(2, "Beside", 0));
    console::TestConsole console;
    list::OpenedList opened = lister::OpenList(console, "lists/ALLFILES.EXE");
    lister::Lister l(console, opened);
    l.LoadOverview();
    EXPECT_EQ(l.overview().present(), r.areas >= 0);
    if (r.areas >= 0) {
      EXPECT_EQ(l.overview().entries().size(), static_cast<std::size_t>(r.areas));
    }
  }
  ScratchDir dir;
  std::filesystem::create_directory("lists");
  const std::vector<std::string> screens = screensUpToTheNotice("lists/ALLFILES.EXE");
  ASSERT_EQ(screens.size(), 2u);
  const auto screen = linesOf(screens[1]);
  const std::vector<std::string> tail(screen.end() - 1 - 15, screen.end() - 1);
  EXPECT_EQ(tail[2], "(It is not in the current directory nor in lists/.)");
}

TEST(MissingInf, AnAreaFileBesideTheListThatCannotBeOpenedIsTheRunTimeError) {
  // A directory in its place there is no missing file, as in the current one.
  ScratchDir dir;
  ListSpec spec;
  spec.text = "only\r\n";
  std::filesystem::create_directories("lists/ALLFILES.INF");
  writeFile("lists/ALLFILES.EXE", buildListExe(spec));
  console::TestConsole console;
  list::OpenedList opened = lister::OpenList(console, "lists/ALLFILES.EXE");
  lister::Lister l(console, opened);
  try {
    l.LoadOverview();
    ADD_FAILURE() << "no run-time error";
  } catch (const lister::RunTimeError& e) {
    EXPECT_EQ(e.code, 5);
    EXPECT_EQ(e.site, dos::CheckSite::overviewOpen);
    EXPECT_EQ(e.path, "lists/ALLFILES.INF");
  }
}

TEST(EmptyList, ShowsTheIntroductionThenANoticeAndEnds) {
  ScratchDir dir;
  writeList("");
  ProgramRun run({}, {charKey(' '), charKey(' ')});
  EXPECT_EQ(run.code, 0);
  EXPECT_FALSE(run.scriptEnded);
  ASSERT_EQ(run.screens.size(), 2u);
  const auto screen = linesOf(run.screens[1]);
  EXPECT_EQ(screen[15], "The list in ALLFILES.EXE is empty.");
  EXPECT_EQ(screen[17], "Press a key to exit...");
  EXPECT_EQ(run.console.bells(), 0);
  EXPECT_TRUE(run.console.cursor().visible);
}

TEST(CommandLine, OnlyAFirstParameterSlashXExports) {
  struct Case {
    std::vector<std::string> args;
    bool exports;
  };
  for (const Case& c :
       {Case{{"/x"}, true}, Case{{"/X"}, true}, Case{{"/X", "more"}, true}, Case{{"-x"}, false},
        Case{{"/X2"}, false}, Case{{"other", "/X"}, false}, Case{{}, false}, Case{{""}, false}}) {
    ScratchDir dir;
    writeList("a\r\n");
    writeFile("ALLFILES.INF", "");
    ProgramRun run(c.args);
    const std::string shown = c.args.empty() ? "" : c.args[0];
    EXPECT_EQ(lister_test::readFile("ALLFILES.TXT") == "a\r\n", c.exports) << shown;
    EXPECT_EQ(run.scriptEnded, !c.exports) << shown;  // the introduction waited
  }
}

TEST(ExitQuestion, NoKeepsThePageAndYesEnds) {
  ScratchDir dir;
  writeList(lister_test::numberedLines(100));
  writeFile("ALLFILES.INF", "");
  const console::Key esc = lister_test::key(console::scan::esc, 27);
  ProgramRun run({}, {charKey(' '), esc, charKey('n'), esc, charKey('Y')});
  EXPECT_EQ(run.code, 0);
  EXPECT_FALSE(run.scriptEnded);
  ASSERT_EQ(run.screens.size(), 5u);
  // screens: [1] the page, [2] the question, [3] the page again, [4] the question
  EXPECT_EQ(run.screens[3], run.screens[1]);
  const auto question = linesOf(run.screens[2]);
  // Row P div 2 = 12: the box from column 22 to 58, the text centred from column 24.
  EXPECT_EQ(question[11],
            "L11" + std::string(18, ' ') + "\xB3 Do you really want to exit? (Y/N) \xB3");
  EXPECT_EQ(question[10].substr(21), "\xDA" + std::string(35, '\xC4') + "\xBF");
  EXPECT_EQ(question[12].substr(21), "\xC0" + std::string(35, '\xC4') + "\xD9");
  // The end: the screen cleared, the cursor shown.
  for (const auto& line : linesOf(run.console.dump())) EXPECT_EQ(line, "");
  EXPECT_TRUE(run.console.cursor().visible);
  EXPECT_EQ(run.console.bells(), 0);
}

TEST(ExitQuestion, TheBoxStandsAroundRowPDivTwoOnEveryScreenHeight) {
  struct Case {
    int rows;
    int textRow;  // P div 2
  };
  for (const Case c : {Case{24, 11}, Case{25, 12}, Case{43, 21}, Case{50, 24}, Case{60, 25}}) {
    lister_test::StartedLister s(lister_test::numberedLines(200), c.rows);
    std::vector<std::string> rows;
    s.console.onScriptEnd = [&](console::TestConsole& con) {
      for (int r = 1; r <= c.rows; ++r) rows.push_back(con.screen().rowText(r));
      con.pushKey(charKey('n'));
    };
    ASSERT_TRUE(s.press(lister_test::key(console::scan::esc, 27)));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.rows));
    const auto at = [&](int row) { return rows[static_cast<std::size_t>(row - 1)]; };
    EXPECT_EQ(at(c.textRow - 1).substr(21, 37), "\xDA" + std::string(35, '\xC4') + "\xBF")
        << c.rows;
    EXPECT_EQ(at(c.textRow).substr(21, 37), "\xB3 Do you really want to exit? (Y/N) \xB3")
        << c.rows;
    EXPECT_EQ(at(c.textRow + 1).substr(21, 37), "\xC0" + std::string(35, '\xC4') + "\xD9")
        << c.rows;
    // Nothing of the box outside those rows and columns 22 to 58.
    const auto listRow = [](int n) {
      std::string r = "L" + std::to_string(n);
      r.resize(80, ' ');
      return r;
    };
    EXPECT_EQ(at(c.textRow - 2), listRow(c.textRow - 3)) << c.rows;
    EXPECT_EQ(at(c.textRow + 2), listRow(c.textRow + 1)) << c.rows;
    EXPECT_EQ(at(c.textRow).substr(58), std::string(22, ' ')) << c.rows;
  }
}

TEST(ExitQuestion, TheBoxIsWhiteOnRedAndAnswersSetTheScrollKey) {
  lister_test::StartedLister s(lister_test::numberedLines(100));
  std::string boxRow;
  std::string textAttrs;
  s.console.onScriptEnd = [&](console::TestConsole& c) {
    boxRow = rowOf(c, 11);
    textAttrs = c.attrRow(12).substr(2 * 21, 2 * 37);
    c.pushKey(lister_test::key(console::scan::down, 0));  // not Y: the page is back
  };
  ASSERT_TRUE(s.press(lister_test::key(console::scan::esc, 27)));
  EXPECT_EQ(boxRow.substr(21), "\xDA" + std::string(35, '\xC4') + "\xBF");
  std::string whiteOnRed;
  for (int i = 0; i < 37; ++i) whiteOnRed += "4F";
  EXPECT_EQ(textAttrs, whiteOnRed);
  EXPECT_EQ(s.shown(), lister_test::rowsOf(1, 23, 23));
  // The answer's scan code (Down) is the remembered scroll key now.
  s.console.onScriptEnd = nullptr;
  s.console.pushKeyAfterPolls(charKey('q'), 1);
  ASSERT_TRUE(s.press(lister_test::key(console::scan::space, ' ')));
  EXPECT_EQ(s.shown(), lister_test::rowsOf(2, 24, 23));
}

}  // namespace
