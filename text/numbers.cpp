// Numbers to and from code-page text (see numbers.h).
#include "text/numbers.h"

#include <limits>

#include "text/pad_trim.h"

namespace text {

std::string numberToText(long long n) { return std::to_string(n); }

std::string numberField(long long n, std::size_t width, char fill) {
  std::string digits = numberToText(n);
  if (digits.size() >= width) return digits;
  return std::string(width - digits.size(), fill) + digits;
}

std::int16_t textToInt16Wrapped(std::string_view s) {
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

bool parseTrimmedInt32(std::string_view s, std::int32_t& out) {
  const std::string trimmed = trimBoth(s, ' ');
  std::string_view rest(trimmed);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (!isDigits(rest)) return false;
  // Kept in 64 bits while accumulating; one past the largest positive value is
  // allowed so that the most negative number converts.
  std::int64_t value = 0;
  for (char c : rest) {
    value = value * 10 + (c - '0');
    if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) {
      return false;
    }
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

std::int32_t trimmedTextToInt32(std::string_view s) {
  std::int32_t v = 0;
  return parseTrimmedInt32(s, v) ? v : 0;
}

bool isDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string hexDigits(std::uint32_t n, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(count, '0');
  for (std::size_t i = count; i-- > 0 && n != 0;) {
    out[i] = kDigits[n & 0xFu];
    n >>= 4;
  }
  return out;
}

}  // namespace text
