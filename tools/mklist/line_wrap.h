// Lines kept within the viewer's row of 80 characters: a longer line broken
// at a blank into continuation lines, or, in a prepared listing without
// --wrap, named on standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mklist {

// Appends `line` as rows of at most 80 characters, each with CR LF: broken at
// the last blank that fits (cut at the row's end when there is none), the rest
// going on after `indent` blanks. Returns the number of lines appended.
std::size_t appendWrapped(std::string& out, std::string_view line, std::size_t indent);

// The text (its lines starting at `starts`) with every line longer than a row
// wrapped into continuation lines, indented by `fixedIndent` blanks, or, when
// it is negative, to where the line's last column of text begins.
// newLine[i] becomes the number (from 1) of the line that line i + 1 of the
// text as given begins in the result.
[[nodiscard]] std::string wrapLongLines(const std::string& text,
                                        const std::vector<std::size_t>& starts, int fixedIndent,
                                        std::vector<long long>& newLine);

// Names every line longer than a row on standard error, and how many there
// are; `listing` is the file the text came from.
void warnLongLines(const std::string& text, const std::vector<std::size_t>& starts,
                   const std::string& listing);

}  // namespace mklist
