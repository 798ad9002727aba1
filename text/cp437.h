// Code page 437 as a terminal shows it: the glyph of every byte 0..255 in
// UTF-8 for output, and the byte of a Unicode character for input.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace text {

// The character drawn for a byte: the PC's glyph, control bytes included
// (1 is U+263A, 27 is U+2190, 127 is U+2302). Byte 0 and byte 255 (no-break
// space) are drawn as a plain blank, U+0020.
[[nodiscard]] char32_t cp437CodePoint(std::uint8_t byte);

// The same glyph as UTF-8 bytes (one to three of them); never a control byte.
[[nodiscard]] std::string_view cp437Glyph(std::uint8_t byte);

// The byte that shows a Unicode character, if code page 437 has it: printable
// ASCII maps to itself, U+00E9 to 130, U+263A to 1, U+00A0 to 255, and a few
// look-alikes (Greek beta, micro, Ohm) to the glyph drawn for them. Control
// characters and everything else: none.
[[nodiscard]] std::optional<std::uint8_t> cp437FromCodePoint(char32_t codePoint);

}  // namespace text
