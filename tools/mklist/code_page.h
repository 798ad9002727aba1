// UTF-8 text turned into the bytes of a DOS code page (437, 850, ...) through
// the system's converter (text/converter.h); a character the code page lacks,
// or bytes that are no UTF-8, end the run with a message naming where they
// stood.
#pragma once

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
  // mean nothing there. A failure names the line the character is on.
  [[nodiscard]] std::string convert(std::string_view input, const std::string& where,
                                    long firstLine = 0) const;
  // The character's byte, or `fallback` when the code page lacks it.
  [[nodiscard]] std::string convertOr(std::string_view character, std::string_view fallback) const;

 private:
  int number_;
  text::Converter converter_;
};

// The code pages offered: those of the DOS world's list readers.
[[nodiscard]] bool isOfferedCodePage(int number);

}  // namespace mklist
