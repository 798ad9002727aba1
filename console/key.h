// One input event as the BIOS keyboard service gives it: a scan code and a
// character; plus the mouse actions the pick lists take, and the news that the
// screen has a new size.
#pragma once

#include <cstdint>

namespace console {

enum class Mouse : std::uint8_t { none, leftButton, rightButton, wheelUp, wheelDown };

struct Key {
  std::uint8_t scan = 0;
  std::uint8_t ch = 0;
  Mouse mouse = Mouse::none;  // set for mouse events; scan and ch are then 0
  int mouseCol = 0;           // where a mouse event happened (1-based), else 0
  int mouseRow = 0;
  // The screen has taken a new size (see Console::followWindowSize); scan and
  // ch are then 0. Whatever waits for a key lays itself out again and waits on.
  bool resize = false;
  // The character typed, when it came as UTF-8 above ASCII (ch is then its
  // code-page-437 byte, or 0 when 437 has none): text of another code page is
  // taken by it.
  char32_t codePoint = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

[[nodiscard]] constexpr Key resizeEvent() {
  Key k;
  k.resize = true;
  return k;
}
[[nodiscard]] constexpr bool isResize(const Key& k) { return k.resize; }

// Scan codes the program tests.
namespace scan {
constexpr std::uint8_t esc = 1;
constexpr std::uint8_t backspace = 14;
constexpr std::uint8_t enter = 28;
constexpr std::uint8_t space = 57;
constexpr std::uint8_t f1 = 59;
constexpr std::uint8_t home = 71;
constexpr std::uint8_t up = 72;
constexpr std::uint8_t pgUp = 73;
constexpr std::uint8_t left = 75;
constexpr std::uint8_t right = 77;
constexpr std::uint8_t end = 79;
constexpr std::uint8_t down = 80;
constexpr std::uint8_t pgDn = 81;
}  // namespace scan

// Enter and Esc as the toolkit's input routines take them: by the character,
// or by the scan code when the key brings no character.
[[nodiscard]] constexpr bool isEnter(const Key& k) {
  return k.ch == 13 || (k.ch == 0 && k.scan == scan::enter);
}
[[nodiscard]] constexpr bool isEsc(const Key& k) {
  return k.ch == 27 || (k.ch == 0 && k.scan == scan::esc);
}

}  // namespace console
