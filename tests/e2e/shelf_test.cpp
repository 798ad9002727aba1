// The shelf in a terminal: a directory of two list executables of two BBSes
// (one in a subdirectory) with their .INF files, a ZIP with a text list and a
// damaged archive, and VIVOVERA.CFG with a BBS line for each list. A list is
// opened, tagged and left for the shelf, another one too, and at the shelf's
// exit the outbound holds each BBS's request; S finds a text in three lists,
// a hit opens its list at its line, and hits of three lists marked are
// requested from three BBSes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/lister_story.h"
#include "tests/e2e/request_story.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shell_run.h"

namespace e2e {
namespace {

constexpr int kLines = 60;
constexpr int kFirstItemRow = 8;
const std::string kHighlightLeft = "\xe2\x96\xba";  // 16

// `lines` numbered file lines with DOOM.ZIP's line in place of line `doomAt`.
std::string listText(int lines, int doomAt) {
  std::string text;
  for (int line = 1; line <= lines; ++line)
    text += (line == doomAt ? std::string("DOOM.ZIP      4096  12-24-94  The doom game")
                            : numberedLine(line)) +
            "\r\n";
  return text;
}

class ShelfStory : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "shelf/sub");
    std::filesystem::create_directories(dir.path() / "out");
    ListImage alpha;
    alpha.bbsName = "Alpha BBS";
    alpha.text = listText(kLines, 30);
    write("shelf/ALPHA.EXE", alpha.bytes());
    write("shelf/ALPHA.INF", "");
    ListImage beta;
    beta.bbsName = "Beta BBS";
    beta.text = listText(kLines, 50);
    write("shelf/sub/BETA.EXE", beta.bytes());
    write("shelf/sub/BETA.INF", "");
    write("FILES.TXT", listText(kLines, 5));
    const auto zipped = test_support::runShell("cd '" + dir.path().string() +
                                               "' && zip -q shelf/GAMMA.ZIP FILES.TXT");
    ASSERT_EQ(zipped.status, 0) << zipped.output;
    write("shelf/DAMAGED.ZIP", std::string("PK\x03\x04", 4) + "cut short");
    write("VIVOVERA.CFG",
          "Outbound " + (dir.path() / "out").string() +
              "\r\nNetmail \r\n2\r\n280\r\n1\r\n0\r\n"
              "ALPHA.EXE 2:281/1 N\r\nBETA.EXE 2:281/2 N\r\nGAMMA.ZIP 2:281/3 C\r\n");
  }

  void write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(test_support::writeBytes((dir.path() / name).string(), bytes));
  }
  [[nodiscard]] std::string read(const std::string& name) const {
    return test_support::readBytes((dir.path() / name).string());
  }

  // The shelf's rows of the pick list, the highlighted one on row `highlighted`.
  testing::AssertionResult waitForShelf(PtySession& s, int highlighted = 0) {
    const TerminalEmulator& screen = s.screen();
    return s.waitFor(
        [&] {
          return trimRight(screen.rowText(1)).ends_with("The shelf: 4 lists") &&
                 screen.text(2, kFirstItemRow + highlighted, 1) == kHighlightLeft;
        },
        "the shelf");
  }

  std::unique_ptr<PtySession> startShelf() {
    auto s = std::make_unique<PtySession>(listerRun(dir.path().string(), {"shelf"}));
    EXPECT_TRUE(waitForShelf(*s));
    return s;
  }

  ScratchDir dir;
};

TEST_F(ShelfStory, RowsSortedByTheBbsNameWithTheirFileAndBbsLine) {
  auto s = startShelf();
  const TerminalEmulator& screen = s->screen();
  ASSERT_TRUE(s->waitFor([&] { return screen.text(3, kFirstItemRow + 3, 9) == "FILES.TXT"; },
                         "the last row"))
      << s->dump();
  EXPECT_EQ(trimRight(screen.text(3, kFirstItemRow, 76)),
            "Alpha BBS                          ALPHA.EXE      2:281/1 N");
  EXPECT_EQ(trimRight(screen.text(3, kFirstItemRow + 1, 76)),
            "Beta BBS                           BETA.EXE       2:281/2 N");
  EXPECT_EQ(trimRight(screen.text(3, kFirstItemRow + 2, 76)),
            "DAMAGED.ZIP                        cannot be read: the archive cannot be rea");
  EXPECT_EQ(trimRight(screen.text(3, kFirstItemRow + 3, 76)),
            "FILES.TXT in GAMMA.ZIP             GAMMA.ZIP      2:281/3 C");
  EXPECT_TRUE(screen.findRow("Enter Open list") == 25) << s->dump();
  // The damaged archive cannot be opened: a bar and the beep, then the shelf.
  s->send(std::string(keys::kDown) + keys::kDown + keys::kEnter);
  ASSERT_TRUE(s->waitForText("DAMAGED.ZIP cannot be opened. Press a key...")) << s->dump();
  s->send(" ");
  ASSERT_TRUE(waitForShelf(*s, 2)) << s->dump();
  s->send(keys::kF1);
  ASSERT_TRUE(s->waitForText("Search all lists")) << s->dump();
  s->send(" ");
  // A new window size lays the shelf out again: its status line on the last
  // row, the highlight kept.
  s->resize(40, 80, true);
  ASSERT_TRUE(s->waitFor([&] { return screen.findRow("Enter Open list") == 40; }, "40 rows"))
      << s->dump();
  ASSERT_TRUE(waitForShelf(*s, 2)) << s->dump();
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "out")) << "nothing tagged, nothing written";
}

