// The choice of the colour mode (see colour_mode.h).
#include "console/colour_mode.h"

#include <cstdlib>
#include <string_view>

#include "console/terminfo.h"

namespace console {

namespace {

bool set(const char* value) { return value != nullptr && *value != '\0'; }

// Terminal types known to show no colour, whether or not terminfo is installed.
bool colourless(std::string_view term) {
  return term == "dumb" || term == "vt100" || term == "vt220";
}

}  // namespace

ColourMode chooseColourMode(const ColourEnvironment& env, std::optional<int> terminfoColours) {
  if (set(env.noColor)) return ColourMode::monochrome;
  if (set(env.term) && colourless(env.term)) return ColourMode::monochrome;
  if (terminfoColours && *terminfoColours < 8) return ColourMode::monochrome;
  if (set(env.colorTerm)) {
    const std::string_view c = env.colorTerm;
    if (c == "truecolor" || c == "24bit") return ColourMode::truecolor;
  }
  return ColourMode::sixteen;
}

ColourMode colourModeFromEnvironment() {
  ColourEnvironment env;
  env.noColor = std::getenv("NO_COLOR");
  env.term = std::getenv("TERM");
  env.colorTerm = std::getenv("COLORTERM");
  std::optional<int> colours;
  // The database is read only when the answer depends on it.
  if (!set(env.noColor) && set(env.term) && !colourless(env.term)) {
    const auto dirs = terminfoDirectories(std::getenv("TERMINFO"), std::getenv("HOME"),
                                          std::getenv("TERMINFO_DIRS"));
    if (const auto entry = findTerminfoEntry(env.term, dirs)) colours = terminfoColours(*entry);
  }
  return chooseColourMode(env, colours);
}

}  // namespace console
