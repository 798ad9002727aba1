// A terminal without colours (NO_COLOR set, TERM=vt100, or a terminfo entry
// with fewer than 8 colours): not one colour sequence reaches it, and the
// attributes show as a monochrome display shows them: the blue title and
// status bars in reverse and bold, the grey-on-black list plain, the search
// hit (yellow on red, blinking) reverse, bold and blinking. The text is the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/keys.h"
#include "tests/e2e/list_image.h"
#include "tests/e2e/lister_story.h"

namespace e2e {
namespace {

struct NoColours {
  const char* name;
  std::vector<std::pair<std::string, std::string>> env;
};

class Monochrome : public ListerStory, public testing::WithParamInterface<NoColours> {};

// Every parameter of every SGR sequence in `raw`, and whether any names a colour.
std::string colourParameters(const std::string& raw) {
  std::string found;
  for (std::size_t at = raw.find("\x1b["); at != std::string::npos;
       at = raw.find("\x1b[", at + 2)) {
    std::size_t end = at + 2;
    while (end < raw.size() && (raw[end] == ';' || (raw[end] >= '0' && raw[end] <= '9'))) ++end;
    if (end >= raw.size() || raw[end] != 'm') continue;
    const std::string params = raw.substr(at + 2, end - at - 2);
    std::size_t from = 0;
    while (from <= params.size()) {
      std::size_t semi = params.find(';', from);
      if (semi == std::string::npos) semi = params.size();
      const std::string p = params.substr(from, semi - from);
      if (p != "" && p != "0" && p != "1" && p != "5" && p != "7") found += "[" + params + "]";
      from = semi + 1;
    }
  }
  return found;
}

TEST_P(Monochrome, AttributesWithoutColour) {
  for (const auto& [name, value] : GetParam().env) {
    if (name == "TERM" && value == "xterm-mono" &&
        !std::filesystem::exists("/lib/terminfo/x/xterm-mono") &&
        !std::filesystem::exists("/usr/share/terminfo/x/xterm-mono")) {
      GTEST_SKIP() << "no terminfo entry xterm-mono (Debian package ncurses-base)";
    }
  }
  SessionOptions o = listerRun(listDir().path(), {"ALLFILES.EXE"});
  o.env = GetParam().env;
  PtySession s(o);
  ASSERT_TRUE(passIntroduction(s));
  ASSERT_TRUE(waitForPage(s, 1, kLines, 23));
  const TerminalEmulator& screen = s.screen();

  for (const int row : {1, 25}) {  // the title bar and the status line: white on blue
    for (const int col : {1, 40, 79}) {
      const ShownCell c = screen.cell(col, row);
      EXPECT_TRUE(c.reverse) << row << "," << col;
      EXPECT_TRUE(c.bold) << row << "," << col;
      EXPECT_FALSE(c.blink) << row << "," << col;
    }
  }
  const ShownCell listCell = screen.cell(3, 2);  // light grey on black
  EXPECT_FALSE(listCell.reverse);
  EXPECT_FALSE(listCell.bold);
  EXPECT_TRUE(listCell.fgDefault && listCell.bgDefault);

  s.send("s");
  ASSERT_TRUE(s.waitFor([&] { return screen.text(1, 2, 20) == " Enter searchstring:"; },
                        "the search prompt"));
  s.send("line 57");
  s.send(keys::kEnter);
  const int markCol = static_cast<int>(numberedLine(57).find("line 57")) + 1;
  ASSERT_TRUE(s.waitFor([&] { return screen.text(markCol, 2, 7) == "LINE 57"; }, "the hit"));
  const ShownCell hit = screen.cell(markCol, 2);
  EXPECT_TRUE(hit.reverse && hit.bold && hit.blink);
  const ShownCell beside = screen.cell(markCol - 1, 2);
  EXPECT_FALSE(beside.reverse || beside.bold || beside.blink);

  s.send(keys::kEsc);
  ASSERT_TRUE(s.waitForText("Do you really want to exit? (Y/N)"));
  s.send("y");
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitCode(), 0);
  EXPECT_EQ(colourParameters(s.rawOutput()), "") << "colour sent";
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Monochrome,
    testing::Values(NoColours{"NoColor", {{"NO_COLOR", "1"}}},
                    NoColours{"Vt100", {{"TERM", "vt100"}}},
                    NoColours{"TerminfoWithoutColours", {{"TERM", "xterm-mono"}}}),
    [](const testing::TestParamInfo<NoColours>& p) { return std::string(p.param.name); });

// The check itself must see colour where colour is sent.
TEST_F(ListerStory, ColourIsSeenWhereItIsSent) {
  auto s = startLister({}, 25, 80, "");
  ASSERT_TRUE(passIntroduction(*s));
  ASSERT_TRUE(waitForPage(*s, 1, kLines, 23));
  EXPECT_NE(colourParameters(s->rawOutput()), "");
  EXPECT_FALSE(s->screen().cell(1, 1).reverse);
}

}  // namespace
}  // namespace e2e
