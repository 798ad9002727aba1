// The text export: the output name, the line rule (CR ends a line, an LF after
// it belongs to it, Ctrl-Z ends the text, 255 characters kept), the messages,
// and failures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>

#include "list/opened_list.h"
#include "list_fixture.h"
#include "lister/export_list.h"
#include "lister/program.h"
#include "tests/support/child_check.h"
#include "tests/support/run_time_report.h"
#include "tests/support/shell_run.h"
#include "tests/support/unprivileged.h"

namespace {

using lister_test::buildListExe;
using lister_test::ListSpec;
using lister_test::readFile;
using lister_test::rowOf;
using lister_test::ScratchDir;
using lister_test::writeFile;
using test_support::firstLine;
using test_support::reportLine;

// Writes a list executable around `text` and exports it within the constructor, so a test only has
// to look at the screen, the report and the files. A ScratchDir must exist before it, because the
// names are relative.
struct Exported {
  explicit Exported(const std::string& text, const std::string& exe = "ALLFILES.EXE") {
    ListSpec spec;
    spec.text = text;
    writeFile(exe, buildListExe(spec));
    code = lister::RunProgram(console, {.listPath = exe, .exportText = true}, report);
  }
  console::TestConsole console;
  std::string report;
  // Differs from every exit code the tests expect, until RunProgram returns.
  int code = -1;
};

// The output differs from the text only where a line end is normalised, a line is cut or the text
// stops early. In "a\r\n\nb\r\n" the first LF belongs to the CR and the second begins the next
// line, so the bytes come out unchanged. A Ctrl-Z behind "tw" still yields the line "tw", while
// one at a line start adds no empty line.
TEST(Export, TheLineRule) {
  struct Case {
    const char* name;
    std::string text;
    std::string output;
  };
  // Two letters show which part survives: the 255 characters kept are 100 times 'a' and 155 times
  // 'b'.
  const std::string l300 = std::string(100, 'a') + std::string(200, 'b');
  for (const Case& c : {
           Case{"lines keep their trailing blanks", "one  \r\ntwo\r\n", "one  \r\ntwo\r\n"},
           Case{"a long line is cut to 255", l300 + "\r\nnext\r\n",
                l300.substr(0, 255) + "\r\nnext\r\n"},
           Case{"a line of exactly 255", std::string(255, 'x') + "\r\n",
                std::string(255, 'x') + "\r\n"},
           Case{"a lone CR ends a line", "ab\rcd\r\n", "ab\r\ncd\r\n"},
           Case{"a lone LF stays in the line", "ab\ncd\r\n", "ab\ncd\r\n"},
           Case{"Ctrl-Z ends the text, its line still written", "one\r\ntw\x1ao\r\nthree\r\n",
                "one\r\ntw\r\n"},
           Case{"Ctrl-Z at a line start", "one\r\n\x1a rest\r\n", "one\r\n"},
           Case{"no final CR LF", "one\r\nlast", "one\r\nlast\r\n"},
           Case{"empty lines", "\r\n\r\nx\r\n", "\r\n\r\nx\r\n"},
           Case{"CR LF LF", "a\r\n\nb\r\n", "a\r\n\nb\r\n"},
           Case{"a CR at the very end", "a\r", "a\r\n"},
           Case{"an empty list gives an empty file", "", ""},
           Case{"every other byte is copied", std::string("\x01\x09\x1b[31m\xff\x80", 9) + "\r\n",
                std::string("\x01\x09\x1b[31m\xff\x80", 9) + "\r\n"},
       }) {
    // A new directory for each case, so an ALLFILES.TXT from the case before cannot pass for this
    // one's output.
    ScratchDir dir;
    Exported e(c.text);
    EXPECT_EQ(e.code, 0) << c.name;
    EXPECT_EQ(readFile("ALLFILES.TXT"), c.output) << c.name;
  }
}

TEST(Export, TheMessagesAndTheCursor) {
  ScratchDir dir;
  Exported e(lister_test::numberedLines(3));
  EXPECT_EQ(rowOf(e.console, 1), "Exporting the list contained in ALLFILES.EXE to ALLFILES.TXT.");
  EXPECT_EQ(rowOf(e.console, 2), "");
  // The counter is right-aligned in five columns and ends on the number of lines written.
  EXPECT_EQ(rowOf(e.console, 3), "Exporting line     3");
  EXPECT_EQ(rowOf(e.console, 5),
            "The list contained in ALLFILES.EXE has been exported to ALLFILES.TXT.");
  EXPECT_EQ(e.console.attrRow(5).substr(0, 4), "0707");
  // The cursor ends visible at the start of the row below the closing message.
  EXPECT_EQ(e.console.cursor().row, 6);
  EXPECT_EQ(e.console.cursor().col, 1);
  EXPECT_TRUE(e.console.cursor().visible);
  EXPECT_EQ(e.console.keysLeft(), 0u);
}

// The name has 50 characters and the opening message holds it twice, which makes 137 characters.
// Only the message is cut to the row; the output file keeps its full name.
TEST(Export, MessagesAreCutTo80) {
  ScratchDir dir;
  const std::string exe = "averyveryveryverylongname_of_a_list_executable.EXE";
  Exported e("x\r\n", exe);
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(rowOf(e.console, 1).size(), 80u);
  EXPECT_EQ(readFile("averyveryveryverylongname_of_a_list_executable.TXT"), "x\r\n");
}

TEST(Export, TheMessagesNameTheFileThatIsWritten) {
  // A name longer than eight characters: the messages name the file the
  // export writes, not the eight-character program name with ".TXT".
  struct Case {
    const char* exe;
    const char* txt;
  };
  // Only what follows the last dot is replaced, by an upper-case "TXT", and the rest keeps its
  // case and its other dots: "all.new.exe" gives "all.new.TXT".
  for (const Case c : {Case{"NewFilesWeek.exe", "NewFilesWeek.TXT"},
                       Case{"ALLFILES.EXE", "ALLFILES.TXT"}, Case{"all.new.exe", "all.new.TXT"}}) {
    ScratchDir dir;
    Exported e("x\r\n", c.exe);
    EXPECT_EQ(e.code, 0) << c.exe;
    EXPECT_EQ(readFile(c.txt), "x\r\n") << c.exe;
    EXPECT_EQ(rowOf(e.console, 1),
              "Exporting the list contained in " + std::string(c.exe) + " to " + c.txt + ".");
    EXPECT_EQ(rowOf(e.console, 5), "The list contained in " + std::string(c.exe) +
                                       " has been exported to " + c.txt + ".");
  }
}

// 123456 is beyond a signed 16-bit count and wider than the counter's five columns. The field has
// to grow instead of wrapping or dropping a digit.
TEST(Export, TheCounterIsShownWholePast32767) {
  ScratchDir dir;
  std::string text;
  for (int i = 0; i < 123456; ++i) text += "x\r\n";
  Exported e(text);
  EXPECT_EQ(rowOf(e.console, 3), "Exporting line 123456");
  EXPECT_EQ(readFile("ALLFILES.TXT"), text);
  // Throttled: far fewer presents than lines.
  EXPECT_LT(e.console.presents(), 100);
}

TEST(Export, GoesBesideTheExecutableWhateverTheCurrentDirectory) {
  ScratchDir dir;
  ASSERT_EQ(::mkdir("dl", 0755), 0);
  ASSERT_EQ(::mkdir("elsewhere", 0755), 0);
  ListSpec spec;
  spec.text = "a\r\n";
  writeFile("dl/ALLFILES.EXE", buildListExe(spec));
  // From here on a relative output name would land in "elsewhere", so finding the file in "dl"
  // shows that its place comes from the path of the list.
  ASSERT_EQ(::chdir("elsewhere"), 0);
  console::TestConsole console;
  std::string report;
  EXPECT_EQ(lister::RunProgram(
                console, {.listPath = dir.path() + "/dl/ALLFILES.EXE", .exportText = true}, report),
            0);
  EXPECT_EQ(readFile(dir.path() + "/dl/ALLFILES.TXT"), "a\r\n");
  // The messages give the bare file names, without the directory.
  EXPECT_EQ(rowOf(console, 1), "Exporting the list contained in ALLFILES.EXE to ALLFILES.TXT.");
}

// Mode 0444 shows that the list is opened for reading only. The old output is longer than the new
// one, so if it were overwritten without being emptied, its tail would remain behind "new".
TEST(Export, AReadOnlyExecutableIsExportedAndAnExistingFileReplaced) {
  ScratchDir dir;
  ListSpec spec;
  spec.text = "new\r\n";
  writeFile("ALLFILES.EXE", buildListExe(spec));
  ASSERT_EQ(::chmod("ALLFILES.EXE", 0444), 0);
  writeFile("ALLFILES.TXT", "an older and longer export\r\n");
  console::TestConsole console;
  std::string report;
  EXPECT_EQ(lister::RunProgram(console, {.listPath = "ALLFILES.EXE", .exportText = true}, report),
            0);
  EXPECT_EQ(readFile("ALLFILES.TXT"), "new\r\n");
}

TEST(Export, AnOutputThatCannotBeCreatedIsARunTimeError) {
  ScratchDir dir;
  ASSERT_EQ(::mkdir("ro", 0755), 0);
  ListSpec spec;
  spec.text = "a\r\n";
  writeFile("ro/ALLFILES.EXE", buildListExe(spec));
  // Write permission is taken away only after the list is in place; from then on no file can be
  // created in the directory, while the list can still be read.
  ASSERT_EQ(::chmod("ro", 0555), 0);
  // Root may write anywhere, so the export runs as an ordinary user.
  const auto run = test_support::runUnprivileged(dir.path(), [] {
    console::TestConsole console;
    std::string report;
    const int code =
        lister::RunProgram(console, {.listPath = "ro/ALLFILES.EXE", .exportText = true}, report);
    return std::tuple{code, report};
  });
  // Where the export cannot be run as an ordinary user the test is skipped, not failed. Otherwise
  // `seen` holds the pair the function returned, and an empty `seen` is a failure of its own.
  if (run.skipped) GTEST_SKIP() << run.reason;
  ASSERT_TRUE(run.seen) << run.reason;
  const auto& [code, report] = *run.seen;
  // 5 is the DOS code for access denied.
  EXPECT_EQ(code, 5);
  EXPECT_EQ(firstLine(report), reportLine(5, dos::CheckSite::exportCreate));
}

TEST(Export, AWriteThatFailsIsError101) {
  ScratchDir dir;
  ListSpec spec;
  spec.text = lister_test::numberedLines(50000);  // more than one output buffer
  const std::string exe = buildListExe(spec);
  // Written before the limit applies, since the list is itself about twice as large as the limit
  // allows. Reading it later is not affected.
  writeFile("ALLFILES.EXE", exe);
  // The disk is full once the export has a little more than one buffer.
  const auto seen = test_support::runWithFileSizeLimit(static_cast<rlim_t>(exe.size() / 2), [] {
    console::TestConsole console;
    std::string report;
    const int code =
        lister::RunProgram(console, {.listPath = "ALLFILES.EXE", .exportText = true}, report);
    // Exit code, report and row 5 are joined into one string to be compared at once. The expected
    // text ends in a newline because row 5 behind it must be empty.
    return std::to_string(code) + "\n" + report + "\n" + rowOf(console, 5);
  });
  ASSERT_TRUE(seen);
  // No closing message on row 5.
  EXPECT_EQ(*seen,
            "101\nRuntime error 101 at 0003:0052.\nquobrix: ALLFILES.TXT: could not be written "
            "(the disk may be full)\n");
}

// An archive may carry a symbolic link in the export's place (ALLFILES.TXT to
// ~/.bashrc): it is refused, and what it points to is left alone.
TEST(Export, ASymbolicLinkInItsPlaceIsRefused) {
  // Both kinds of link matter: writing through one to an existing file would empty that file, and
  // writing through a dangling one would create its target.
  for (const bool dangling : {false, true}) {
    ScratchDir dir;
    ListSpec spec;
    spec.text = "a\r\n";
    writeFile("ALLFILES.EXE", buildListExe(spec));
    if (!dangling) writeFile("victim", "keep me");
    ASSERT_EQ(::symlink("victim", "ALLFILES.TXT"), 0);
    console::TestConsole console;
    std::string report;
    EXPECT_EQ(lister::RunProgram(console, {.listPath = "ALLFILES.EXE", .exportText = true}, report),
              5)
        << dangling;
    EXPECT_EQ(report,
              "Runtime error 5 at 0003:0020.\nquobrix: ALLFILES.TXT: is a symbolic link, and "
              "nothing is written through it")
        << dangling;
    if (dangling) {
      EXPECT_FALSE(std::filesystem::exists("victim"));
    } else {
      EXPECT_EQ(readFile("victim"), "keep me");
    }
    // A refused export must not claim success.
    EXPECT_EQ(rowOf(console, 5), "") << dangling;
  }
}

// In contrast to the refusals in the next test, this failure comes from creating the file. The
// opening message is therefore already on row 1, and only the closing one on row 5 is missing.
TEST(Export, AnOutputNameTakenByADirectoryIsARunTimeError) {
  ScratchDir dir;
  ListSpec spec;
  spec.text = "a\r\n";
  writeFile("ALLFILES.EXE", buildListExe(spec));
  ASSERT_EQ(::mkdir("ALLFILES.TXT", 0755), 0);
  console::TestConsole console;
  std::string report;
  EXPECT_EQ(lister::RunProgram(console, {.listPath = "ALLFILES.EXE", .exportText = true}, report),
            5);
  EXPECT_EQ(firstLine(report), reportLine(5, dos::CheckSite::exportCreate));
  EXPECT_EQ(rowOf(console, 1), "Exporting the list contained in ALLFILES.EXE to ALLFILES.TXT.");
  EXPECT_EQ(rowOf(console, 5), "");
}

// Whatever the file named holds, an export file of the same name (or the file
// --output names) would empty it: the one refusal in one line with exit code 2,
// before any message is shown or anything is created.
TEST(Export, TheFileNamedIsNeverOverwritten) {
  ListSpec spec;
  spec.text = "keep me\r\n";
  // A case without `output` exports to the default name, that of the list with "TXT" as its
  // extension. The names are compared without regard to case, so list.txt with the output list.TXT
  // is refused, and so is FILES.BBS with files.bbs. "./ALLFILES.EXE" shows that another spelling
  // of the path does not get past the check.
  const struct Case {
    const char* what;
    const char* named;
    std::string bytes{};  // the file named; empty: LIST.TXT zipped into it
    std::optional<std::string> output{};
    const char* refusal;
  } cases[] = {
      {.what = "a list executable",
       .named = "LIST.TXT",
       .bytes = buildListExe(spec),
       .refusal = "quobrix: LIST.TXT: is the list executable itself, which the export would empty"},
      {.what = "a plain-text list",
       .named = "LIST.TXT",
       .bytes = "keep me\r\n",
       .refusal = "quobrix: LIST.TXT: is the list itself, which the export would empty"},
      {.what = "a plain-text list in any case",
       .named = "list.txt",
       .bytes = "keep me\r\n",
       .refusal = "quobrix: list.TXT: is the list itself, which the export would empty"},
      {.what = "an archive",
       .named = "ALLFILES.TXT",
       .refusal = "quobrix: ALLFILES.TXT: is the archive itself, which the export would empty"},
      {.what = "--output naming a list executable",
       .named = "ALLFILES.EXE",
       .bytes = buildListExe(spec),
       .output = "./ALLFILES.EXE",
       .refusal =
           "quobrix: ./ALLFILES.EXE: is the list executable itself, which the export would empty"},
      {.what = "--output naming a plain-text list",
       .named = "FILES.BBS",
       .bytes = "keep me\r\n",
       .output = "files.bbs",
       .refusal = "quobrix: files.bbs: is the list itself, which the export would empty"},
      {.what = "--output naming the archive",
       .named = "LISTS.ZIP",
       .output = "LISTS.ZIP",
       .refusal = "quobrix: LISTS.ZIP: is the archive itself, which the export would empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    // The packed LIST.TXT is deleted again, so that the archive is the only file in the directory,
    // as the count at the end requires.
    if (c.bytes.empty()) {
      writeFile("LIST.TXT", "keep me\r\n");
      ASSERT_EQ(test_support::runShell("zip -q x.zip LIST.TXT && rm LIST.TXT && mv x.zip '" +
                                       std::string(c.named) + "'")
                    .status,
                0);
    } else {
      writeFile(c.named, c.bytes);
    }
    // Read back from the disk because the bytes of an archive made by `zip` are not known
    // beforehand.
    const std::string before = readFile(c.named);
    console::TestConsole console;
    std::string report;
    EXPECT_EQ(lister::RunProgram(
                  console, {.listPath = c.named, .exportText = true, .output = c.output}, report),
              2);
    EXPECT_EQ(report, std::string(c.refusal) + "; --output FILE exports elsewhere");
    EXPECT_EQ(readFile(c.named), before);
    EXPECT_EQ(rowOf(console, 1), "") << "no message shown";
    // The iterator leaves out "." and "..", so a count of 1 is the named file alone: no output and
    // no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing else written";
  }
}

}  // namespace
