// Lists kept in archives as a user opens them in a terminal, the archives made
// here with Debian's own zip, 7z and tar: a list executable in a ZIP with its
// area file (requested by the list's name inside), a plain-text list in a 7z
// found by its content whatever the name (tagged by the archive's name), two
// lists in a tar.gz chosen in the pick list under its title and exported
// beside the archive; and archives refused with a line that says why:
// damaged, a damaged member, a member over the size limit, no list. A long
// reading of a compressed tar that declares 20 GiB of zeros shows its
// progress and ends at Esc or Ctrl-C, and without a terminal at SIGINT; a
// member limit that is no whole number is a usage error. The archive is never
// written, and the temporary copy leaves nothing in the temporary directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/request_story.h"
#include "tests/support/shell_run.h"
#include "tests/support/tar_image.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kLines = 40;

// Runs `command` in `dir`/src, where the members were written.
testing::AssertionResult pack(const ScratchDir& dir, const std::string& command) {
  const test_support::ShellRun run =
      test_support::runShell("cd '" + dir.path().string() + "/src' && " + command);
  if (run.status == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << command << ": " << run.output;
}

bool emptyDir(const fs::path& dir) { return fs::is_empty(dir); }

// `quobrix` on `args` in `dir`, with its temporary files in `dir`/tmp.
SessionOptions archiveRun(const ScratchDir& dir, const std::vector<std::string>& args) {
  dir.makeDir("tmp");
  SessionOptions options = listerRun(dir.path().string(), args);
  options.env.emplace_back("TMPDIR", dir.path().string() + "/tmp");
  return options;
}

TEST(ArchiveList, ZipListExecutableWithItsAreaFileRequestedByTheListsName) {
  ScratchDir dir;
  ListImage image;
  image.bbsName = "The Zip BBS";
  image.text = numberedLines(kLines);
  dir.write("src/ALLFILES.EXE", image.bytes());
  dir.write("src/ALLFILES.INF",
            infBytes({{.areaNumber = 1,
                       .areaName = "Packed area",
                       .listOffset = static_cast<std::int32_t>(image.firstLineOffset())}}));
  ASSERT_TRUE(pack(dir, "zip -q ../LISTS.ZIP ALLFILES.EXE ALLFILES.INF"));
  const std::string zip = dir.read("LISTS.ZIP");
  dir.makeDir("out");
  // The BBS line names the list inside the archive, not the archive.
  dir.write("VIVOVERA.CFG", vivoveraCfg(dir.path().string() + "/out", ""));

  PtySession s(archiveRun(dir, {"LISTS.ZIP"}));
  ASSERT_TRUE(s.waitForText("this file to a text-file by entering: LISTS.ZIP /x"));
  EXPECT_TRUE(emptyDir(dir.file("tmp"))) << "the copy has no name";
  ASSERT_TRUE(passIntroduction(s));
  ASSERT_TRUE(s.waitForText("  1 Packed area")) << "the area file from the archive";
  s.send(keys::kEsc);
  ASSERT_TRUE(waitForPage(s, 1, kLines, 23, "LISTS.ZIP"));
  EXPECT_EQ(s.screen().text(1, 1, 80), centredRow("An allfileslisting from The Zip BBS"));
  ASSERT_TRUE(pickNames(s, "r", {0, 3}, kLines, "LISTS.ZIP"));
  ASSERT_TRUE(answerExitWithYes(s));
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0) << s.dump();
  EXPECT_EQ(dir.read("out/0119020F.REQ"), "FILE0001.ZIP\r\nFILE0004.ZIP\r\n");
  EXPECT_EQ(dir.read("LISTS.ZIP"), zip) << "the archive is only read";
  EXPECT_TRUE(emptyDir(dir.file("tmp")));
  EXPECT_TRUE(waitForRestoredTerminal(s));
}

TEST(ArchiveList, SevenZipTextListFoundByContentTaggedByTheArchivesName) {
  ScratchDir dir;
  dir.write("src/ALLFILES.TXT", numberedLines(kLines));
  dir.write("src/README.DOC", "not a list\r\n");
  // An extension that says nothing: the archive is known by its content.
  ASSERT_TRUE(pack(dir, "7z a -bd -bso0 ../lists.bin ALLFILES.TXT README.DOC"));

  PtySession s(archiveRun(dir, {"lists.bin"}));
  const TerminalEmulator& screen = s.screen();
  ASSERT_TRUE(waitForPage(s, 1, kLines, 23, "lists.bin"));
  EXPECT_EQ(screen.text(1, 1, 80), centredRow("ALLFILES.TXT in lists.bin"));
  const int bells = screen.bells();
  s.send("A");
  ASSERT_TRUE(s.waitFor([&] { return screen.bells() > bells; }, "the bell for A"));
  ASSERT_TRUE(pickNames(s, "t", {1}, kLines, "lists.bin"));
  ASSERT_TRUE(answerExitWithYes(s));
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0) << s.dump();
  EXPECT_EQ(dir.read("lists.TAG"), "FILE0002.ZIP\r\n");
  EXPECT_TRUE(waitForRestoredTerminal(s));
}

