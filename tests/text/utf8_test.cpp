// The UTF-8 character a text starts with, as a table of texts: every length,
// and the forms that are no characters.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace text {
namespace {

// Feeds firstUtf8Character texts that begin with a character of one to four bytes, or with bytes
// that form none. A good text must give the code point and the number of bytes it took, leaving
// what follows uncounted; a bad or empty one must give no value at all.
TEST(FirstUtf8Character, ReadsOneWholeValidCharacter) {
  const struct {
    const char* what;
    std::string text;
    // An optional keeps the code point 0 of a NUL apart from no character. Where it is empty, the
    // length beside it is not compared.
    std::optional<char32_t> codePoint;
    std::size_t length;
  } cases[] = {
      {.what = "ASCII", .text = "Ab", .codePoint = U'A', .length = 1},
      {.what = "a NUL", .text = std::string(1, '\0'), .codePoint = U'\0', .length = 1},
      {.what = "two bytes", .text = "\xc3\xb1z", .codePoint = U'ñ', .length = 2},
      {.what = "three bytes", .text = "\xe2\x82\xac", .codePoint = U'€', .length = 3},
      {.what = "four bytes", .text = "\xf0\x9d\x84\x9e", .codePoint = U'𝄞', .length = 4},
      {.what = "the last code point",
       .text = "\xf4\x8f\xbf\xbf",
       .codePoint = 0x10FFFF,
       .length = 4},
      {.what = "empty", .text = "", .codePoint = std::nullopt, .length = 0},
      {.what = "a continuation byte first", .text = "\x80", .codePoint = std::nullopt, .length = 0},
      {.what = "an overlong slash", .text = "\xc0\xaf", .codePoint = std::nullopt, .length = 0},
      {.what = "an overlong three", .text = "\xe0\x80\xaf", .codePoint = std::nullopt, .length = 0},
      {.what = "a surrogate", .text = "\xed\xa0\x80", .codePoint = std::nullopt, .length = 0},
      {.what = "past U+10FFFF", .text = "\xf4\x90\x80\x80", .codePoint = std::nullopt, .length = 0},
      {.what = "cut short", .text = "\xe2\x82", .codePoint = std::nullopt, .length = 0},
      {.what = "a blank for a continuation",
       .text = "\xc3 ",
       .codePoint = std::nullopt,
       .length = 0},
      {.what = "no lead byte", .text = "\xff", .codePoint = std::nullopt, .length = 0},
  };
  for (const auto& c : cases) {
    const std::optional<Utf8Character> got = firstUtf8Character(c.text);
    // Both sides must agree here before either is read: the skip below tests only the result, and
    // the expected value is then dereferenced too.
    ASSERT_EQ(got.has_value(), c.codePoint.has_value()) << c.what;
    if (!got) continue;
    EXPECT_EQ(got->codePoint, *c.codePoint) << c.what;
    EXPECT_EQ(got->length, c.length) << c.what;
  }
}

}  // namespace
}  // namespace text
