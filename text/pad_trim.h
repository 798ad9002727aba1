// Fitting code-page byte strings to a width and taking them apart by position:
// padding with a fill, cutting, trimming a character (or the blanks of a text
// file's line) at either end, pieces by position, and the trailing backslash
// of a DOS directory name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Filled on the right (or left) with `fill` up to `width`; a longer text keeps
// its first `width` characters.
[[nodiscard]] std::string padRight(std::string_view s, std::size_t width, char fill = ' ');
[[nodiscard]] std::string padLeft(std::string_view s, std::size_t width, char fill = ' ');

// Every `c` at the start, at the end, or at both ends removed.
[[nodiscard]] std::string trimLeading(std::string_view s, char c = ' ');
[[nodiscard]] std::string trimTrailing(std::string_view s, char c = ' ');
[[nodiscard]] std::string trimBoth(std::string_view s, char c = ' ');
// Blanks and tabs removed at both ends, and CRs at the end too, where a DOS
// line end leaves them: a line of a text file, or a field of it.
[[nodiscard]] std::string_view trimBlanks(std::string_view s);

// At most the first `n` characters of `s` (the whole of it when shorter).
[[nodiscard]] std::string leftPart(std::string_view s, std::size_t n);

// The characters of `s` from position `from` (counting from 1) on, at most
// `count` of them; empty when `from` is 0 or lies beyond the end.
[[nodiscard]] std::string copyText(std::string_view s, std::size_t from, std::size_t count);

// Appends a backslash when `s` is not empty and does not already end with one.
void appendBackslash(std::string& s);

}  // namespace text
