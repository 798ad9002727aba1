// Reading one UTF-8 character (see utf8.h).
#include "text/utf8.h"

#include <cstdint>

namespace text {

std::optional<Utf8Character> firstUtf8Character(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto b0 = static_cast<std::uint8_t>(s[0]);
  if (b0 < 0x80) return Utf8Character{b0, 1};
  std::size_t n = 0;
  std::uint32_t cp = 0;
  // C0 and C1 could only start overlong forms, and F5 upwards only code points past U+10FFFF, so
  // neither is accepted as a lead byte.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
    cp = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    cp = b0 & 0x0Fu;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    cp = b0 & 0x07u;
  } else {
    return std::nullopt;
  }
  if (s.size() < n) return std::nullopt;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // The smallest code point that needs `n` bytes, indexed by `n`; E0 81 81 decodes to 0x41, below
  // 0x800, and is refused as overlong.
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return Utf8Character{cp, n};
}

}  // namespace text
