// UTF-8 to a DOS code page through the shared converter, and the generator's
// messages about what it refuses.
#include "tools/mklist/code_page.h"

#include <cstdio>

#include "text/utf8.h"
#include "tools/mklist/failure.h"

namespace mklist {
namespace {

constexpr int kOffered[] = {437, 850, 852, 857, 860, 861, 863, 865, 866, 1125};

text::Converter openConverter(int number) {
  if (!isOfferedCodePage(number)) {
    usageError("--codepage must be one of 437, 850, 852, 857, 860, 861, 863, 865, 866, 1125, not " +
               std::to_string(number));
  }
  std::optional<text::Converter> converter =
      text::Converter::open(text::codePageCharset(number), "UTF-8");
  if (!converter) usageError("the system cannot convert to code page " + std::to_string(number));
  return std::move(*converter);
}

}  // namespace

bool isOfferedCodePage(int number) {
  for (const int n : kOffered) {
    if (n == number) return true;
  }
  return false;
}

CodePage::CodePage(int number) : number_(number), converter_(openConverter(number)) {}

std::string CodePage::convert(std::string_view input, const std::string& where,
                              long firstLine) const {
  text::Conversion c = converter_.convert(input);
  if (c.ok()) return std::move(c.text);
  std::string place = where;
  if (firstLine > 0) {
    long line = firstLine;
    for (std::size_t i = 0; i < c.converted; ++i) line += input[i] == '\n' ? 1 : 0;
    place += ":" + std::to_string(line);
  }
  const std::string_view rest = input.substr(c.converted);
  // A whole character refused is one the code page lacks; anything else,
  // a text cut inside a character among it, is no UTF-8.
  const std::optional<text::Utf8Character> refused = text::firstUtf8Character(rest);
  if (!refused) inputError(place + ": not UTF-8 text");
  char code[24];
  std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(refused->codePoint));
  inputError(place + ": the character " + code + " (" +
             std::string(rest.substr(0, refused->length)) + ") is not in code page " +
             std::to_string(number_));
}

std::string CodePage::convertOr(std::string_view character, std::string_view fallback) const {
  text::Conversion c = converter_.convert(character);
  return c.ok() ? std::move(c.text) : std::string(fallback);
}

}  // namespace mklist
