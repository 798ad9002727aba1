// Text conversions of the message base (see text_helpers.h).
#include "msgbase/text_helpers.h"

#include <limits>

namespace msgbase {

// Converts between numbers and text and cuts, pads and trims byte strings. The functions share no
// state and return fresh strings, except that appendBackslash changes its argument and parseNumber
// fills out. Number reading runs from textToNumber through parseNumber, which relies on trimBoth
// and isDigits.
std::string numberToText(std::int32_t n) { return std::to_string(n); }

bool isDigits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool parseNumber(std::string_view t, std::int32_t& out) {
  const std::string s = trimBoth(t, ' ');
  std::string_view rest(s);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  // Also refuses an empty rest, so "", "+" and "- 5" all fail.
  if (!isDigits(rest)) return false;
  // Kept in 64 bits while accumulating; one past the largest positive value is
  // allowed so that the most negative number converts.
  std::int64_t value = 0;
  for (char c : rest) {
    value = value * 10 + (c - '0');
    // Checked after each digit, so value cannot overflow 64 bits however long the text is.
    // 2147483648 passes here and is refused below unless a minus sign made it negative.
    if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) {
      return false;
    }
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

std::int32_t textToNumber(std::string_view t) {
  std::int32_t v = 0;
  // Text that does not convert looks the same as "0"; parseNumber tells them apart.
  return parseNumber(t, v) ? v : 0;
}

void appendBackslash(std::string& s) {
  if (!s.empty() && s.back() != '\\') s += '\\';
}

std::string nthWord(std::string_view s, int n) {
  auto isSeparator = [](char c) { return c == ' ' || c == '\t' || c == ';'; };
  int count = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSeparator(s[i])) ++i;
    if (i >= s.size()) break;
    const std::size_t start = i;
    while (i < s.size() && !isSeparator(s[i])) ++i;
    if (++count == n) {
      std::string word;
      // Only the character right before the word counts: in "a;b c" word 2 is ";b", while in "a;
      // b" it is "b".
      if (start > 0 && s[start - 1] == ';') word += ';';
      word.append(s.substr(start, i - start));
      return word;
    }
  }
  return {};
}

std::string padTo(std::string_view s, char c, std::size_t w) {
  std::string out(s.substr(0, w));
  // Fills on the right: "7" padded with '0' to 3 becomes "700".
  out.resize(w, c);
  return out;
}

std::string upperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string trimLeading(std::string_view s, char c) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == c) ++i;
  return std::string(s.substr(i));
}

std::string trimTrailing(std::string_view s, char c) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == c) --n;
  return std::string(s.substr(0, n));
}

std::string trimBoth(std::string_view s, char c) { return trimTrailing(trimLeading(s, c), c); }

std::string leftPart(std::string_view s, std::size_t n) { return std::string(s.substr(0, n)); }

std::string copyText(std::string_view s, std::size_t from, std::size_t count) {
  // Keeps from - 1 from wrapping at 0 and substr from throwing beyond the end. From 2, count 3 of
  // "ABCDE" gives "BCD".
  if (from < 1 || from > s.size()) return {};
  return std::string(s.substr(from - 1, count));
}

}  // namespace msgbase
