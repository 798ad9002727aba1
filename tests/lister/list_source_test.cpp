// What the lister views, found from the file: a list executable by its "MZ",
// anything else a plain-text list read whole from offset 0 with no header (an
// empty file an empty list); the export name of a list kept in an archive;
// the archive's name in a refusal; the archive's pick list, its title and
// status line; and VIVOVERA.CFG's BBS line by the archive's name or the
// list's name inside.
#include "list/list_source.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "list_fixture.h"
#include "lister/lister.h"
#include "lister/program.h"
#include "tests/support/shell_run.h"

namespace {

using lister_test::buildListExe;
using lister_test::charKey;
using lister_test::key;
using lister_test::ListSpec;
using lister_test::readFile;
using lister_test::rowOf;
using lister_test::ScratchDir;
using lister_test::writeFile;

TEST(ListSource, TheFirstTwoBytesSayWhetherAFileIsAListExecutable) {
  ListSpec spec;
  spec.text = "FIRST.ZIP from the executable\r\n";
  const std::string exe = buildListExe(spec);
  struct Case {
    const char* what = "";
    std::string bytes;
    bool plainText = false;
    std::string bbsName = {};
    std::int64_t firstLine = 0;
    std::string firstRow = {};
  };
  const Case cases[] = {
      {.what = "a list executable",
       .bytes = exe,
       .plainText = false,
       .bbsName = "Test BBS",
       .firstLine = static_cast<std::int64_t>(exe.size() - spec.text.size()),
       .firstRow = "FIRST.ZIP from the executable"},
      {.what = "a text list",
       .bytes = "FILE1.ZIP  a file\r\nFILE2.ZIP  another\r\n",
       .plainText = true,
       .firstRow = "FILE1.ZIP  a file"},
      {.what = "mz in lower case is no DOS header",
       .bytes = "mz.zip  starts like one\r\n",
       .plainText = true,
       .firstRow = "mz.zip  starts like one"},
      {.what = "one byte", .bytes = "M", .plainText = true, .firstRow = "M"},
      {.what = "PK that begins no ZIP",
       .bytes = "PKZIP 2.04g is here\r\n",
       .plainText = true,
       .firstRow = "PKZIP 2.04g is here"},
      {.what = "an empty file", .bytes = "", .plainText = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    writeFile("ALLFILES.TXT", c.bytes);
    console::TestConsole console;
    list::OpenedList opened = lister::OpenList(console, "ALLFILES.TXT");
    lister::Lister l(console, opened);
    EXPECT_EQ(opened.source.plainText(), c.plainText);
    EXPECT_EQ(opened.header.bbsName, c.bbsName);
    EXPECT_EQ(l.page().firstLineOffset(), c.firstLine);
    EXPECT_EQ(opened.empty(), c.bytes.empty());
    EXPECT_EQ(l.page().atEnd(), c.bytes.empty());
    std::string row;
    (void)l.readListLine(l.page().firstLineOffset(), row);
    EXPECT_EQ(row, c.firstRow + std::string(80 - c.firstRow.size(), ' '));
  }
}

TEST(ListSource, AnEmptyFileShowsTheEmptyListNoticeWithoutTheIntroduction) {
  ScratchDir dir;
  writeFile("LIST.EXE", "");
  console::TestConsole console;
  // Shown again for a new window size, still alone.
  console.pushResize(80, 30);
  console.pushKey(charKey(' '));
  std::string report;
  EXPECT_EQ(lister::RunProgram(console, {.listPath = "LIST.EXE"}, report), 0);
  EXPECT_EQ(report, "");
  EXPECT_EQ(rowOf(console, 2), "The list in LIST.EXE is empty.");
  EXPECT_EQ(rowOf(console, 4), "Press a key to exit...");
  EXPECT_EQ(console.screen().rows(), 30);
}

TEST(ListSource, ARefusalNamesTheArchiveAsTypedWithItsControlsEscaped) {
  struct Case {
    const char* path;
    const char* shown;
  };
  const Case cases[] = {
      {.path = "Liste-M\xc3\xbcller.gz", .shown = "Liste-M\xc3\xbcller.gz"},
      {.path = "A\x1b[2J\x07.gz", .shown = "A\\e[2J\\x07.gz"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    writeFile("ALLFILES.TXT", std::string(5000, 'x'));
    ASSERT_EQ(test_support::runShell("gzip -c ALLFILES.TXT | head -c 40 > CUT.GZ").status, 0);
    std::filesystem::rename("CUT.GZ", c.path);
    console::TestConsole console;
    try {
      (void)lister::OpenListSource(console, c.path);
      ADD_FAILURE() << c.shown << ": a damaged archive is refused";
    } catch (const list::ListSourceError& e) {
      EXPECT_EQ(e.line.rfind(std::string("quobrix: ") + c.shown + ": ", 0), 0U) << e.line;
    }
  }
}

// A ZIP `name` of two text lists, ONE.TXT and TWO.TXT.
testing::AssertionResult zipTwoLists(const std::string& name) {
  writeFile("ONE.TXT", "one\r\n");
  writeFile("TWO.TXT", "two\r\n");
  const test_support::ShellRun zipped =
      test_support::runShell("zip -q " + name + " ONE.TXT TWO.TXT");
  if (zipped.status == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << zipped.output;
}

// An archive with two lists asks which: Enter and the left button take the
// one highlighted, Esc and the right button none, which ends the program.
TEST(ListSource, TheArchivesPickListChoosesByItsEnd) {
  struct Case {
    const char* what;
    console::Key end;
    const char* exported;  // the export of the list chosen; nullptr: none chosen
  };
  const Case cases[] = {
      {.what = "Enter", .end = key(console::scan::enter, 13), .exported = "two\r\n"},
      {.what = "the left button off the items",
       .end = console::Key{0, 0, console::Mouse::leftButton, 1, 1},
       .exported = "two\r\n"},
      {.what = "Esc", .end = key(console::scan::esc, 27), .exported = nullptr},
      {.what = "the right button",
       .end = console::Key{0, 0, console::Mouse::rightButton, 40, 9},
       .exported = nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ASSERT_TRUE(zipTwoLists("LISTS.ZIP"));
    console::TestConsole console;
    console.pushKeys({key(console::scan::down), c.end});
    std::string report;
    const int code =
        lister::RunProgram(console, {.listPath = "LISTS.ZIP", .exportText = true}, report);
    EXPECT_EQ(console.keysLeft(), 0u);
    if (c.exported != nullptr) {
      EXPECT_EQ(code, 0) << report;
      EXPECT_EQ(readFile("LISTS.TXT"), c.exported);
    } else {
      EXPECT_EQ(code, 1);
      EXPECT_EQ(report, "quobrix: LISTS.ZIP: no list was chosen");
      EXPECT_FALSE(std::filesystem::exists("LISTS.TXT"));
    }
  }
}

// The pick list of an archive's lists stands under a title that names the
// archive and above a status line with its keys, both in the lister's bar
// colours on the rows the lister's own take.
TEST(ListSource, TheArchivesPickListHasATitleAndAStatusLine) {
  struct Case {
    int rows;
    int statusRow;
  };
  const Case cases[] = {{.rows = 25, .statusRow = 25}, {.rows = 60, .statusRow = 51}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    ScratchDir dir;
    ASSERT_TRUE(zipTwoLists("TWO.ZIP"));
    console::TestConsole console(c.rows);
    std::string title;
    std::string status;
    std::string titleAttrs;
    std::string statusAttrs;
    console.onScriptEnd = [&](console::TestConsole& t) {
      title = t.screen().rowText(1);
      status = t.screen().rowText(c.statusRow);
      titleAttrs = t.attrRow(1);
      statusAttrs = t.attrRow(c.statusRow);
      t.pushKey(key(console::scan::esc, 27));
    };
    std::string report;
    EXPECT_EQ(lister::RunProgram(console, {.listPath = "TWO.ZIP"}, report), 1);
    EXPECT_EQ(report, "quobrix: TWO.ZIP: no list was chosen");
    EXPECT_EQ(title, std::string(31, ' ') + "Lists in TWO.ZIP" + std::string(33, ' '));
    EXPECT_EQ(status,
              "  \x18\x19 PgUp PgDn Home End : move      Enter : take this list      Esc : "
              "none      ");
    std::string bar;
    for (int i = 0; i < 80; ++i) bar += "1F";
    EXPECT_EQ(titleAttrs, bar);
    EXPECT_EQ(statusAttrs, bar);
  }
}

TEST(ListSource, TheBbsLineNamesTheArchiveOrTheListInsideIt) {
  struct Case {
    const char* what;
    std::string bbsLines;
    std::string memberName;  // empty: no archive
    std::uint16_t net;       // of the BBS line used; 0: none matched
    bool refused = false;    // the line used was refused
  };
  const Case cases[] = {
      {.what = "the archive's name",
       .bbsLines = "LISTS.ZIP 2:281/1 N\r\n",
       .memberName = "lists/ALLFILES.EXE",
       .net = 281},
      {.what = "the list's name inside",
       .bbsLines = "ALLFILES.EXE 2:282/1 N\r\n",
       .memberName = "lists/ALLFILES.EXE",
       .net = 282},
      {.what = "both: the archive's",
       .bbsLines = "ALLFILES.EXE 2:282/1 N\r\nLISTS.ZIP 2:281/1 N\r\n",
       .memberName = "lists/ALLFILES.EXE",
       .net = 281},
      {.what = "the archive's refused: no other",
       .bbsLines = "LISTS.ZIP 2:281 N\r\nALLFILES.EXE 2:282/1 N\r\n",
       .memberName = "lists/ALLFILES.EXE",
       .net = 0,
       .refused = true},
      {.what = "neither",
       .bbsLines = "NEWFILES.EXE 2:283/1 N\r\n",
       .memberName = "lists/ALLFILES.EXE",
       .net = 0},
      {.what = "no archive: only its own name",
       .bbsLines = "ALLFILES.EXE 2:282/1 N\r\n",
       .memberName = "",
       .net = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    writeFile("VIVOVERA.CFG", "Outbound out\r\nNetmail \r\n2\r\n280\r\n1\r\n0\r\n" + c.bbsLines);
    list::ListSource source;
    source.memberName = c.memberName;
    config::ListerConfig config;
    ASSERT_EQ(lister::LoadConfigFor(source, "LISTS.ZIP", config), dos::DosError::ok);
    EXPECT_EQ(config.bbsAddress.net, c.net);
    EXPECT_EQ(config.requestFileName.empty(), c.net == 0);
    EXPECT_EQ(!config.bbsLineError.empty(), c.refused) << config.bbsLineError;
  }
}

}  // namespace
