// The toolkit's small text helpers on code-page-437 byte strings: padding,
// number fields, upper-casing, trimming, decimal and hexadecimal conversion.
#include "console/text_helpers.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

std::string padRight(std::string_view s, std::size_t width, char fill) {
  std::string out(s.substr(0, width));
  out.append(width - out.size(), fill);
  return out;
}

std::string padLeft(std::string_view s, std::size_t width, char fill) {
  const std::string_view kept = s.substr(0, width);
  std::string out(width - kept.size(), fill);
  out += kept;
  return out;
}

std::string numberField(long long n, std::size_t width) {
  std::string digits = std::to_string(n);
  if (digits.size() >= width) return digits;
  return std::string(width - digits.size(), ' ') + digits;
}

std::string upperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string trimBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

std::int16_t textToInt16(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  if (i == s.size()) return 0;  // no digit at all
  // Arithmetic modulo 2^16 gives the low 16 bits of the exact value however
  // many digits there are, without any overflow on the way.
  std::uint32_t value = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c < '0' || c > '9') return 0;
    value = (value * 10u + static_cast<std::uint32_t>(c - '0')) & 0xFFFFu;
  }
  if (negative) value = (0x10000u - value) & 0xFFFFu;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::string hex4(std::uint16_t n) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(4, '0');
  for (int i = 3; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = kDigits[n & 0xFu];
    n = static_cast<std::uint16_t>(n >> 4);
  }
  return out;
}

}  // namespace console
