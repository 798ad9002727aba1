// The UTF-8 character at the start of a text, as the checks of outside text
// read it: overlong forms, surrogates and code points past U+10FFFF are no
// characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace text {

struct Utf8Character {
  char32_t codePoint;
  std::size_t length;  // its bytes, 1 to 4
};

// The character `s` starts with; none when `s` is empty or does not start
// with a whole, valid one.
[[nodiscard]] std::optional<Utf8Character> firstUtf8Character(std::string_view s);

}  // namespace text
