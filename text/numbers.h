// Numbers as code-page text: decimal to and from text in the two forms the
// program reads (the small configuration files, the message base), number
// fields of a width, and hexadecimal digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Decimal text of `n`: no leading zeros or blanks, "-" in front when negative.
[[nodiscard]] std::string numberToText(long long n);

// `n` right-aligned in `width` columns, filled with `fill` in front (a sign
// stands after a "0" fill, so that fill is for numbers that are not negative);
// a wider number is shown whole.
[[nodiscard]] std::string numberField(long long n, std::size_t width, char fill = ' ');

// How VIVOVERA.CFG and VIVOVERA.COL read a number: leading blanks skipped, an
// optional sign, then digits up to the end of the text; anything else (an
// empty text, a trailing blank, a tab) is 0. Any number of digits is taken,
// wrapping: the low 16 bits of the exact value are kept, as a signed value.
[[nodiscard]] std::int16_t textToInt16Wrapped(std::string_view s);

// How the message base reads a number: blanks at both ends dropped, then an
// optional sign and digits only, fitting 32 bits signed; anything else (an
// empty text, a blank inside, a value out of range) gives 0.
[[nodiscard]] std::int32_t trimmedTextToInt32(std::string_view s);
// As trimmedTextToInt32, but tells whether the text converted: `out` is set only then.
[[nodiscard]] bool parseTrimmedInt32(std::string_view s, std::int32_t& out);

// True when `s` is one or more decimal digits and nothing else.
[[nodiscard]] bool isDigits(std::string_view s);

// The low `count` hexadecimal digits of `n`, upper case, with leading zeros.
[[nodiscard]] std::string hexDigits(std::uint32_t n, std::size_t count);
// A 16-bit number as four upper-case hexadecimal digits.
[[nodiscard]] inline std::string hex4(std::uint16_t n) { return hexDigits(n, 4); }

}  // namespace text
