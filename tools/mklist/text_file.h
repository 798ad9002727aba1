// The generator's input files: read whole, and taken apart into lines.
#pragma once

#include <string>
#include <string_view>

namespace mklist {

// The whole file; a failure to open or read it ends the run as an I/O error
// naming the path.
[[nodiscard]] std::string readWholeFile(const std::string& path);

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

// Calls `each(line, where)` for every line of the file `path`, as
// forEachTextLine takes them apart; `where` is "path:N: ", to begin messages
// about the line.
template <typename Each>
void forEachFileLine(const std::string& path, Each each) {
  forEachTextLine(readWholeFile(path), [&](std::string_view line, long number) {
    each(line, path + ":" + std::to_string(number) + ": ");
  });
}

// The directory part of `path` with its slash ("a/b/" of "a/b/X.EXE"); empty
// for a name without one.
[[nodiscard]] inline std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace mklist
