// Helpers of the tagging and request stories; see request_story.h.
#include "tests/e2e/request_story.h"

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"

namespace e2e {

namespace {

// The pick list's item rows start on row 8; the item text in column 35 (after
// the frame, the mark column and the highlight's arrow).
constexpr int kFirstItemRow = 8;
constexpr int kItemCol = 35;
constexpr int kMarkCol = 33;
const std::string kMarkGlyph = "\xe2\x88\x9a";  // 251, the check mark

}  // namespace

std::string vivoveraCfg(const std::string& outbound, const std::string& netmail,
                        const std::string& flavour) {
  // The ALLFILES.EXE line stays last, so a test can cut the text at that name and get a
  // configuration without a line for this list.
  return "Outbound " + outbound + "\r\nNetmail " + netmail +
         "\r\n2\r\n280\r\n1\r\n0\r\nNEWFILES.EXE 1:105/42 N\r\nALLFILES.EXE 2:281/527 " + flavour +
         "\r\n";
}

RequestStory::RequestStory(int lineCount, const std::string& cfg) : lines(lineCount) {
  ListImage image;
  image.bbsName = "The Test BBS";
  image.text = numberedLines(lines);
  dir.write("ALLFILES.EXE", image.bytes());
  dir.write("ALLFILES.INF", "");
  // With an empty `cfg` no file is written; a test may still write its own into `dir` before
  // start().
  if (!cfg.empty()) dir.write("VIVOVERA.CFG", cfg);
}

std::unique_ptr<PtySession> RequestStory::start() {
  auto s = std::make_unique<PtySession>(listerRun(dir.path().string(), {"ALLFILES.EXE"}));
  // EXPECT, as ASSERT cannot be used in a function that returns a value: a failure is recorded and
  // the session still handed back.
  EXPECT_TRUE(passIntroduction(*s));
  EXPECT_TRUE(waitForPage(*s, 1, lines, 23));
  return s;
}

testing::AssertionResult pickNames(PtySession& s, const std::string& key,
                                   const std::vector<int>& items, int lines,
                                   const std::string& exeName) {
  const TerminalEmulator& screen = s.screen();
  s.send(key);
  testing::AssertionResult shown = s.waitFor(
      [&] { return screen.text(kItemCol, kFirstItemRow, 12) == "FILE0001.ZIP"; }, "the pick list");
  if (!shown) return shown;
  // `at` is the highlight's row and carries over between items: for {0, 2} it sends Space, Down
  // twice, Space, and the second mark is awaited on row 10. A smaller item after a larger one
  // would get no Down, and Space would hit the wrong name.
  int at = 0;
  for (int item : items) {
    for (; at < item; ++at) s.send(keys::kDown);
    s.send(keys::kSpace);
    testing::AssertionResult marked =
        s.waitFor([&] { return screen.text(kMarkCol, kFirstItemRow + item, 1) == kMarkGlyph; },
                  "the mark of item " + std::to_string(item));
    if (!marked) return marked;
  }
  s.send(keys::kEnter);
  return waitForPage(s, 1, lines, 23, exeName);
}

// Success means only that y was sent; the caller still waits for the exit or for a line on the
// screen.
testing::AssertionResult answerExitWithYes(PtySession& s) {
  s.send(keys::kEsc);
  testing::AssertionResult asked = s.waitForText("Do you really want to exit? (Y/N)");
  if (!asked) return asked;
  s.send("y");
  return testing::AssertionSuccess();
}

}  // namespace e2e
