// The lines of a prepared listing as the viewer takes them: only CR LF ends
// a line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mklist {

// LF-only line ends become CR LF; CR LF pairs and lone CRs stay.
[[nodiscard]] std::string toCrLf(const std::string& text);

// Start offsets (within the text) of each line. A text ending in CR LF has no
// empty line after it.
[[nodiscard]] std::vector<std::size_t> lineStarts(const std::string& text);

// The bytes of line i (without its CR LF) of a text whose lines start at `starts`.
[[nodiscard]] std::string_view lineAt(const std::string& text,
                                      const std::vector<std::size_t>& starts, std::size_t i);

}  // namespace mklist
