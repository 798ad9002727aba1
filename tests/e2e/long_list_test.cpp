// A list far longer than a DOS line table could hold: End reaches its last line,
// Home and a search find their way back and forth, and line numbers wider than the
// status field are shown whole.
#include <gtest/gtest.h>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/lister_story.h"

namespace e2e {
namespace {

constexpr int kLongList = 150000;

TEST(LongList, EndHomeAndSearchCrossTheWholeList) {
  ScratchDir dir;
  ListImage image;
  image.bbsName = "Big BBS";
  image.text = numberedLines(kLongList);
  dir.write("ALLFILES.EXE", image.bytes());
  dir.write("ALLFILES.INF", "");
  PtySession s(listerRun(dir.path().string(), {"ALLFILES.EXE"}));
  ASSERT_TRUE(passIntroduction(s));
  ASSERT_TRUE(waitForPage(s, 1, kLongList, 23));

  // The last line on the last list row; the status, one less than its number, is
  // six digits wide and shown whole.
  s.send(keys::kEnd);
  ASSERT_TRUE(waitForPage(s, kLongList - 22, kLongList, kLongList - 1));
  EXPECT_EQ(s.screen().text(67, 25, 13), "Line : 149999");
  s.send(keys::kPgUp);
  ASSERT_TRUE(waitForPage(s, kLongList - 46, kLongList, kLongList - 24));
  s.send(keys::kHome);
  ASSERT_TRUE(waitForPage(s, 1, kLongList, 23));

  // A search from the top finds a line near the end; the list ends below it.
  s.send("s");
  ASSERT_TRUE(s.waitForText(" Enter searchstring:"));
  s.send("line 149990\r");
  const int found = 149990;
  ASSERT_TRUE(s.waitFor(
      [&] {
        const std::string first = numberedLine(found);
        const std::size_t at = first.find("line 149990");
        return s.screen().text(1, 2, 80) ==
                   padRight(first.substr(0, at) + "LINE 149990", kScreenCols) &&
               pageShows(s.screen(), found, kLongList, kLongList - 1, "ALLFILES.EXE", 3);
      },
      "line 149990 found and marked"));
  // Lines above the hit were passed on the way: Up steps back one at a time.
  s.send(keys::kUp);
  ASSERT_TRUE(waitForPage(s, found - 1, kLongList, found + 21));
}

}  // namespace
}  // namespace e2e
