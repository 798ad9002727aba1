// Tests of the code page 437 tables: known glyphs, UTF-8 form, and the round
// trip from byte to character and back.
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace text {
namespace {

// Pins the page's three lookups, byte to code point, byte to UTF-8 glyph and code point to byte,
// against fixed values and against each other. Chosen bytes are compared with known characters,
// then the whole byte range is walked for glyphs that are unique and free of control bytes. That
// uniqueness is what lets the last test turn code points back into the bytes they came from.
TEST(Cp437, KnownGlyphs) {
  struct Case {
    int byte;
    char32_t cp;
    const char* utf8;
  };
  const Case cases[] = {
      {0, U' ', " "},
      {1, U'\u263A', "\u263A"},
      {2, U'\u263B', "\u263B"},
      {9, U'\u25CB', "\u25CB"},
      {10, U'\u25D9', "\u25D9"},
      {13, U'\u266A', "\u266A"},
      {26, U'\u2192', "\u2192"},
      {27, U'\u2190', "\u2190"},
      {65, U'A', "A"},
      {127, U'\u2302', "\u2302"},
      {130, U'\u00E9', "\u00E9"},
      {158, U'\u20A7', "\u20A7"},
      {176, U'\u2591', "\u2591"},
      {179, U'\u2502', "\u2502"},
      {186, U'\u2551', "\u2551"},
      {196, U'\u2500', "\u2500"},
      {201, U'\u2554', "\u2554"},
      {205, U'\u2550', "\u2550"},
      {218, U'\u250C', "\u250C"},
      {219, U'\u2588', "\u2588"},
      {225, U'\u00DF', "\u00DF"},
      {250, U'\u00B7', "\u00B7"},
      {251, U'\u221A', "\u221A"},
      {254, U'\u25A0', "\u25A0"},
      {255, U' ', " "},
  };
  for (const Case& c : cases) {
    // The table holds the byte as an int so that a failure prints 179 and not a raw character.
    const auto b = static_cast<std::uint8_t>(c.byte);
    EXPECT_EQ(cp437CodePoint(b), c.cp) << c.byte;
    EXPECT_EQ(cp437Glyph(b), c.utf8) << c.byte;
  }
}

TEST(Cp437, EveryGlyphIsOnePrintableCharacter) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const std::string_view g = cp437Glyph(byte);
    ASSERT_FALSE(g.empty());
    for (char c : g) {
      const auto u = static_cast<unsigned char>(c);
      EXPECT_TRUE(u >= 0x20 && u != 0x7F) << b;  // no control byte, ever
    }
    const char32_t cp = cp437CodePoint(byte);
    // Bytes 0 and 255 show a space just as 32 does, so entering them would count as duplicates.
    if (b != 0 && b != 255) {
      EXPECT_TRUE(seen.insert(cp).second) << "duplicate glyph " << b;
    }
  }
}

TEST(Cp437, CharacterBackToByte) {
  // Bytes 0 and 255 stay out because their space goes back to 32, not to them.
  for (int b = 1; b < 255; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    EXPECT_EQ(cp437FromCodePoint(cp437CodePoint(byte)), byte) << b;
  }
  EXPECT_EQ(cp437FromCodePoint(U' '), 32);
  EXPECT_EQ(cp437FromCodePoint(U'\u00A0'), 255);
  // Beta shares byte 225 with the sharp s, which is what that byte reads back as.
  EXPECT_EQ(cp437FromCodePoint(U'\u03B2'), 225);
  for (char32_t none : {U'\0', U'\r', U'\x1b', U'\x7f', U'\u0080', U'\u20AC', U'\uFFFF',
                        U'\U0001F600', char32_t{0x110000}}) {
    EXPECT_EQ(cp437FromCodePoint(none), std::nullopt) << static_cast<std::uint32_t>(none);
  }
}

}  // namespace
}  // namespace text
