// A list made by the generator from a file base, as a caller meets it: the
// areas offered and jumped to, a file's line with its size and date, and T
// tagging the names of the files on the screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/lister_story.h"

namespace e2e {
namespace {

constexpr std::time_t kDec20 = 1797768000;  // 2026-12-20 12:00 UTC

class FileBaseList : public testing::Test {
 protected:
  void SetUp() override {
    // The dates the generator writes are local time: UTC here.
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    setenv("TZ", "UTC", 1);
    for (const char* area : {"util", "games", "text"}) dir_.makeDir(area);
    dir_.write("areas.txt", "Utilities\tutil\nGames\tgames\nText files\ttext\n");
    dir_.write("util/FILES.BBS", "FOO.ZIP [3] Foo tool\nGONE.ZIP Not here any more\n");
    file("util/FOO.ZIP", 12345);
    file("util/extra.txt", 7);
    dir_.write("games/files.bbs", "DOOR.ZIP A door game\n| for two players\nTREK.ARJ Star trek\n");
    file("games/DOOR.ZIP", 5000);
    file("games/TREK.ARJ", 777);
    dir_.write("text/Files.Bbs", "; notes\nREAD.ME Mu\xc3\xb1oz notes\n");
    file("text/READ.ME", 10);
    ASSERT_TRUE(runMklist(dir_, {"--bbs", "File Base BBS", "--file-base", dir_.file("areas.txt"),
                                 "--out", dir_.file("ALLFILES.EXE")}));
  }
  void TearDown() override {
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
  }

  void file(const std::string& name, std::size_t size) const {
    dir_.write(name, std::string(size, 'x'));
    const timespec times[2] = {{kDec20, 0}, {kDec20, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir_.file(name).c_str(), times, 0), 0) << name;
  }

  // Waits for the overview of the three areas with item `n` (from 1) lit.
  static testing::AssertionResult waitForOverview(PtySession& s, int n) {
    const char* const items[] = {"  1 Utilities", "  2 Games", "  3 Text files"};
    return s.waitFor(
        [&] {
          for (int i = 0; i < 3; ++i) {
            const std::string row = s.screen().rowText(8 + i);
            if (row.find(items[i]) == std::string::npos) return false;
            if ((row.find("►") != std::string::npos) != (i + 1 == n)) return false;
          }
          return true;
        },
        "the overview of three areas, item " + std::to_string(n) + " lit");
  }

  // Waits for the page to begin with `heading` on the first list row.
  static testing::AssertionResult waitForTop(PtySession& s, const std::string& heading) {
    return s.waitFor([&] { return trimRight(s.screen().rowText(2)) == heading; },
                     "\"" + heading + "\" on the first list row");
  }

  ScratchDir dir_;

 private:
  std::optional<std::string> savedTz_;
};

TEST_F(FileBaseList, AreasJumpLinesAndTagging) {
  PtySession s(listerRun(dir_.path().string(), {"ALLFILES.EXE"}));
  ASSERT_TRUE(passIntroduction(s));
  ASSERT_TRUE(waitForOverview(s, 1));
  s.send(keys::kDown);
  ASSERT_TRUE(waitForOverview(s, 2));
  s.send(keys::kDown);
  ASSERT_TRUE(waitForOverview(s, 3));
  s.send(keys::kEnter);
  ASSERT_TRUE(waitForTop(s, "Area 3: Text files")) << s.dump();
  std::string rule;  // under the heading, as long as it
  for (int i = 0; i < 18; ++i) rule += "─";
  EXPECT_EQ(trimRight(s.screen().rowText(3)), rule);
  EXPECT_EQ(trimRight(s.screen().rowText(4)), "READ.ME             10 12-20-26  Muñoz notes");

  // A again starts at the first area; the first area shows its files.
  s.send("a");
  ASSERT_TRUE(waitForOverview(s, 1));
  s.send(keys::kEnter);
  ASSERT_TRUE(waitForTop(s, "Area 1: Utilities")) << s.dump();
  EXPECT_EQ(trimRight(s.screen().rowText(4)), "FOO.ZIP          12345 12-20-26  Foo tool");
  EXPECT_EQ(trimRight(s.screen().rowText(5)), "GONE.ZIP       missing           Not here any more");
  EXPECT_EQ(trimRight(s.screen().rowText(6)), "extra.txt            7 12-20-26");

  // From the games on, T offers the names on the screen in their order.
  s.send("A");
  ASSERT_TRUE(waitForOverview(s, 1));
  s.send(keys::kDown);
  ASSERT_TRUE(waitForOverview(s, 2));
  s.send(keys::kEnter);
  ASSERT_TRUE(waitForTop(s, "Area 2: Games")) << s.dump();
  s.send("t");
  ASSERT_TRUE(s.waitFor(
      [&] {
        const TerminalEmulator& screen = s.screen();
        return screen.text(35, 8, 12) == "DOOR.ZIP    " &&
               screen.text(35, 9, 12) == "TREK.ARJ    " &&
               screen.text(35, 10, 12) == "READ.ME     ";
      },
      "the pick list of DOOR.ZIP, TREK.ARJ and READ.ME"))
      << s.dump();
  s.send(keys::kSpace);
  s.send(keys::kDown);
  s.send(keys::kDown);
  s.send(keys::kSpace);
  ASSERT_TRUE(s.waitFor(
      [&] { return s.screen().text(33, 8, 1) == "√" && s.screen().text(33, 10, 1) == "√"; },
      "DOOR.ZIP and READ.ME marked"))
      << s.dump();
  s.send(keys::kEnter);
  ASSERT_TRUE(waitForTop(s, "Area 2: Games"));
  s.send(keys::kEsc);
  ASSERT_TRUE(s.waitForText("Do you really want to exit? (Y/N)"));
  s.send("y");
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0);
  EXPECT_EQ(dir_.read("ALLFILES.TAG"), "DOOR.ZIP\r\nREAD.ME\r\n");
}

}  // namespace
}  // namespace e2e
