// Plain-text lists as a user opens them in a terminal (ALLFILES.TXT, FILES.BBS:
// any file that does not begin with "MZ"): the first page at once with the
// file's name in the title bar, no introduction, A without an area file
// beeping, an area file beside it offered, tagging and requests by the file's
// own name, and the export beside it that never writes over the list itself.
#include <gtest/gtest.h>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/request_story.h"
#include "tests/support/run_time_report.h"

namespace e2e {
namespace {

constexpr int kLines = 40;

std::string cfgFor(const std::string& listName, const std::string& outbound) {
  return "Outbound " + outbound + "\r\nNetmail \r\n2\r\n280\r\n1\r\n0\r\n" + listName +
         " 2:281/527 C\r\n";
}

TEST(PlainTextList, ShownAtOnceTaggedAndTheAreaKeyBeepsWithoutAnAreaFile) {
  ScratchDir dir;
  dir.write("ALLFILES.TXT", numberedLines(kLines));
  PtySession s(listerRun(dir.path().string(), {"ALLFILES.TXT"}));
  const TerminalEmulator& screen = s.screen();
  ASSERT_TRUE(waitForPage(s, 1, kLines, 23, "ALLFILES.TXT"));
  EXPECT_EQ(screen.text(1, 1, 80), centredRow("ALLFILES.TXT"));
  EXPECT_FALSE(screen.screenContains("Press a key")) << "no introduction, no notice";

  const int bells = screen.bells();
  s.send("a");
  ASSERT_TRUE(s.waitFor([&] { return screen.bells() > bells; }, "the bell for A"));
  s.send("i");
  ASSERT_TRUE(s.waitForText("No information present."));
  s.send(keys::kEsc);
  ASSERT_TRUE(waitForPage(s, 1, kLines, 23, "ALLFILES.TXT"));

  ASSERT_TRUE(pickNames(s, "t", {0, 2}, kLines, "ALLFILES.TXT"));
  ASSERT_TRUE(answerExitWithYes(s));
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0) << s.dump();
  EXPECT_EQ(dir.read("ALLFILES.TAG"), "FILE0001.ZIP\r\nFILE0003.ZIP\r\n");
  EXPECT_EQ(dir.read("ALLFILES.TXT"), numberedLines(kLines)) << "the list is only read";
  EXPECT_TRUE(waitForRestoredTerminal(s));
}

TEST(PlainTextList, FilesBbsOffersItsAreaFileAndRequestsByItsName) {
  ScratchDir dir;
  // Names in column 1, a continuation line indented: nothing more is needed.
  const std::string text = numberedLines(kLines);
  dir.write("FILES.BBS", text);
  const auto line21 = static_cast<std::int32_t>(text.find("FILE0021.ZIP"));
  dir.write("FILES.INF", infBytes({{.areaNumber = 1, .areaName = "Utilities", .listOffset = 0},
                                   {.areaNumber = 2, .areaName = "Games", .listOffset = line21}}));
  dir.makeDir("out");
  dir.write("VIVOVERA.CFG", cfgFor("FILES.BBS", dir.path().string() + "/out"));

  PtySession s(listerRun(dir.path().string(), {"FILES.BBS"}));
  ASSERT_TRUE(s.waitForText("  2 Games")) << "the area overview offered at the start";
  s.send(keys::kEsc);
  ASSERT_TRUE(waitForPage(s, 1, kLines, 23, "FILES.BBS"));
  ASSERT_TRUE(pickNames(s, "r", {1}, kLines, "FILES.BBS"));
  ASSERT_TRUE(answerExitWithYes(s));
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0) << s.dump();
  EXPECT_EQ(dir.read("out/0119020F.REQ"), "FILE0002.ZIP\r\n");
  EXPECT_TRUE(dir.exists("out/0119020F.CLO"));
  EXPECT_TRUE(waitForRestoredTerminal(s));
}

TEST(PlainTextList, ExportGoesBesideTheListAndNeverOverTheListItself) {
  struct Case {
    const char* list;
    const char* written;  // the export file, or nullptr when it is refused
    const char* refusal;  // the line on standard error then
  };
  const Case cases[] = {
      {.list = "dl/FILES.BBS", .written = "dl/FILES.TXT", .refusal = nullptr},
      {.list = "dl/ALLFILES.TXT",
       .written = nullptr,
       .refusal = "quobrix: dl/ALLFILES.TXT: is the list itself, which the export would empty; "
                  "--output FILE exports elsewhere\n"},
      // allfiles.TXT would be found as allfiles.txt, as every name is.
      {.list = "dl/allfiles.txt",
       .written = nullptr,
       .refusal = "quobrix: dl/allfiles.TXT: is the list itself, which the export would empty; "
                  "--output FILE exports elsewhere\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    ScratchDir dir;
    const std::string text = numberedLines(3) + "last line without its end";
    dir.write(c.list, text);
    PtySession s(listerRun(dir.path().string(), {c.list, "/x"}));
    ASSERT_TRUE(s.waitForExit());
    EXPECT_EQ(dir.read(c.list), text) << "the list is left as it was";
    if (c.written != nullptr) {
      EXPECT_EQ(s.exitCode(), 0) << s.dump();
      EXPECT_EQ(dir.read(c.written), numberedLines(3) + "last line without its end\r\n");
      EXPECT_TRUE(s.screen().screenContains("has been exported to FILES.TXT."));
    } else {
      EXPECT_EQ(s.exitCode(), 2) << s.dump();
      EXPECT_EQ(s.errorOutput(), c.refusal);
    }
    EXPECT_TRUE(waitForRestoredTerminal(s));
  }
}

}  // namespace
}  // namespace e2e
