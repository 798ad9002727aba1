// The search over a list's text handed in pieces as it is decompressed: the
// text cut into lines by the list file's line rule (takeListLine: up to 82
// bytes, a CR LF ending one), the lines numbered from 1, and each line whose
// row holds the pattern handed on with its text, without keeping the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "list/row_pattern.h"

namespace list {

// A line that holds the search text: its number (line 1 the list's first) and
// its bytes without the CR LF that ends it.
struct LineHit {
  std::int64_t line = 0;
  std::string_view text;
};
// Takes a hit; false stops the search.
using HitSink = std::function<bool(const LineHit&)>;

// The bytes of the line taken, without the CR LF that ends it.
[[nodiscard]] std::string_view lineText(const std::uint8_t* bytes, std::size_t taken);

class StreamSearch {
 public:
  // `pattern` must outlive the search.
  StreamSearch(const RowPattern& pattern, HitSink sink);

  // Takes the next `count` bytes of the text; false once the sink stopped.
  bool feed(const std::uint8_t* bytes, std::size_t count);
  // The end of the text: its last line, which needs no line end.
  bool finish();

 private:
  // Looks at the lines of `count` bytes at `bytes` that begin before `starts`
  // (all when `last`); returns the bytes they took. A line that may go on
  // past the bytes is left for later unless `last`.
  std::size_t lines(const std::uint8_t* bytes, std::size_t count, std::size_t starts, bool last);

  const RowPattern& pattern_;
  HitSink sink_;
  std::string carry_;  // the start of a line that may go on (fewer than 82 bytes)
  std::string row_;
  std::int64_t line_ = 0;
  bool stopped_ = false;
};

}  // namespace list
