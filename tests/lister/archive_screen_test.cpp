// What the screen shows while a list is taken out of an archive, by the test
// console's clock: the progress line only after half a second, Esc and
// Ctrl-C stopping the reading (exit code 1, nothing left in TMPDIR) and other
// keys kept or dropped; and a temporary directory that cannot take the copy
// as the run-time error naming it, escaped.
#include "lister/archive_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "list_fixture.h"
#include "lister/program.h"
#include "tests/support/child_check.h"
#include "tests/support/env_var.h"
#include "tests/support/shell_run.h"
#include "tests/support/tar_image.h"
#include "tests/support/unprivileged.h"

namespace {

using lister_test::charKey;
using lister_test::key;
using lister_test::ScratchDir;
using lister_test::writeFile;
using test_support::EnvVar;
using test_support::GzTar;

// A key carries its scan code and its character, and both are given here, as the keyboard would
// send them.
constexpr console::Key kEsc{console::scan::esc, 27};
constexpr console::Key kCtrlC{0x2e, 3};

// A console whose clock moves on by `stepMs` whenever it is read, as a real
// one does while an archive is unpacked.
class MovingClockConsole : public console::TestConsole {
 public:
  explicit MovingClockConsole(std::uint64_t stepMs, int rows = 25)
      : TestConsole(rows), stepMs_(stepMs) {}
  // The clock moves before it is read, so even the first reading is one step on. With a step of 5,
  // a hundred readings make half a second, and no test has to sleep for it.
  std::uint64_t nowMs() override {
    advance(stepMs_);
    return TestConsole::nowMs();
  }

 private:
  std::uint64_t stepMs_;
};

// The whole row comes back with its blanks, which is why an empty status row compares equal to 80
// spaces.
std::string statusText(const console::TestConsole& c) {
  return c.screen().rowText(lister::statusRow(c));
}

TEST(ArchiveScreen, TheProgressLineComesAfterHalfASecondAndThenEscOrCtrlCStops) {
  struct Case {
    const char* what;
    // Without a value nothing is typed, which is not the same as a key that is dropped.
    std::optional<console::Key> typed;
    bool goesOn;
  };
  const Case cases[] = {
      {.what = "Esc", .typed = kEsc, .goesOn = false},
      {.what = "Ctrl-C", .typed = kCtrlC, .goesOn = false},
      {.what = "another key is dropped", .typed = charKey('x'), .goesOn = true},
      {.what = "no key", .typed = std::nullopt, .goesOn = true},
  };
  // 5 of 20 bytes read give the 25%, and 3'000'000 unpacked bytes give 3 MB, a megabyte being a
  // million bytes here.
  const list::ArchiveProgress progress{.read = 5, .size = 20, .unpacked = 3'000'000};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console::TestConsole console;
    // The half second counts from the making of the line, so it must be made before the clock is
    // moved on.
    lister::ArchiveProgressLine line(console, "Looking for the lists in LISTS.TGZ");
    if (c.typed) console.pushKey(*c.typed);
    // One or none, depending on the case; the check before the half second compares with this
    // count.
    const std::size_t typed = console.keysLeft();
    // One millisecond short of the time: goOn must neither draw nor take the key yet, not even
    // Esc.
    console.advance(lister::ArchiveProgressLine::kShownAfterMs - 1);
    EXPECT_TRUE(line.goOn(progress));
    EXPECT_EQ(statusText(console), std::string(80, ' ')) << "nothing shown yet";
    EXPECT_EQ(console.keysLeft(), typed) << "a key typed ahead stays for what follows";
    // This last millisecond completes the wait, so the next goOn both draws the line and reads the
    // key.
    console.advance(1);
    EXPECT_EQ(line.goOn(progress), c.goesOn);
    // The row is expected in the stopping cases too, so the line is drawn even by the call that
    // returns false.
    EXPECT_EQ(statusText(console),
              "  Looking for the lists in LISTS.TGZ: 25% read, 3 MB unpacked"
              "        Esc: stop  ");
    EXPECT_EQ(console.screen().at(1, lister::statusRow(console)).attr, 0x1F);
    // The key is used up whether it stopped the reading or not; an x left over would reach
    // whatever reads keys next.
    EXPECT_EQ(console.keysLeft(), 0u);
  }
}

