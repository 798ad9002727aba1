// quobrix run from a script, without a terminal: a table of command lines
// with their exit codes, standard output, standard error and the file they
// write (options before and after the list, mistakes refused before anything
// runs); an archive's list named by --member, and an archive of several lists
// refused without it; the export to the file --output names or to standard
// output; a missing list reported as such whatever the terminal; and lists
// that are no regular file (a FIFO, a pipe), read once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/list_image.h"
#include "tests/e2e/scratch_dir.h"
#include "tests/support/program_run.h"
#include "tests/support/run_time_report.h"
#include "tests/support/shell_run.h"

namespace e2e {
namespace {

constexpr const char* kUsageLine = "Usage: quobrix [OPTION]... LIST.EXE [/x]\n";

test_support::ProgramRun quobrix(const ScratchDir& dir, const std::vector<std::string>& args,
                                 std::vector<std::pair<std::string, std::string>> env = {}) {
  test_support::ProgramOptions o;
  o.argv = {QUOBRIX_BINARY};
  o.argv.insert(o.argv.end(), args.begin(), args.end());
  o.workDir = dir.path().string();
  o.env = std::move(env);
  o.env.emplace_back("TMPDIR", dir.path().string() + "/tmp");
  o.unset = {"QUOBRIX_CODEPAGE"};
  return test_support::runProgram(o);
}

// A shell command line run in `dir` (for pipes and FIFOs), with $Q the program.
test_support::ProgramRun shell(const ScratchDir& dir, const std::string& command) {
  test_support::ProgramOptions o;
  o.argv = {"/bin/sh", "-c", command};
  o.workDir = dir.path().string();
  o.env = {{"Q", QUOBRIX_BINARY}, {"TMPDIR", dir.path().string() + "/tmp"}};
  return test_support::runProgram(o);
}

// The three messages of an export of `list` to `shown`, as text.
std::string exportMessages(const std::string& list, const std::string& shown, int lines) {
  std::string counter = std::to_string(lines);
  counter.insert(0, counter.size() < 5 ? 5 - counter.size() : 0, ' ');
  return "Exporting the list contained in " + list + " to " + shown + ".\n\nExporting line " +
         counter + "\n\nThe list contained in " + list + " has been exported to " + shown + ".\n";
}

testing::AssertionResult pack(const ScratchDir& dir, const std::string& command) {
  const test_support::ShellRun run =
      test_support::runShell("cd '" + dir.path().string() + "' && " + command);
  if (run.status == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << command << ": " << run.output;
}

const std::string kText = "one \x80\r\ntwo\r\n";  // 0x80 is Ç in 437 and А in 866

TEST(Script, CommandLinesWithTheirExitCodesAndOutputs) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string output = "";        // standard output, exactly
    std::string errorLine = "";     // the first line of standard error ("": none at all)
    bool usage = false;             // the usage text follows that line
    const char* written = nullptr;  // the export file, holding `bytes`
    std::string bytes = "";
  };
  const std::string plain = kText;
  const std::string utf8866 = "one \xd0\x90\r\ntwo\r\n";
  const Case cases[] = {
      {.args = {"ALLFILES.EXE", "/x"},
       .code = 0,
       .output = exportMessages("ALLFILES.EXE", "ALLFILES.TXT", 2),
       .written = "ALLFILES.TXT",
       .bytes = plain},
      // Options after the list's name count as before it.
      {.args = {"ALLFILES.EXE", "/x", "--codepage", "866", "--utf8"},
       .code = 0,
       .output = exportMessages("ALLFILES.EXE", "ALLFILES.TXT", 2),
       .written = "ALLFILES.TXT",
       .bytes = utf8866},
      {.args = {"--utf8", "ALLFILES.EXE", "--codepage=866", "/X"},
       .code = 0,
       .output = exportMessages("ALLFILES.EXE", "ALLFILES.TXT", 2),
       .written = "ALLFILES.TXT",
       .bytes = utf8866},
      {.args = {"ALLFILES.EXE", "/x", "--utf-8"},
       .code = 2,
       .errorLine = "quobrix: unknown option --utf-8",
       .usage = true},
      {.args = {"--codepge", "866", "ALLFILES.EXE", "/x"},
       .code = 2,
       .errorLine = "quobrix: unknown option --codepge",
       .usage = true},
      {.args = {"ALLFILES.EXE", "/x", "--codepage"},
       .code = 2,
       .errorLine = "quobrix: --codepage needs a code page number",
       .usage = true},
      {.args = {"ALLFILES.EXE", "--codepage", "866x", "/x"},
       .code = 2,
       .errorLine = "quobrix: code page 866x (--codepage) cannot be converted by this system",
       .usage = true},
      {.args = {"ALLFILES.EXE", "/x", "--codepage", "932"},
       .code = 2,
       .errorLine = "quobrix: code page 932 (--codepage) takes more than one byte for some "
                    "characters; the viewer shows one byte a cell",
       .usage = true},
      {.args = {"ALLFILES.EXE", "--utf8"},
       .code = 2,
       .errorLine = "quobrix: --utf8 goes with /x (the export)",
       .usage = true},
      {.args = {"ALLFILES.EXE", "--output", "OUT.TXT"},
       .code = 2,
       .errorLine = "quobrix: --output goes with /x (the export)",
       .usage = true},
      {.args = {"ALLFILES.EXE", "/x", "--member"},
       .code = 2,
       .errorLine = "quobrix: --member needs the name of a list in the archive",
       .usage = true},
      {.args = {"-dash.exe", "/x"},
       .code = 2,
       .errorLine = "quobrix: unknown option -dash.exe",
       .usage = true},
      {.args = {"--", "-dash.exe", "/x"},
       .code = 0,
       .output = exportMessages("-dash.exe", "-dash.TXT", 2),
       .written = "-dash.TXT",
       .bytes = plain},
      {.args = {"ALLFILES.EXE", "/x", "--", "--utf8"},
       .code = 0,
       .output = exportMessages("ALLFILES.EXE", "ALLFILES.TXT", 2),
       .written = "ALLFILES.TXT",
       .bytes = plain},
      // The list's own parameters: only the first is looked at.
      {.args = {"ALLFILES.EXE", "-x"},
       .code = 1,
       .errorLine = "quobrix: standard input and output must be a terminal"},
      {.args = {"ALLFILES.EXE", "more", "/x"},
       .code = 1,
       .errorLine = "quobrix: standard input and output must be a terminal"},
      {.args = {"ALLFILES.EXE", "/x", "more"},
       .code = 0,
       .output = exportMessages("ALLFILES.EXE", "ALLFILES.TXT", 2),
       .written = "ALLFILES.TXT",
       .bytes = plain},
      {.args = {"ALLFILES.EXE", "/x", "--help"}, .code = 0, .output = "Usage:"},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    ScratchDir dir;
    dir.makeDir("tmp");
    ListImage image;
    image.text = kText;
    dir.write("ALLFILES.EXE", image.bytes());
    dir.write("-dash.exe", image.bytes());
    const test_support::ProgramRun run = quobrix(dir, c.args);
    EXPECT_EQ(run.status, c.code) << run.errors;
    if (c.output == "Usage:") {
      EXPECT_EQ(run.output.rfind(kUsageLine, 0), 0u) << run.output;
    } else {
      EXPECT_EQ(run.output, c.output);
    }
    if (c.errorLine.empty()) {
      EXPECT_EQ(run.errors, "");
    } else {
      EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), c.errorLine) << run.errors;
      EXPECT_EQ(run.errors.find(kUsageLine) != std::string::npos, c.usage) << run.errors;
    }
    if (c.written != nullptr) {
      EXPECT_EQ(dir.read(c.written), c.bytes);
    } else {
      EXPECT_FALSE(dir.exists("ALLFILES.TXT")) << "nothing is exported";
      EXPECT_FALSE(dir.exists("OUT.TXT"));
    }
  }
}

