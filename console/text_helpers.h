// The toolkit's small text helpers, on code-page-437 byte strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// Pads on the right (or left) with `fill` to `width`; a longer text keeps its
// first `width` characters.
[[nodiscard]] std::string padRight(std::string_view s, std::size_t width, char fill = ' ');
[[nodiscard]] std::string padLeft(std::string_view s, std::size_t width, char fill = ' ');
// A number right-aligned in `width` columns; a wider number is shown whole.
[[nodiscard]] std::string numberField(long long n, std::size_t width);
// a to z become A to Z; every other byte stays.
[[nodiscard]] std::string upperCase(std::string_view s);
[[nodiscard]] std::string trimBlanks(std::string_view s);
// Decimal text to number: leading blanks skipped, optional sign, the number must
// end the text; anything else (an empty text, a trailing blank) is 0. The low 16
// bits are kept, as a signed 16-bit value.
[[nodiscard]] std::int16_t textToInt16(std::string_view s);
// A 16-bit number as four upper-case hexadecimal digits.
[[nodiscard]] std::string hex4(std::uint16_t n);

}  // namespace console
