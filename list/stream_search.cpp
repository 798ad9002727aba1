// The search over a list's text handed in pieces (see stream_search.h).
#include "list/stream_search.h"

#include <algorithm>
#include <cstring>

#include "list/list_file.h"

namespace list {

namespace {

bool endsLine(const std::uint8_t* bytes, std::size_t taken) {
  return taken >= 2 && bytes[taken - 2] == '\r' && bytes[taken - 1] == '\n';
}

// Whether the row of the line's text can hold the pattern at all: its anchor
// byte (in either case) stands in the row's text, or it is all blanks.
bool mayHold(const RowPattern& p, const std::uint8_t* text, std::size_t length) {
  if (p.kind() != RowPattern::Kind::anchored) return p.kind() == RowPattern::Kind::blanks;
  const std::size_t shown = std::min(length, kRowWidth);
  return std::memchr(text, p.anchorByte(0), shown) != nullptr ||
         (p.anchorByte(1) != p.anchorByte(0) &&
          std::memchr(text, p.anchorByte(1), shown) != nullptr);
}

}  // namespace

std::string_view lineText(const std::uint8_t* bytes, std::size_t taken) {
  return {reinterpret_cast<const char*>(bytes), endsLine(bytes, taken) ? taken - 2 : taken};
}

StreamSearch::StreamSearch(const RowPattern& pattern, HitSink sink)
    : pattern_(pattern), sink_(std::move(sink)) {}

std::size_t StreamSearch::lines(const std::uint8_t* bytes, std::size_t count, std::size_t starts,
                                bool last) {
  std::size_t i = 0;
  while (i < count && i < starts && !stopped_) {
    const std::size_t window = std::min(count - i, kRawLineBytes);
    const std::size_t taken = takeListLine(bytes + i, window, row_);
    // A line that took every byte there is may go on in the next piece,
    // unless a line end closed it or it has all the bytes a line may take.
    if (!last && taken == count - i && window < kRawLineBytes && !endsLine(bytes + i, taken)) {
      break;
    }
    ++line_;
    const std::string_view text = lineText(bytes + i, taken);
    if (mayHold(pattern_, bytes + i, text.size()) &&
        pattern_.findInRow(row_) != std::string::npos) {
      stopped_ = !sink_(LineHit{line_, text});
    }
    i += taken;
  }
  return i;
}

bool StreamSearch::feed(const std::uint8_t* bytes, std::size_t count) {
  if (stopped_) return false;
  if (!carry_.empty()) {
    // The carried start of a line, completed from the new piece: the lines
    // that begin in it are looked at there, the rest where they stand.
    const std::size_t head = std::min(count, 2 * kRawLineBytes);
    const std::size_t carried = carry_.size();
    carry_.append(reinterpret_cast<const char*>(bytes), head);
    const auto* joined = reinterpret_cast<const std::uint8_t*>(carry_.data());
    const std::size_t done = lines(joined, carry_.size(), carried, false);
    if (done < carried) {
      // Still not a whole line: all of it waits for more.
      carry_.erase(0, done);
      carry_.append(reinterpret_cast<const char*>(bytes) + head, count - head);
      return !stopped_;
    }
    carry_.clear();
    bytes += done - carried;
    count -= done - carried;
  }
  const std::size_t done = lines(bytes, count, count, false);
  carry_.assign(reinterpret_cast<const char*>(bytes) + done, count - done);
  return !stopped_;
}

bool StreamSearch::finish() {
  if (!stopped_ && !carry_.empty()) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(carry_.data());
    (void)lines(bytes, carry_.size(), carry_.size(), true);
  }
  carry_.clear();
  return !stopped_;
}

}  // namespace list
