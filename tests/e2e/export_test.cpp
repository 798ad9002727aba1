// `quobrix DIR/ALLFILES.EXE /x`: the list copied to DIR/ALLFILES.TXT, whatever the
// current directory, with the progress messages left on the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>

#include "tests/e2e/list_image.h"
#include "tests/e2e/lister_story.h"
#include "tests/support/shell_run.h"

namespace e2e {
namespace {

TEST(Export, WritesTheTextBesideTheExecutableByteForByte) {
  ScratchDir dir;
  const std::string longLine = [] {
    std::string s = "L300:";
    while (s.size() < 300) s += static_cast<char>('a' + s.size() % 26);
    return s;
  }();
  ListImage image;
  image.bbsName = "Export BBS";
  image.imageSize = 1024;  // a full last page: the list starts right at 1024
  image.text = "First line with trailing blanks   \r\n" + longLine +
               "\r\n"
               "lone CR here\rsecond half\r\n"
               "lone LF here\nstays\r\n"
               "\r\n"
               "last line before ctrl-z\x1a after it\r\nnever exported\r\n";
  dir.write("dl/ALLFILES.EXE", image.bytes());
  chmod(dir.file("dl/ALLFILES.EXE").c_str(), 0444);  // read-only: read, never written

  PtySession s(listerRun(dir.path().string(), {"dl/ALLFILES.EXE", "/x"}));
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0) << s.dump();
  EXPECT_EQ(s.errorOutput(), "");

  const std::string expected = "First line with trailing blanks   \r\n" + longLine.substr(0, 255) +
                               "\r\n"
                               "lone CR here\r\n"
                               "second half\r\n"
                               "lone LF here\nstays\r\n"
                               "\r\n"
                               "last line before ctrl-z\r\n";
  EXPECT_EQ(dir.read("dl/ALLFILES.TXT"), expected);
  EXPECT_FALSE(dir.exists("ALLFILES.TXT")) << "written into the current directory";

  const std::vector<std::string> rows = {
      "Exporting the list contained in ALLFILES.EXE to ALLFILES.TXT.",
      "",
      "Exporting line     7",
      "",
      "The list contained in ALLFILES.EXE has been exported to ALLFILES.TXT.",
  };
  ASSERT_TRUE(s.waitFor(
      [&] {
        for (std::size_t i = 0; i < rows.size(); ++i) {
          if (trimRight(s.screen().rowText(static_cast<int>(i) + 1)) != rows[i]) return false;
        }
        return true;
      },
      "the three export messages on rows 1, 3 and 5"));
  // Written in light grey on black, not in the terminal's own colours.
  for (int row : {1, 3, 5}) {
    const ShownCell c = s.screen().cell(1, row);
    EXPECT_EQ(describe(c.fg), describe(dosColour(7))) << "row " << row;
    EXPECT_EQ(describe(c.bg), describe(dosColour(0))) << "row " << row;
  }
  ASSERT_TRUE(waitForRestoredTerminal(s));
  EXPECT_EQ(s.screen().cursorRow(), 6);
  EXPECT_EQ(s.screen().cursorCol(), 1);
}

// Under a file-size limit (`ulimit -f`) the write past it fails as on a full
// disk: the run-time error 101, not the kernel's SIGXFSZ with the terminal
// left raw and "File size limit exceeded".
TEST(Export, PastAFileSizeLimitIsRunTimeError101) {
  ScratchDir dir;
  ListImage image;
  for (int i = 0; i < 20000; ++i) image.text += "line " + std::to_string(i) + "\r\n";
  dir.write("ALLFILES.EXE", image.bytes());
  SessionOptions o = listerRun(dir.path().string(), {"ALLFILES.EXE", "/x"});
  o.fileSizeLimit = 4096;
  PtySession s(o);
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.termSignal(), 0) << s.dump();
  EXPECT_EQ(s.exitCode(), 101) << s.dump();
  EXPECT_EQ(
      s.errorOutput(),
      "Runtime error 101 at 0003:0052.\nquobrix: ALLFILES.TXT: could not be written (the disk "
      "may be full)\n");
  ASSERT_TRUE(waitForRestoredTerminal(s));
}

TEST(Export, RunsWithoutATerminalAndPrintsItsMessages) {
  // From a script or a pipe there is no terminal: the export needs none.
  ScratchDir dir;
  ListImage image;
  image.text = "one\r\ntwo \x1b[2J\r\n";
  dir.write("ALLFILES.EXE", image.bytes());
  const test_support::ShellRun run = test_support::runShell(
      "cd '" + dir.path().string() + "' && '" QUOBRIX_BINARY "' ALLFILES.EXE /X");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output,
            "Exporting the list contained in ALLFILES.EXE to ALLFILES.TXT.\n"
            "\n"
            "Exporting line     2\n"
            "\n"
            "The list contained in ALLFILES.EXE has been exported to ALLFILES.TXT.\n");
  EXPECT_EQ(dir.read("ALLFILES.TXT"), "one\r\ntwo \x1b[2J\r\n");
}

}  // namespace
}  // namespace e2e
