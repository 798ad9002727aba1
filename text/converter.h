// The system's character-set converter (iconv) for the code pages: one open
// descriptor, a whole text converted in one call, and where and why it stopped
// when it could not go on. The screen reads a code page's bytes through it and
// the list generator writes text into a code page through it.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// The name the converter knows DOS code page `number` by ("CP866" for 866).
[[nodiscard]] std::string codePageCharset(int number);

struct Conversion {
  enum class Stop {
    done,        // the whole text converted
    refused,     // a sequence the source lacks, or a character the target lacks
    incomplete,  // the text ends inside a character
  };
  std::string text;           // the text converted up to the stop
  std::size_t converted = 0;  // the input's bytes converted: where it stopped
  Stop stop = Stop::done;
  [[nodiscard]] bool ok() const { return stop == Stop::done; }
};

class Converter {
 public:
  // A converter from the charset `from` into `to`; none when the system has
  // no conversion between them.
  [[nodiscard]] static std::optional<Converter> open(const std::string& to,
                                                     const std::string& from);
  ~Converter();
  Converter(Converter&& other) noexcept;
  Converter& operator=(Converter&& other) noexcept;
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // `input` converted from its start, whatever an earlier call left behind;
  // the output grows as far as it needs.
  [[nodiscard]] Conversion convert(std::string_view input) const;

 private:
  explicit Converter(iconv_t cd) : cd_(cd) {}
  iconv_t cd_;
};

}  // namespace text
