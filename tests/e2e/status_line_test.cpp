// The status line's number wider than its five columns, as the user reads it:
// seven digits at the end of a list of over a million lines, shown whole with
// "Line : " moved left in front of them, all in white on blue, and the line as
// it was when the number is short again.
#include <gtest/gtest.h>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/lister_story.h"

namespace e2e {
namespace {

TEST(StatusLine, SevenDigitsMoveTheLabelLeftAndFiveBringItBack) {
  // Short lines keep the file small: 1,012,989 lines, the last numbered.
  constexpr int kLines = 1012989;
  ScratchDir dir;
  ListImage image;
  image.bbsName = "Big BBS";
  image.text.reserve(3 * kLines + 16);
  for (int line = 1; line < kLines; ++line) image.text += "x\r\n";
  image.text += "last\r\n";
  dir.write("ALLFILES.EXE", image.bytes());
  dir.write("ALLFILES.INF", "");
  PtySession s(listerRun(dir.path().string(), {"ALLFILES.EXE"}));
  ASSERT_TRUE(passIntroduction(s));
  const TerminalEmulator& screen = s.screen();
  ASSERT_TRUE(s.waitFor([&] { return screen.text(1, 25, 79) == statusText("ALLFILES.EXE", 23); },
                        "the first page"));

  // End: the last line on the last list row, the status one less than its number.
  s.send(keys::kEnd);
  ASSERT_TRUE(s.waitFor(
      [&] {
        return trimRight(screen.text(1, 24, 80)) == "last" &&
               screen.text(1, 25, 79) == statusText("ALLFILES.EXE", kLines - 1);
      },
      "the end of the list"));
  EXPECT_EQ(screen.text(60, 25, 21), "      Line : 1012988 ");
  EXPECT_EQ(screen.text(34, 25, 17), "Press F1 for Help");
  for (int col = 1; col <= 79; ++col) {
    const ShownCell cell = screen.cell(col, 25);
    ASSERT_EQ(describe(cell.fg), describe(dosColour(15))) << "column " << col;
    ASSERT_EQ(describe(cell.bg), describe(dosColour(1))) << "column " << col;
  }

  s.send(keys::kHome);
  ASSERT_TRUE(s.waitFor([&] { return screen.text(1, 25, 79) == statusText("ALLFILES.EXE", 23); },
                        "the first page's status line as it was"));
  EXPECT_EQ(screen.text(60, 25, 21), "        Line :    23 ");

  s.send(keys::kEsc);
  ASSERT_TRUE(s.waitForText("Do you really want to exit? (Y/N)"));
  s.send("y");
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0);
}

}  // namespace
}  // namespace e2e
