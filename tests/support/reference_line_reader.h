// The tests' one reference for how the list text becomes rows: the 82-byte
// line rule, written out byte by byte from the rule alone and not from the
// program's reader, so that the fast reader, the scans and the fuzz targets
// can all be held against the same model. The rule has one form for list
// executables (only CR LF ends a line) and one for plain-text lists (a lone
// LF ends a line too).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// One line of the list text as the rule takes it.
struct ReferenceLine {
  std::int64_t start = 0;  // the file offset of its first byte
  std::size_t taken = 0;   // the bytes it takes, its CR LF included
  std::string row;         // exactly 80 characters
};

// Which form of the rule: a list executable's, or a plain-text list's.
enum class LineEnds { crLf, crLfOrLf };

// The line at offset `p` of `file` (0 ≤ p < file size): of the at most 82
// bytes from p, bytes are taken one after another onto the row text until
// the text ends with CR LF (with `crLfOrLf`, with LF), or 82 have been taken,
// or the file ends; a final CR LF (or LF) is dropped, and the text is filled
// up with blanks and cut to exactly 80 characters. The next line starts at
// p + taken.
[[nodiscard]] inline ReferenceLine referenceLineAt(std::string_view file, std::int64_t p,
                                                   LineEnds ends = LineEnds::crLf) {
  const auto from = static_cast<std::size_t>(p);
  const std::size_t count = std::min<std::size_t>(82, file.size() - from);
  const auto ended = [ends](const std::string& text) {
    return text.ends_with("\r\n") || (ends == LineEnds::crLfOrLf && text.ends_with('\n'));
  };
  ReferenceLine line;
  line.start = p;
  std::string text;
  text.reserve(82);
  while (line.taken < count && !ended(text)) text += file[from + line.taken++];
  if (text.ends_with("\r\n")) {
    text.resize(text.size() - 2);
  } else if (ended(text)) {
    text.pop_back();
  }
  text.resize(80, ' ');
  line.row = std::move(text);
  return line;
}

// Every line from offset `from` to the end of `file`, in order; none from an
// offset outside it.
[[nodiscard]] inline std::vector<ReferenceLine> referenceLines(std::string_view file,
                                                               std::int64_t from,
                                                               LineEnds ends = LineEnds::crLf) {
  std::vector<ReferenceLine> lines;
  if (from < 0) return lines;
  for (std::int64_t p = from; p < static_cast<std::int64_t>(file.size());
       p += static_cast<std::int64_t>(lines.back().taken)) {
    lines.push_back(referenceLineAt(file, p, ends));
  }
  return lines;
}

}  // namespace test_support
