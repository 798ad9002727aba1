// The words of a line (see words.h).
#include "text/words.h"

namespace text {

std::string nthWord(std::string_view s, int n) {
  auto isSeparator = [](char c) { return c == ' ' || c == '\t' || c == ';'; };
  int count = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSeparator(s[i])) ++i;
    if (i >= s.size()) break;
    const std::size_t start = i;
    while (i < s.size() && !isSeparator(s[i])) ++i;
    // `count` is at least 1 here, so an `n` of 0 or less never matches.
    if (++count == n) {
      std::string word;
      // Only the byte just before counts: word 2 of "a;b" is ";b", but of "a; b" it is "b".
      if (start > 0 && s[start - 1] == ';') word += ';';
      word.append(s.substr(start, i - start));
      return word;
    }
  }
  return {};
}

}  // namespace text
