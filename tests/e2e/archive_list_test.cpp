// Lists kept in archives as a user opens them in a terminal, the archives made
// here with Debian's own zip, 7z and tar: a list executable in a ZIP with its
// area file (requested by the list's name inside), a plain-text list in a 7z
// found by its content whatever the name (tagged by the archive's name), two
// lists in a tar.gz chosen in the pick list and exported beside the archive;
// and archives refused with a line that says why: damaged, a damaged member,
// a member over the size limit, no list. The archive is never written, and
// the temporary copy leaves nothing in the temporary directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/request_story.h"
#include "tests/support/shell_run.h"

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

}  // namespace
}  // namespace e2e