// TWO.ZIP holds two plain-text lists; --member names one by its path inside
// the archive in any case, and without a terminal nothing else can choose.
TEST(Script, MemberNamesTheArchivesList) {
  ScratchDir dir;
  dir.makeDir("tmp");
  dir.write("src/A.TXT", "list a\r\n");
  dir.write("src/lists/B.TXT", "list b\r\n");
  ASSERT_TRUE(pack(dir, "cd src && zip -q -r ../TWO.ZIP A.TXT lists"));
  const std::string zip = dir.read("TWO.ZIP");
  ListImage image;
  image.text = kText;
  dir.write("ALLFILES.EXE", image.bytes());

  struct Case {
    std::vector<std::string> args;
    int code;
    std::string errors;         // standard error, exactly
    std::string exported = "";  // TWO.TXT; empty: not written
  } cases[] = {
      {.args = {"TWO.ZIP", "/x"},
       .code = 1,
       .errors = "quobrix: TWO.ZIP: holds several lists (A.TXT, lists/B.TXT): name one with "
                 "--member NAME\n"},
      {.args = {"--member", "LISTS/b.txt", "TWO.ZIP", "/x"},
       .code = 0,
       .errors = "",
       .exported = "list b\r\n"},
      {.args = {"TWO.ZIP", "/x", "--member=a.txt"},
       .code = 0,
       .errors = "",
       .exported = "list a\r\n"},
      {.args = {"TWO.ZIP", "/x", "--member", "B.TXT"},
       .code = 1,
       .errors = "quobrix: TWO.ZIP: holds no list named B.TXT (its lists: A.TXT, lists/B.TXT)\n"},
      {.args = {"TWO.ZIP", "/x", "--member", "\x1b[2J"},
       .code = 1,
       .errors = "quobrix: TWO.ZIP: holds no list named \\e[2J (its lists: A.TXT, lists/B.TXT)\n"},
      {.args = {"ALLFILES.EXE", "/x", "--member", "A.TXT"},
       .code = 2,
       .errors = "quobrix: ALLFILES.EXE: is no archive, and --member names a list in one\n"},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    std::filesystem::remove(dir.file("TWO.TXT"));
    const test_support::ProgramRun run = quobrix(dir, c.args);
    EXPECT_EQ(run.status, c.code);
    EXPECT_EQ(run.errors, c.errors);
    if (c.exported.empty()) {
      EXPECT_EQ(run.output, "");
      EXPECT_FALSE(dir.exists("TWO.TXT"));
    } else {
      EXPECT_EQ(run.output, exportMessages("TWO.ZIP", "TWO.TXT", 1));
      EXPECT_EQ(dir.read("TWO.TXT"), c.exported);
    }
    EXPECT_FALSE(dir.exists("ALLFILES.TXT"));
    EXPECT_EQ(dir.read("TWO.ZIP"), zip);
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp")));
  }
}

