// The code page a list was written in, as the screen, the keyboard and the
// search meet it: the glyph of every byte, the byte of a typed character, and
// the letter pairs the search treats as one. Code page 437 is built in; every
// other one is read from the system's converter (iconv) once, at start-up.
// Bytes 0 to 31 and 127 keep their code-page-437 glyphs in every code page, as
// the PC's screen font draws them. Every byte is one cell of the screen: a
// code page that takes more than one byte for a character is refused, and a
// character that does not take exactly one column of a terminal (combining,
// zero-width, double-width) or is a control or formatting character (the
// bidirectional controls among them) shows as U+FFFD.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// Why a code page cannot be loaded.
enum class CodePageRefusal {
  none,
  notConverted,  // the system cannot convert it, or it is no code page of this kind
  multibyte,     // some character takes more than one byte (932, 936, ...)
};

class CodePage {
 public:
  // Code page 437, the program's own.
  CodePage();

  // Code page `number` through the converter ("CP866" for 866); none when the
  // system cannot convert it or it is multibyte (why in `why`, when given).
  // 437 gives the built-in one.
  [[nodiscard]] static std::optional<CodePage> load(int number, CodePageRefusal* why = nullptr);

  [[nodiscard]] int number() const { return number_; }

  // The character a byte shows as (0 and a no-break space show as a blank;
  // a byte the code page leaves undefined as U+FFFD); its UTF-8 form.
  [[nodiscard]] char32_t codePoint(std::uint8_t byte) const { return shown_[byte]; }
  [[nodiscard]] std::string_view glyph(std::uint8_t byte) const {
    return {glyphs_[byte].data(), lengths_[byte]};
  }

  // The byte a typed character stands for in this code page: printable ASCII
  // as itself, a character above ASCII by the code page (in 437 also the
  // look-alikes it draws); none for control characters and what it lacks.
  [[nodiscard]] std::optional<std::uint8_t> fromCodePoint(char32_t codePoint) const;

  // The search's upper case of a byte: a to z, and in any code page but 437
  // also its own letter pairs (the converter's lower-case letter whose upper
  // case it holds, and which that upper case turns back into).
  [[nodiscard]] std::uint8_t upper(std::uint8_t byte) const { return upper_[byte]; }
  // The other byte that upper-cases to an upper-cased byte (itself when none).
  [[nodiscard]] std::uint8_t lowerOf(std::uint8_t upperByte) const { return lower_[upperByte]; }
  // Whether the search's case pairs are a to z only (code page 437).
  [[nodiscard]] bool asciiCaseOnly() const { return number_ == 437; }

  // Text of this code page as UTF-8: bytes 0 to 127 as they are (line ends
  // stay line ends), the others as the characters they stand for.
  [[nodiscard]] std::string toUtf8(std::string_view bytes) const;

 private:
  // Builds code page 437's tables.
  explicit CodePage(int);
  void setGlyph(std::uint8_t byte, char32_t shown);
  void addAsciiCase();

  int number_ = 437;
  std::array<char32_t, 256> shown_{};
  std::array<char32_t, 256> text_{};  // for toUtf8: the character, no blank for 255
  std::array<std::array<char, 4>, 256> glyphs_{};
  std::array<std::uint8_t, 256> lengths_{};
  std::array<std::uint8_t, 256> upper_{};
  std::array<std::uint8_t, 256> lower_{};
};

// Whether a character takes exactly one column of a terminal and is neither a
// control nor a formatting character: what a cell of the screen may show.
[[nodiscard]] bool oneCell(char32_t codePoint);

// A code point as UTF-8 (one to four bytes) appended to `out`.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace text
