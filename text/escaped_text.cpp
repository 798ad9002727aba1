// Control bytes shown as escapes; see escaped_text.h.
#include "text/escaped_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "text/utf8.h"

namespace text {

namespace {

void appendHex(std::string& out, std::uint8_t b) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[b >> 4];
  out += kDigits[b & 0x0F];
}

// The length of the valid UTF-8 character at the start of `s`, 0 when it
// does not start one.
std::size_t utf8Length(std::string_view s) {
  const std::optional<Utf8Character> c = firstUtf8Character(s);
  return c ? c->length : 0;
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
