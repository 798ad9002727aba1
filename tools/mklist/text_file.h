// The generator's input files: read whole, and taken apart into lines.
#pragma once

#include <string>
#include <string_view>

namespace mklist {

// The whole file; a failure to open or read it ends the run as an I/O error
// naming the path.
[[nodiscard]] std::string readWholeFile(const std::string& path);

// `s` without blanks and tabs in front, and blanks, tabs and a CR behind.
[[nodiscard]] inline std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// Calls `each(line, number)` for every line of `text` (LF ends a line; a CR
// before it is dropped); lines are counted from 1.
template <typename Each>
void forEachTextLine(const std::string& text, Each each) {
  long number = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    std::string_view line(text.data() + pos, eol - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = eol + 1;
    each(line, ++number);
  }
}

}  // namespace mklist