TEST(ArchiveScreen, TheProgressLineFitsItsFiguresIntoOneRow) {
  struct Case {
    std::string what;
    list::ArchiveProgress progress;
    // The expected row without its padding and the Esc hint, which the check adds.
    std::string line;
  };
  // Longer than the row itself, so that the name has to be cut to leave room for the figures.
  const std::string longName(100, 'n');
  // A size of 0 counts as 100% read instead of being divided by. 999 of 1000 rounds down to 99%,
  // and 4'294'967'296 bytes, one more than 32 bits hold, still give 4294 MB. The long name keeps
  // 32 letters: 9 columns before them and 26 for the figures make 67, which leaves two blanks
  // before the hint at column 70.
  const Case cases[] = {
      {.what = "Looking for the lists in L.ZIP",
       .progress = {.read = 0, .size = 0, .unpacked = 0},
       .line = "  Looking for the lists in L.ZIP: 100% read, 0 MB unpacked"},
      {.what = "Taking ALLFILES.TXT out of L.TGZ",
       .progress = {.read = 999, .size = 1000, .unpacked = 4'294'967'296},
       .line = "  Taking ALLFILES.TXT out of L.TGZ: 99% read, 4294 MB unpacked"},
      {.what = "Taking " + longName,
       .progress = {.read = 1, .size = 3, .unpacked = 12'345'678},
       .line = "  Taking " + std::string(32, 'n') + ": 33% read, 12 MB unpacked"},
  };
  console::TestConsole console;
  for (const Case& c : cases) {
    const lister::ArchiveProgressLine line(console, c.what);
    // 69 columns of text and the 11 of the hint fill the 80. An expected line may not be longer
    // than 69, since the subtraction is unsigned and would wrap.
    EXPECT_EQ(line.line(c.progress), c.line + std::string(69 - c.line.size(), ' ') + "Esc: stop  ");
  }
}

// A compressed tar whose lists lie behind 8 MiB of zeros.
void writeSlowArchive(const std::string& name, const std::vector<std::string>& lists) {
  GzTar tar;
  // The zeros go in first, so the reader has to unpack 8 MiB before it meets a list, while the
  // archive itself stays small.
  tar.zeros("ZEROS.BIN", 8 * GzTar::kMiB);
  for (const std::string& list : lists) tar.member(list, list + "\r\n");
  writeFile(name, tar.finish());
}

TEST(ArchiveScreen, EscOrCtrlCWhileAnArchiveIsReadEndsTheProgramLeavingNothing) {
  struct Case {
    const char* what;
    // One list is taken without asking; two bring up the pick list, and with it the copying as a
    // second reading.
    std::vector<std::string> lists;
    std::vector<console::Key> keys;  // the second reading's after the pick list's Down and Enter
  };
  const Case cases[] = {
      {.what = "Esc while the lists are looked for", .lists = {"ALLFILES.TXT"}, .keys = {kEsc}},
      {.what = "Ctrl-C while the lists are looked for",
       .lists = {"ALLFILES.TXT"},
       .keys = {kCtrlC}},
      {.what = "Esc while the list chosen is copied",
       .lists = {"ONE.TXT", "TWO.TXT"},
       .keys = {key(console::scan::down), key(console::scan::enter, 13), kEsc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    // A directory of its own, so that a copy left behind shows up as the one thing in it.
    std::filesystem::create_directory("tmp");
    const EnvVar tmpdir("TMPDIR", dir.path() + "/tmp");
    writeSlowArchive("LISTS.TGZ", c.lists);
    // The reading has to look at the clock about a hundred times before the line is up and a key
    // is taken.
    MovingClockConsole console(5);
    std::string report;
    if (c.lists.size() > 1) {
      // The pick list's keys come once it is shown; Esc then stops the copy.
      console.onScriptEnd = [&](console::TestConsole& t) {
        // The script also runs out at other moments; mouse reporting is the sign that the pick
        // list is up. Esc is pushed together with Down and Enter and lies waiting until the copy's
        // progress line takes it.
        if (t.mouseReporting()) {
          for (const console::Key& k : c.keys) t.pushKey(k);
        }
      };
    } else {
      // Typed at once, and taken when the line is up.
      console.pushKey(c.keys[0]);
    }
    const int code =
        lister::RunProgram(console, {.listPath = "LISTS.TGZ", .exportText = true}, report);
    // A stop by the user gives 1, apart from the run-time errors, whose exit code is the number in
    // their report.
    EXPECT_EQ(code, 1);
    EXPECT_EQ(report, "quobrix: LISTS.TGZ: stopped while the archive was read");
    EXPECT_TRUE(std::filesystem::is_empty("tmp"));
    EXPECT_FALSE(std::filesystem::exists("LISTS.TXT"));
  }
}

TEST(ArchiveScreen, ATemporaryDirectoryThatCannotTakeTheCopyIsTheRunTimeError) {
  struct Case {
    const char* what;
    std::string tmpdir;  // in the scratch directory
    bool isFile;
    const char* shown;  // as the report names it
  };
  const Case cases[] = {
      {.what = "missing", .tmpdir = "gone", .isFile = false, .shown = "gone"},
      {.what = "a file", .tmpdir = "file", .isFile = true, .shown = "file"},
      {.what = "a name with control bytes",
       .tmpdir = "t\x1b]0;x\x07",
       .isFile = false,
       .shown = "t\\e]0;x\\x07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    writeFile("ALLFILES.TXT", "FILE1.ZIP  a file\r\n");
    // The test needs the zip command; without the archive the checks below would mean nothing,
    // hence the assertion.
    ASSERT_EQ(test_support::runShell("zip -q LIST.ZIP ALLFILES.TXT").status, 0);
    // Only the second case puts something at the path; in the others TMPDIR names nothing at all.
    if (c.isFile) writeFile(c.tmpdir, "");
    const EnvVar tmpdir("TMPDIR", dir.path() + "/" + c.tmpdir);
    console::TestConsole console;
    std::string report;
    EXPECT_EQ(lister::RunProgram(console, {.listPath = "LIST.ZIP"}, report), 3);
    EXPECT_EQ(report, "Runtime error 3 at 0006:0010.\nquobrix: " + dir.path() + "/" + c.shown +
                          ": no such directory for temporary files (TMPDIR)");
  }
}

TEST(ArchiveScreen, ATemporaryDirectoryThatMayNotBeWrittenIsRunTimeErrorFive) {
  ScratchDir dir;
  writeFile("ALLFILES.TXT", "FILE1.ZIP  a file\r\n");
  ASSERT_EQ(test_support::runShell("zip -q LIST.ZIP ALLFILES.TXT").status, 0);
  std::filesystem::create_directory("closed");
  // The permissions are replaced as a whole: the directory can still be entered and listed, but no
  // file can be made in it.
  std::filesystem::permissions(
      "closed", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const EnvVar tmpdir("TMPDIR", dir.path() + "/closed");
  // Root may write despite the permissions, so the program has to run without privileges. The
  // callback hands back its results, and they are checked out here.
  const auto run = test_support::runUnprivileged(dir.path(), [] {
    console::TestConsole console;
    std::string report;
    const int code = lister::RunProgram(console, {.listPath = "LIST.ZIP"}, report);
    return std::make_tuple(code, report);
  });
  // Being unable to drop the privileges skips the test, whereas a run that gave no result fails
  // it.
  if (run.skipped) GTEST_SKIP() << run.reason;
  ASSERT_TRUE(run.seen) << run.reason;
  const auto [code, report] = *run.seen;
  EXPECT_EQ(code, 5);
  EXPECT_EQ(report, "Runtime error 5 at 0006:0010.\nquobrix: " + dir.path() +
                        "/closed: no temporary file may be made there (TMPDIR)");
}

// A copy that cannot be written whole (here past a file-size limit, as on a
// full disk) is the run-time error 101 at the copy's write.
TEST(ArchiveScreen, ACopyThatCannotBeWrittenIsRunTimeError101) {
  ScratchDir dir;
  // The text grows past 200'000 bytes, twice the limit set below, so the copy breaks off part way.
  // The archive is made before the limit applies.
  std::string text;
  while (text.size() < 200'000) text += "FILE" + std::to_string(text.size()) + ".ZIP  a file\r\n";
  writeFile("ALLFILES.TXT", text);
  ASSERT_EQ(test_support::runShell("zip -q LIST.ZIP ALLFILES.TXT").status, 0);
  std::filesystem::create_directory("tmp");
  const EnvVar tmpdir("TMPDIR", dir.path() + "/tmp");
  const std::optional<std::string> seen = test_support::runWithFileSizeLimit(100'000, [] {
    console::TestConsole console;
    std::string report;
    const int code = lister::RunProgram(console, {.listPath = "LIST.ZIP"}, report);
    return std::to_string(code) + "\n" + report;
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(*seen, "101\nRuntime error 101 at 0006:0020.\nquobrix: " + dir.path() +
                       "/tmp: the temporary copy of the list could not be written (the disk may "
                       "be full)");
  // The part of the copy written before the failure must be gone as well.
  EXPECT_TRUE(std::filesystem::is_empty("tmp"));
}

}  // namespace
