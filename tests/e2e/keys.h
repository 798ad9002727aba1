// The bytes a terminal sends for the keys and mouse clicks the stories type.
#pragma once

#include <string>

namespace e2e::keys {

inline constexpr const char* kUp = "\x1b[A";
inline constexpr const char* kDown = "\x1b[B";
inline constexpr const char* kRight = "\x1b[C";
inline constexpr const char* kLeft = "\x1b[D";
inline constexpr const char* kPgUp = "\x1b[5~";
inline constexpr const char* kPgDn = "\x1b[6~";
inline constexpr const char* kHome = "\x1b[H";
inline constexpr const char* kEnd = "\x1b[F";
inline constexpr const char* kF1 = "\x1bOP";
// A lone ESC: the program takes it as Esc only after a short wait for more bytes,
// so a story sends the next key only once Esc has shown its effect.
inline constexpr const char* kEsc = "\x1b";
inline constexpr const char* kEnter = "\r";
inline constexpr const char* kSpace = " ";
inline constexpr const char* kBackspace = "\x7f";

// An SGR mouse report of button `button` (0 left, 2 right) at 1-based (col, row):
// the press followed by its release.
inline std::string mouseClick(int col, int row, int button = 0) {
  const std::string where =
      std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row);
  return "\x1b[<" + where + "M" + "\x1b[<" + where + "m";
}

}  // namespace e2e::keys
