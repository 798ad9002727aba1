// Upper- and lower-casing of code-page byte strings in the ASCII letters only:
// a to z and A to Z change case, every other byte (the code page's own letters
// above 127 among them) stays as it is, whatever the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

[[nodiscard]] constexpr bool isLowerAscii(char c) { return c >= 'a' && c <= 'z'; }
[[nodiscard]] constexpr bool isUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }
[[nodiscard]] constexpr bool isAsciiLetter(char c) { return isLowerAscii(c) || isUpperAscii(c); }

// Without a branch: the search upper-cases every byte of every row it looks at.
[[nodiscard]] constexpr std::uint8_t upperByte(std::uint8_t b) {
  return static_cast<std::uint8_t>(b - (static_cast<std::uint8_t>(b - 'a') < 26 ? 32 : 0));
}
[[nodiscard]] constexpr std::uint8_t lowerByte(std::uint8_t b) {
  return static_cast<std::uint8_t>(b + (static_cast<std::uint8_t>(b - 'A') < 26 ? 32 : 0));
}
[[nodiscard]] constexpr char upperAscii(char c) {
  return static_cast<char>(upperByte(static_cast<std::uint8_t>(c)));
}
[[nodiscard]] constexpr char lowerAscii(char c) {
  return static_cast<char>(lowerByte(static_cast<std::uint8_t>(c)));
}

[[nodiscard]] std::string upperCase(std::string_view s);
[[nodiscard]] std::string lowerCase(std::string_view s);

}  // namespace text