TEST(Script, OutputGoesToTheFileNamedOrToStandardOutput) {
  ScratchDir dir;
  dir.makeDir("tmp");
  dir.write("ALLFILES.TXT", kText);
  {
    // A plain-text list exported in UTF-8 without renaming it first.
    const test_support::ProgramRun run = quobrix(
        dir, {"ALLFILES.TXT", "/x", "--utf8", "--output", "out/ALL-UTF8.TXT", "--codepage", "866"});
    EXPECT_EQ(run.status, 3) << "out/ does not exist yet: " << run.errors;
    dir.makeDir("out");
  }
  {
    const test_support::ProgramRun run = quobrix(
        dir, {"ALLFILES.TXT", "/x", "--utf8", "--output", "out/ALL-UTF8.TXT", "--codepage", "866"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output, exportMessages("ALLFILES.TXT", "out/ALL-UTF8.TXT", 2));
    EXPECT_EQ(dir.read("out/ALL-UTF8.TXT"), "one \xd0\x90\r\ntwo\r\n");
    EXPECT_EQ(dir.read("ALLFILES.TXT"), kText);
  }
  {
    // To standard output: the export there, its messages on standard error.
    const test_support::ProgramRun run = quobrix(dir, {"--output", "-", "ALLFILES.TXT", "/x"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, kText);
    EXPECT_EQ(run.errors, exportMessages("ALLFILES.TXT", "standard output", 2));
  }
  {
    // Appended to what the script wrote before it, as a pipe or `>>` takes it.
    const test_support::ProgramRun run =
        shell(dir, "{ echo before; \"$Q\" ALLFILES.TXT /x --output -; } >>out/both 2>/dev/null");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir.read("out/both"), "before\n" + kText);
  }
  {
    // Never through a symbolic link: what it points to is left alone.
    dir.write("victim", "keep me");
    ASSERT_EQ(::symlink("victim", dir.file("out/link.txt").c_str()), 0);
    const test_support::ProgramRun run =
        quobrix(dir, {"ALLFILES.TXT", "/x", "--output", "out/link.txt"});
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(
        run.errors,
        test_support::reportLine(5, dos::CheckSite::exportCreate) +
            "\nquobrix: out/link.txt: is a symbolic link, and nothing is written through it\n");
    EXPECT_EQ(dir.read("victim"), "keep me");
  }
}

// Whatever standard input and output are, a missing or unreadable list is its
// run-time error, said before anything else is looked at.
TEST(Script, AMissingListIsItsRunTimeErrorWhateverTheTerminal) {
  ScratchDir dir;
  dir.makeDir("tmp");
  dir.makeDir("adir");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env = {};
    int code;
    std::string plainWords;
  } cases[] = {
      {.args = {"nosuch.exe"}, .code = 2, .plainWords = "quobrix: nosuch.exe: no such file"},
      {.args = {"nosuch.exe"},
       .env = {{"TERM", "dumb"}},
       .code = 2,
       .plainWords = "quobrix: nosuch.exe: no such file"},
      {.args = {"nosuch.exe", "/x"}, .code = 2, .plainWords = "quobrix: nosuch.exe: no such file"},
      {.args = {"nodir/nosuch.exe"},
       .code = 3,
       .plainWords = "quobrix: nodir/nosuch.exe: the directory nodir does not exist"},
      // A directory alone is the shelf's; it cannot be exported as one list.
      {.args = {"adir", "/x"}, .code = 5, .plainWords = "quobrix: adir: is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const test_support::ProgramRun run = quobrix(dir, c.args, c.env);
    EXPECT_EQ(run.status, c.code);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, test_support::reportLine(c.code, dos::CheckSite::listOpen) + "\n" +
                              c.plainWords + "\n");
  }
}