TEST_F(ShelfStory, TwoListsTaggedInTurnAreRequestedFromTheirBbsesAtTheShelfsExit) {
  auto s = startShelf();
  s->send(keys::kEnter);
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(pickNames(*s, "r", {0}, kLines, "ALPHA.EXE"));
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(waitForShelf(*s)) << s->dump();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out/01190001.REQ"))
      << "nothing is written at a list's exit";
  s->send(std::string(keys::kDown) + keys::kEnter);
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(pickNames(*s, "r", {1}, kLines, "BETA.EXE"));
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(waitForShelf(*s, 1)) << s->dump();
  // Alpha again: its tag list is as it was left.
  s->send(std::string(keys::kUp) + keys::kEnter);
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(pickNames(*s, "r", {2}, kLines, "ALPHA.EXE"));
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(waitForShelf(*s)) << s->dump();
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(s->waitForExit()) << s->dump();
  EXPECT_EQ(s->exitCode(), 0) << s->dump();
  EXPECT_EQ(read("out/01190001.REQ"), "FILE0001.ZIP\r\nFILE0003.ZIP\r\n");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "out/01190001.FLO"));
  EXPECT_EQ(read("out/01190002.REQ"), "FILE0002.ZIP\r\n");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "out/01190002.FLO"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out/01190003.REQ"));
}

TEST_F(ShelfStory, AHitOpensItsListAtItsLineMarked) {
  auto s = startShelf();
  const TerminalEmulator& screen = s->screen();
  s->send("s");
  ASSERT_TRUE(s->waitForText("Enter searchstring:")) << s->dump();
  s->send("doom\r");
  // One row per hit: the BBS's name and the line, in the shelf's order.
  ASSERT_TRUE(s->waitFor(
      [&] {
        return screen.findRow("Alpha BBS            DOOM.ZIP") != 0 &&
               screen.findRow("FILES.TXT in GAMMA.Z DOOM.ZIP") != 0;
      },
      "the hits"))
      << s->dump();
  const int first = screen.findRow("Alpha BBS            DOOM.ZIP");
  EXPECT_EQ(screen.findRow("Beta BBS             DOOM.ZIP"), first + 1);
  EXPECT_EQ(screen.findRow("FILES.TXT in GAMMA.Z DOOM.ZIP"), first + 2);
  // The hits on a screen of their own: nothing of the shelf's longer box stays.
  EXPECT_TRUE(trimRight(screen.rowText(1)).ends_with("3 hits for doom")) << s->dump();
  EXPECT_TRUE(screen.rowText(25).starts_with("  Enter Open its list")) << s->dump();
  EXPECT_EQ(screen.findRow("Address and flavour"), 0) << s->dump();
  int boxEnds = 0;
  for (int row = 1; row <= 25; ++row) boxEnds += screen.rowText(row).starts_with("\xe2\x94\x94");
  EXPECT_EQ(boxEnds, 1) << s->dump();
  s->send(std::string(keys::kDown) + keys::kEnter);
  ASSERT_TRUE(passIntroduction(*s));
  // As after S: the page shows the last line read, line 60, less one.
  ASSERT_TRUE(s->waitFor(
      [&] {
        return screen.rowText(2).starts_with("DOOM.ZIP") && screen.cell(1, 2).blink &&
               screen.text(75, 25, 5) == "   59";
      },
      "the hit on the first list row, marked, and the status number"))
      << s->dump();
  EXPECT_EQ(trimRight(screen.rowText(3)), numberedLine(51));
  EXPECT_EQ(screen.text(1, 2, 4), "DOOM") << "the first DOOM marked as S marks a hit";
  EXPECT_FALSE(screen.cell(15, 2).blink);
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(waitForShelf(*s, 1)) << s->dump();
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(s->waitForExit());
  EXPECT_EQ(s->exitCode(), 0);
}

TEST_F(ShelfStory, HitsOfThreeListsMarkedAreRequestedFromThreeBbses) {
  auto s = startShelf();
  const TerminalEmulator& screen = s->screen();
  s->send("s");
  ASSERT_TRUE(s->waitForText("Enter searchstring:")) << s->dump();
  s->send("DOOM\r");
  ASSERT_TRUE(s->waitForText("FILES.TXT in GAMMA.Z DOOM.ZIP")) << s->dump();
  s->send(std::string(keys::kSpace) + keys::kDown + keys::kSpace + keys::kDown + keys::kSpace);
  ASSERT_TRUE(s->waitFor(
      [&] {
        return screen.findRow(
                   "\xe2\x88\x9a\xe2\x96\xba"
                   "FILES.TXT in GAMMA.Z") != 0;
      },
      "three marks"))
      << s->dump();
  s->send(keys::kEnter);
  ASSERT_TRUE(s->waitForText("3 names taken for 3 BBSes")) << s->dump();
  ASSERT_TRUE(answerExitWithYes(*s));
  ASSERT_TRUE(s->waitForExit()) << s->dump();
  EXPECT_EQ(s->exitCode(), 0) << s->dump();
  EXPECT_EQ(read("out/01190001.REQ"), "DOOM.ZIP\r\n");
  EXPECT_EQ(read("out/01190002.REQ"), "DOOM.ZIP\r\n");
  EXPECT_EQ(read("out/01190003.REQ"), "DOOM.ZIP\r\n");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "out/01190003.CLO")) << "crash flavour";
}

}  // namespace
}  // namespace e2e
