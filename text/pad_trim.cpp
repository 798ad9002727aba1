// Padding, trimming and pieces of byte strings (see pad_trim.h).
#include "text/pad_trim.h"

namespace text {

std::string padRight(std::string_view s, std::size_t width, char fill) {
  // Cutting to `width` first keeps `out.size()` from exceeding it, so the unsigned subtraction
  // below cannot wrap: "abc" to width 5 gets 2 fills, "abcdef" gets none.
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

// The result is a view into the caller's bytes, not a copy, so it must not outlive them.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

std::string leftPart(std::string_view s, std::size_t n) { return std::string(s.substr(0, n)); }

std::string copyText(std::string_view s, std::size_t from, std::size_t count) {
  // Checked before `substr`, which throws past the end; a `from` of 0 would wrap in `from - 1`.
  // From "abcdef", `from` 3 and `count` 2 give "cd".
  if (from < 1 || from > s.size()) return {};
  return std::string(s.substr(from - 1, count));
}

void appendBackslash(std::string& s) {
  if (!s.empty() && s.back() != '\\') s += '\\';
}

}  // namespace text
