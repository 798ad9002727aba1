// The choice of the colour mode from NO_COLOR, TERM, its terminfo colour count
// and COLORTERM.
#include "console/colour_mode.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(ColourMode, ChosenFromTheEnvironment) {
  using M = ColourMode;
  struct Case {
    const char* noColor;
    const char* term;
    std::optional<int> terminfo;
    const char* colorTerm;
    M mode;
  } cases[] = {
      {nullptr, "xterm-256color", 256, nullptr, M::sixteen},
      {nullptr, "xterm-256color", 256, "truecolor", M::truecolor},
      {nullptr, "xterm-256color", 256, "24bit", M::truecolor},
      {nullptr, "xterm-256color", 256, "yes", M::sixteen},
      {nullptr, "xterm", 8, nullptr, M::sixteen},
      {"1", "xterm-256color", 256, "truecolor", M::monochrome},
      {"", "xterm", 8, nullptr, M::sixteen},  // NO_COLOR set but empty counts as not set
      {nullptr, "dumb", std::nullopt, nullptr, M::monochrome},
      {nullptr, "vt100", std::nullopt, "truecolor", M::monochrome},
      {nullptr, "vt220", 8, nullptr, M::monochrome},
      {nullptr, "xterm-mono", 0, nullptr, M::monochrome},
      {nullptr, "some-term", 2, "truecolor", M::monochrome},
      {nullptr, "kitty", std::nullopt, "truecolor", M::truecolor},  // no entry: as before
      {nullptr, nullptr, std::nullopt, nullptr, M::sixteen},
  };
  for (const Case& c : cases) {
    ColourEnvironment env;
    env.noColor = c.noColor;
    env.term = c.term;
    env.colorTerm = c.colorTerm;
    EXPECT_EQ(chooseColourMode(env, c.terminfo), c.mode)
        << (c.noColor ? c.noColor : "-") << " " << (c.term ? c.term : "-") << " "
        << (c.colorTerm ? c.colorTerm : "-");
  }
}

}  // namespace
}  // namespace console
