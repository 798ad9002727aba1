// UTF-8 text turned into the bytes of a DOS code page (437, 850, ...) through
// the system's converter (text/converter.h); a character the code page lacks,
// or bytes that are no UTF-8, end the run with a message naming where they
// stood. And a file base's text read from a code page into UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/converter.h"

namespace mklist {

class CodePage {
 public:
  // A usage error for a code page the list format has no use for or the
  // system cannot convert to.
  explicit CodePage(int number);

  [[nodiscard]] int number() const { return number_; }

  // `input` in the code page. `where` names it ("FILES.BBS", "--bbs");
  // `firstLine` is the line of `where` that `input` begins on, 0 when lines
  // mean nothing there. A failure names the line the character is on;
  // `notUtf8Hint` follows the message for bytes that are no UTF-8.
  [[nodiscard]] std::string convert(std::string_view input, const std::string& where,
                                    long firstLine = 0, std::string_view notUtf8Hint = {}) const;
  // `input` in the code page, or none, with `why` saying what stood in the
  // way ("the character U+65E5 (...) is not in code page 437", "not UTF-8").
  [[nodiscard]] std::optional<std::string> tryConvert(std::string_view input,
                                                      std::string& why) const;
  // The character's byte, or `fallback` when the code page lacks it.
  [[nodiscard]] std::string convertOr(std::string_view character, std::string_view fallback) const;

 private:
  [[nodiscard]] std::string refusal(std::string_view rest) const;

  int number_;
  text::Converter converter_;
};

// A file base's text written in a DOS code page (--input-codepage), read as
// UTF-8 as the rest of the generator reads its input.
class InputCodePage {
 public:
  // A usage error for a code page not offered or that the system cannot
  // convert from.
  explicit InputCodePage(int number);

  [[nodiscard]] int number() const { return number_; }

  // The text `bytes` of the file `path` as UTF-8; a byte the code page leaves
  // undefined ends the run, naming the file and line.
  [[nodiscard]] std::string toUtf8(std::string_view bytes, const std::string& path) const;

 private:
  int number_;
  text::Converter converter_;
};

// The code pages offered: those of the DOS world's list readers.
[[nodiscard]] bool isOfferedCodePage(int number);

}  // namespace mklist
