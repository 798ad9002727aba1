// UTF-8 to a DOS code page through the shared converter, and the generator's
// messages about what it refuses.
#include "tools/mklist/code_page.h"

#include <cstdio>

#include "text/utf8.h"
#include "tools/mklist/failure.h"

namespace mklist {
namespace {

constexpr int kOffered[] = {437, 850, 852, 857, 860, 861, 863, 865, 866, 1125};

// The converter between UTF-8 and code page `number`, into the code page or
// out of it; `option` names where the number was given.
text::Converter openConverter(int number, bool intoCodePage, const char* option) {
  if (!isOfferedCodePage(number)) {
    usageError(std::string(option) +
               " must be one of 437, 850, 852, 857, 860, 861, 863, 865, 866, 1125, not " +
               std::to_string(number));
  }
  const std::string charset = text::codePageCharset(number);
  std::optional<text::Converter> converter = intoCodePage ? text::Converter::open(charset, "UTF-8")
                                                          : text::Converter::open("UTF-8", charset);
  if (!converter) {
    usageError("the system cannot convert " + std::string(intoCodePage ? "to" : "from") +
               " code page " + std::to_string(number));
  }
  return std::move(*converter);
}

}  // namespace

bool isOfferedCodePage(int number) {
  for (const int n : kOffered) {
    if (n == number) return true;
  }
  return false;
}

CodePage::CodePage(int number)
    : number_(number), converter_(openConverter(number, true, "--codepage")) {}

InputCodePage::InputCodePage(int number)
    : number_(number), converter_(openConverter(number, false, "--input-codepage")) {}

std::string InputCodePage::toUtf8(std::string_view bytes, const std::string& path) const {
  text::Conversion c = converter_.convert(bytes);
  if (c.ok()) return std::move(c.text);
  long line = 1;
  for (std::size_t i = 0; i < c.converted; ++i) line += bytes[i] == '\n' ? 1 : 0;
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(bytes[c.converted]));
  inputError(path + ":" + std::to_string(line) + ": the byte " + byte +
             " stands for no character in code page " + std::to_string(number_));
}

// What stopped a conversion at `rest`: a whole character refused is one the
// code page lacks; anything else, a text cut inside a character among it, is
// no UTF-8 (an empty text).
std::string CodePage::refusal(std::string_view rest) const {
  const std::optional<text::Utf8Character> refused = text::firstUtf8Character(rest);
  if (!refused) return {};
  char code[24];
  std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(refused->codePoint));
  return std::string("the character ") + code + " (" +
         std::string(rest.substr(0, refused->length)) + ") is not in code page " +
         std::to_string(number_);
}

std::string CodePage::convert(std::string_view input, const std::string& where, long firstLine,
                              std::string_view notUtf8Hint) const {
  text::Conversion c = converter_.convert(input);
  if (c.ok()) return std::move(c.text);
  std::string place = where;
  if (firstLine > 0) {
    long line = firstLine;
    for (std::size_t i = 0; i < c.converted; ++i) line += input[i] == '\n' ? 1 : 0;
    place += ":" + std::to_string(line);
  }
  const std::string why = refusal(input.substr(c.converted));
  if (why.empty()) inputError(place + ": not UTF-8 text" + std::string(notUtf8Hint));
  inputError(place + ": " + why);
}

std::optional<std::string> CodePage::tryConvert(std::string_view input, std::string& why) const {
  text::Conversion c = converter_.convert(input);
  if (c.ok()) return std::move(c.text);
  why = refusal(input.substr(c.converted));
  if (why.empty()) why = "not UTF-8";
  return std::nullopt;
}

std::string CodePage::convertOr(std::string_view character, std::string_view fallback) const {
  text::Conversion c = converter_.convert(character);
  return c.ok() ? std::move(c.text) : std::string(fallback);
}

}  // namespace mklist
