// How colours reach the terminal: as 24-bit values, as the 16 ANSI colours, or
// not at all (monochrome: the attributes as a monochrome display shows them),
// chosen from the environment the way terminal programs agree on (NO_COLOR,
// TERM and its terminfo entry, COLORTERM).
#pragma once

#include <optional>

namespace console {

enum class ColourMode { monochrome, sixteen, truecolor };

// The environment variables the choice reads; null when not set.
struct ColourEnvironment {
  const char* noColor = nullptr;    // NO_COLOR
  const char* term = nullptr;       // TERM
  const char* colorTerm = nullptr;  // COLORTERM
};

// Monochrome when NO_COLOR is set and not empty, when TERM is dumb, vt100 or
// vt220, or when TERM's terminfo entry (`terminfoColours`: its colour count;
// empty when no entry was found) has fewer than 8 colours; otherwise 24-bit
// when COLORTERM is "truecolor" or "24bit", else 16 colours.
[[nodiscard]] ColourMode chooseColourMode(const ColourEnvironment& env,
                                          std::optional<int> terminfoColours);

// The choice for this process: its environment and the terminfo entry of its TERM.
[[nodiscard]] ColourMode colourModeFromEnvironment();

}  // namespace console
