// The search over a list's text handed in pieces as it is decompressed: the
// text cut into lines by the list file's line rule of the list's kind
// (takeListLine: up to 82 bytes, a CR LF ending one, in a plain-text list a
// lone LF too), the lines numbered from 1, and each line whose
// row holds the pattern handed on with its text, without keeping the text.
// The places where the pattern's anchor (and its follower) stand are marked
// for a whole piece at once (byte_marks.h), so that only the rows with such a
// place are compared with the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "list/list_format.h"
#include "list/row_pattern.h"

namespace list {

// A line that holds the search text: its number (line 1 the list's first) and
// its bytes without the line end that ends it.
struct LineHit {
  std::int64_t line = 0;
  std::string_view text;
};
// Takes a hit; false stops the search.
using HitSink = std::function<bool(const LineHit&)>;

// The bytes of the line taken (takeListLine by the rule of `kind`), without
// the line end that ends it.
[[nodiscard]] std::string_view lineText(const std::uint8_t* bytes, std::size_t taken,
                                        ListKind kind);

class StreamSearch {
 public:
  // `pattern` must outlive the search; the text is a list's of `kind`.
  StreamSearch(const RowPattern& pattern, ListKind kind, HitSink sink);
  // A search to be started.
  StreamSearch() = default;

  // Starts the search of another text from its first line, as a new search
  // would, keeping the buffers.
  void restart(const RowPattern& pattern, ListKind kind, HitSink sink);

  // Takes the next `count` bytes of the text; false once the sink stopped.
  bool feed(const std::uint8_t* bytes, std::size_t count);
  // The end of the text: its last line, which needs no line end.
  bool finish();

 private:
  // Looks at the lines of the buffered bytes (the whole last line when
  // `last`); keeps a line that may go on past them for the next piece.
  void lines(bool last);
  // Whether the anchor marks put a place of the pattern in [from, to).
  [[nodiscard]] bool marked(std::size_t from, std::size_t to) const;

  const RowPattern* pattern_ = nullptr;
  ListKind kind_ = ListKind::plainText;
  HitSink sink_;
  // The start of a line that may go on (fewer than 82 bytes), then the piece
  // handed in, then zeros up to whole mark words and one more.
  std::vector<std::uint8_t> buffer_;
  std::size_t length_ = 0;
  std::vector<std::uint64_t> marks_;
  std::string row_;
  std::int64_t line_ = 0;
  bool stopped_ = false;
};

}  // namespace list
