// Lines kept within the viewer's row of 80 characters: a longer line broken
// at a blank into continuation lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mklist {

inline constexpr std::size_t kRowWidth =
    80;  // the characters of a line the viewer shows in one row

// Appends `line` as rows of at most 80 characters, each with CR LF: broken at
// the last blank that fits (cut at the row's end when there is none), the rest
// going on after `indent` blanks. Returns the number of lines appended.
std::size_t appendWrapped(std::string& out, std::string_view line, std::size_t indent);

}  // namespace mklist