// A FIFO or a pipe gives its bytes once: they are read once into a temporary
// copy and viewed or exported from there; its export has no place beside it.
TEST(Script, AListThatIsNoRegularFileIsReadOnce) {
  ScratchDir dir;
  dir.makeDir("tmp");
  dir.write("src/ALLFILES.TXT", kText);
  ASSERT_TRUE(pack(dir, "cd src && zip -q ../LISTS.ZIP ALLFILES.TXT"));
  ListImage image;
  image.text = kText;
  dir.write("ALLFILES.EXE", image.bytes());
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string command;
    int code;
    std::string errors;
    std::string exported = "";  // out.txt
  } cases[] = {
      {.what = "a FIFO of a plain-text list",
       .command = "cat src/ALLFILES.TXT >fifo & \"$Q\" fifo /x --output out.txt",
       .code = 0,
       .errors = "",
       .exported = kText},
      {.what = "a pipe of a list executable",
       .command = "cat ALLFILES.EXE | \"$Q\" /dev/stdin /x --output out.txt",
       .code = 0,
       .errors = "",
       .exported = kText},
      {.what = "a pipe of an archive",
       .command = "cat LISTS.ZIP | \"$Q\" /dev/stdin /x --output out.txt",
       .code = 0,
       .errors = "",
       .exported = kText},
      {.what = "a pipe to a pipe",
       .command = "cat LISTS.ZIP | \"$Q\" /dev/stdin /x --output - | cat >out.txt",
       .code = 0,
       .errors = exportMessages("stdin", "standard output", 2),
       .exported = kText},
      // Not a byte is read: the FIFO has no writer, and nothing waits for one.
      {.what = "no --output",
       .command = "\"$Q\" fifo /x",
       .code = 2,
       .errors = "quobrix: fifo: is no regular file, so its export has no place beside it: name "
                 "the export's file with --output FILE (--output - for standard output)\n"},
      {.what = "more than a list may hold",
       .command = "QUOBRIX_MEMBER_LIMIT=10 \"$Q\" /dev/zero /x --output out.txt",
       .code = 1,
       .errors = "quobrix: /dev/zero: is no regular file, and more than the 10 bytes a list may "
                 "have came from it\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir.file("out.txt"));
    const test_support::ProgramRun run = shell(dir, c.command);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, c.code);
    EXPECT_EQ(run.errors, c.errors);
    if (c.exported.empty()) {
      EXPECT_FALSE(dir.exists("out.txt"));
    } else {
      EXPECT_EQ(dir.read("out.txt"), c.exported);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp")));
  }
}

}  // namespace
}  // namespace e2e