TEST(ArchiveList, TarGzOfTwoListsAsksWhichAndExportsBesideTheArchive) {
  ScratchDir dir;
  dir.write("src/FILES.BBS", numberedLines(5));
  dir.write("src/new/NEWFILES.LST", numberedLines(kLines));
  dir.makeDir("dl");
  ASSERT_TRUE(pack(dir, "tar czf ../dl/lists.tar.gz FILES.BBS new/NEWFILES.LST"));

  PtySession s(archiveRun(dir, {"dl/lists.tar.gz", "/x"}));
  ASSERT_TRUE(s.waitForText("new/NEWFILES.LST"));
  ASSERT_TRUE(s.screen().screenContains("FILES.BBS"));
  EXPECT_EQ(s.screen().text(1, 1, 80), centredRow("Lists in lists.tar.gz"));
  EXPECT_EQ(trimRight(s.screen().text(1, 25, 80)),
            "  \u2191\u2193 PgUp PgDn Home End : move      Enter : take this list      Esc : none");
  s.send(keys::kDown);
  s.send(keys::kEnter);
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0) << s.dump();
  EXPECT_EQ(dir.read("dl/lists.TXT"), numberedLines(kLines));
  EXPECT_TRUE(s.screen().screenContains(
      "The list contained in lists.tar.gz has been exported to lists.TXT."));
  EXPECT_TRUE(waitForRestoredTerminal(s));
}

TEST(ArchiveList, RefusedArchivesSayWhyAndGiveTheTerminalBack) {
  struct Case {
    const char* what;
    const char* pack;   // run in src/, where ALLFILES.TXT of 2,000 bytes lies
    const char* spoil;  // a shell command run on ../LIST.ZIP after, or ""
    const char* limit;  // QUOBRIX_MEMBER_LIMIT, or ""
    const char* line;   // what standard error begins with
  };
  const Case cases[] = {
      {.what = "cut short",
       .pack = "zip -q ../LIST.ZIP ALLFILES.TXT",
       .spoil = "truncate -s 60 ../LIST.ZIP",
       .limit = "",
       .line = "quobrix: LIST.ZIP: the archive cannot be read: "},
      {.what = "a damaged member",
       .pack = "zip -q ../LIST.ZIP ALLFILES.TXT",
       .spoil = "printf 'XXXXXXXX' | dd of=../LIST.ZIP bs=1 seek=80 conv=notrunc status=none",
       .limit = "",
       .line = "quobrix: LIST.ZIP: ALLFILES.TXT: "},
      {.what = "over the limit",
       .pack = "zip -q ../LIST.ZIP ALLFILES.TXT",
       .spoil = "",
       .limit = "1999",
       .line = "quobrix: LIST.ZIP: ALLFILES.TXT is 2000 bytes, more than the 1999 a list may have"},
      {.what = "no list",
       .pack = "mv ALLFILES.TXT ALLFILES.DOC && zip -q ../LIST.ZIP ALLFILES.DOC",
       .spoil = "",
       .limit = "",
       .line = "quobrix: LIST.ZIP: the archive holds no list (no list executable, no *.TXT, "
               "*.LST or FILES.BBS)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::string text;
    for (int i = 0; text.size() < 2000; ++i) text += numberedLine(i % 9999 + 1) + "\r\n";
    text.resize(2000);
    dir.write("src/ALLFILES.TXT", text);
    ASSERT_TRUE(pack(dir, c.pack));
    if (*c.spoil != '\0') {
      ASSERT_TRUE(pack(dir, c.spoil));
    }
    SessionOptions options = archiveRun(dir, {"LIST.ZIP"});
    if (*c.limit != '\0') options.env.emplace_back("QUOBRIX_MEMBER_LIMIT", c.limit);
    PtySession s(options);
    ASSERT_TRUE(s.waitForExit());
    EXPECT_EQ(s.exitCode(), 1) << s.dump();
    EXPECT_EQ(s.errorOutput().rfind(c.line, 0), 0u) << s.errorOutput();
    EXPECT_EQ(s.errorOutput().find('\n'), s.errorOutput().size() - 1) << "one line";
    EXPECT_TRUE(emptyDir(dir.file("tmp")));
    EXPECT_TRUE(waitForRestoredTerminal(s));
  }
}

// A compressed tar of 20 MB whose first member declares 20 GiB of zeros,
// followed by its list; with a limit that lets it be read.
void writeBomb(const ScratchDir& dir, const std::string& name, std::uint64_t zerosGiB) {
  test_support::GzTar tar;
  tar.zeros("ZEROS.BIN", zerosGiB << 30);
  tar.member("ALLFILES.TXT", numberedLines(kLines));
  dir.write(name, tar.finish());
}

constexpr const char* kBombLimit = "68719476736";  // 64 GiB

TEST(ArchiveList, EscOrCtrlCWhileABigArchiveIsReadEndTheViewerLeavingNothing) {
  struct Case {
    const char* what;
    const char* key;
  };
  const Case cases[] = {{.what = "Esc", .key = keys::kEsc}, {.what = "Ctrl-C", .key = "\x03"}};
  ScratchDir dir;
  writeBomb(dir, "BOMB.TGZ", 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionOptions options = archiveRun(dir, {"BOMB.TGZ"});
    options.env.emplace_back("QUOBRIX_MEMBER_LIMIT", kBombLimit);
    PtySession s(options);
    // The line comes once the reading takes half a second.
    ASSERT_TRUE(s.waitForText("Looking for the lists in BOMB.TGZ: "));
    EXPECT_TRUE(s.screen().screenContains("Esc: stop"));
    s.send(c.key);
    ASSERT_TRUE(s.waitForExit());
    EXPECT_EQ(s.exitCode(), 1) << s.dump();
    EXPECT_EQ(s.errorOutput(), "quobrix: BOMB.TGZ: stopped while the archive was read\n");
    EXPECT_TRUE(emptyDir(dir.file("tmp")));
    EXPECT_TRUE(waitForRestoredTerminal(s));
  }
}

// Whether process `pid` holds a file of `dir` open.
bool holdsFileIn(pid_t pid, const std::string& dir) {
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const fs::path target = fs::read_symlink(fd.path(), ec);
    if (!ec && target.string().rfind(dir + "/", 0) == 0) return true;
  }
  return false;
}

