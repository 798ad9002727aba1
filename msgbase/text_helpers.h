// The small text conversions of the message base: decimal numbers to and from
// text, word extraction for kludge lines, padding, trimming, upper-casing and the
// trailing backslash of a directory name. Texts are byte strings in the PC code
// page; nothing here knows about locales.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace msgbase {

// Decimal text of `n`, no leading zeros or blanks, "-" in front when negative.
[[nodiscard]] std::string numberToText(std::int32_t n);

// Blanks at both ends are removed, then the rest must be a decimal number with an
// optional sign that fits 32 bits signed; anything else gives 0.
[[nodiscard]] std::int32_t textToNumber(std::string_view t);

// As textToNumber, but tells whether the text converted: `out` is set only then.
[[nodiscard]] bool parseNumber(std::string_view t, std::int32_t& out);

// True when `t` is one or more decimal digits and nothing else.
[[nodiscard]] bool isDigits(std::string_view t);

// Appends a backslash when `s` is not empty and does not already end with one.
void appendBackslash(std::string& s);

// The n-th word (counting from 1) of `s`; words are runs of characters other than
// blank, tab and ";". A word that directly follows a ";" is returned with that
// ";" in front. Fewer than n words (or n below 1) give the empty text.
[[nodiscard]] std::string nthWord(std::string_view s, int n);

// `s` cut to `w` characters, or filled up to `w` with `c`.
[[nodiscard]] std::string padTo(std::string_view s, char c, std::size_t w);

// a to z become A to Z; every other byte stays.
[[nodiscard]] std::string upperCase(std::string_view s);

[[nodiscard]] std::string trimLeading(std::string_view s, char c);
[[nodiscard]] std::string trimTrailing(std::string_view s, char c);
[[nodiscard]] std::string trimBoth(std::string_view s, char c);

// At most the first `n` characters of `s` (the whole of it when shorter).
[[nodiscard]] std::string leftPart(std::string_view s, std::size_t n);

// The characters of `s` from position `from` (counting from 1) on, at most
// `count` of them; empty when `from` lies beyond the end.
[[nodiscard]] std::string copyText(std::string_view s, std::size_t from, std::size_t count);

}  // namespace msgbase
