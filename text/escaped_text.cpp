// Control bytes shown as escapes; see escaped_text.h.
#include "text/escaped_text.h"

#include <cstddef>
#include <cstdint>

namespace text {

namespace {

void appendHex(std::string& out, std::uint8_t b) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[b >> 4];
  out += kDigits[b & 0x0F];
}

// The length of the valid UTF-8 character at the start of `s` (1 to 4), or 0
// when it does not start one: overlong forms, surrogates and code points past
// U+10FFFF are no characters.
std::size_t utf8Length(std::string_view s) {
  const auto b0 = static_cast<std::uint8_t>(s[0]);
  std::size_t n = 0;
  std::uint32_t cp = 0;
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
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string escapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b == 0x1B) {
      out += "\\e";
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      appendHex(out, b);
      ++i;
    } else if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
    } else if (const std::size_t n = utf8Length(text.substr(i));
               n == 0 || (n == 2 && b == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) < 0xA0)) {
      // Not a character, or a C1 control: byte by byte.
      const std::size_t bytes = n == 0 ? 1 : n;
      for (std::size_t k = 0; k < bytes; ++k)
        appendHex(out, static_cast<std::uint8_t>(text[i + k]));
      i += bytes;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string quotedPath(std::string_view path) {
  if (!path.empty() && path.find_first_of(" \t") == std::string_view::npos)
    return std::string(path);
  return "\"" + std::string(path) + "\"";
}

}  // namespace text