// Without a terminal (the export from a script) Ctrl-C is SIGINT, which ends
// the program at once; the copy in the temporary directory has no name to
// leave behind.
TEST(ArchiveList, SigintWhileAListIsCopiedFromAScriptLeavesNothingInTmpdir) {
  ScratchDir dir;
  dir.makeDir("tmp");
  test_support::GzTar tar;
  tar.zeros("ALLFILES.TXT", std::uint64_t{8} << 30);
  dir.write("BIG.TGZ", tar.finish());
  const std::string tmp = dir.file("tmp");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::signal(SIGINT, SIG_DFL);
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ::setenv("QUOBRIX_MEMBER_LIMIT", kBombLimit, 1);
    ::execl(QUOBRIX_BINARY, QUOBRIX_BINARY, "BIG.TGZ", "/x", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool copying = false;
  while (!copying && std::chrono::steady_clock::now() < deadline) {
    copying = holdsFileIn(pid, tmp);
    if (!copying) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(pid, SIGINT);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(copying) << "the copy was never seen under way";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_TRUE(emptyDir(tmp));
}

TEST(ArchiveList, AMemberLimitThatIsNoWholeNumberIsAUsageError) {
  ScratchDir dir;
  dir.write("src/ALLFILES.TXT", numberedLines(kLines));
  ASSERT_TRUE(pack(dir, "zip -q ../LIST.ZIP ALLFILES.TXT"));
  for (const char* limit : {"-1", "5 ", "4GiB"}) {
    SCOPED_TRACE(limit);
    const test_support::ShellRun run =
        test_support::runShell("cd '" + dir.path().string() + "' && QUOBRIX_MEMBER_LIMIT='" +
                               limit + "' '" + QUOBRIX_BINARY "' LIST.ZIP /x");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output.rfind("quobrix: QUOBRIX_MEMBER_LIMIT is \"" + std::string(limit) +
                                   "\", not a whole number of bytes\nUsage: ",
                               0),
              0u)
        << run.output;
    EXPECT_FALSE(dir.exists("LIST.TXT"));
  }
}

}  // namespace
}  // namespace e2e
