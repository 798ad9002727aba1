// The search over a list's text handed in pieces (see stream_search.h).
#include "list/stream_search.h"

#include <algorithm>
#include <cstring>

#include "list/byte_marks.h"
#include "list/list_file.h"

namespace list {

namespace {

// The bytes taken into the buffer at a time: a decompressor's larger pieces
// are looked at in slices, so that the buffer stays small (its pages are
// faulted in once for each worker) and in the processor's cache.
constexpr std::size_t kSlice = std::size_t{64} * 1024;

}  // namespace

std::string_view lineText(const std::uint8_t* bytes, std::size_t taken, ListKind kind) {
  return {reinterpret_cast<const char*>(bytes), listLineExtent(bytes, taken, kind).text};
}

StreamSearch::StreamSearch(const RowPattern& pattern, ListKind kind, HitSink sink)
    : pattern_(&pattern), kind_(kind), sink_(std::move(sink)) {}

void StreamSearch::restart(const RowPattern& pattern, ListKind kind, HitSink sink) {
  pattern_ = &pattern;
  kind_ = kind;
  sink_ = std::move(sink);
  length_ = 0;
  line_ = 0;
  stopped_ = false;
}

bool StreamSearch::marked(std::size_t from, std::size_t to) const {
  for (std::size_t w = from / 64; w * 64 < to; ++w) {
    std::uint64_t bits = marks_[w];
    if (w == from / 64) bits &= ~std::uint64_t{0} << (from % 64);
    if ((w + 1) * 64 > to) bits &= (std::uint64_t{1} << (to % 64)) - 1;
    if (bits != 0) return true;
  }
  return false;
}

void StreamSearch::lines(bool last) {
  const std::uint8_t* const bytes = buffer_.data();
  const RowPattern::Kind kind = pattern_->kind();
  if (kind == RowPattern::Kind::anchored) {
    const std::size_t words = markWordsFor(length_);
    if (marks_.size() < words + 1) marks_.resize(buffer_.size() / kMarkWordBytes + 1);
    if (pattern_->hasFollower()) {
      markPairs(bytes, words, pattern_->anchorByte(0), pattern_->anchorByte(1),
                pattern_->followerByte(0), pattern_->followerByte(1), marks_.data());
    } else {
      markBytes(bytes, words, pattern_->anchorByte(0), pattern_->anchorByte(1), marks_.data());
    }
  }
  std::size_t i = 0;
  while (i < length_ && !stopped_) {
    const std::size_t window = std::min(length_ - i, kRawLineBytes);
    const LineExtent e = listLineExtent(bytes + i, window, kind_);
    // A line that took every byte there is may go on in the next piece,
    // unless a line end closed it or it has all the bytes a line may take.
    if (!last && e.taken == length_ - i && window < kRawLineBytes && e.text == e.taken) {
      break;
    }
    ++line_;
    const std::size_t shown = std::min(e.text, kRowWidth);
    const bool look = kind == RowPattern::Kind::blanks ||
                      (kind == RowPattern::Kind::anchored && marked(i, i + shown));
    // The row is made only for a line that may hold the text.
    if (look) {
      row_.assign(reinterpret_cast<const char*>(bytes + i), shown);
      row_.resize(kRowWidth, ' ');
      if (pattern_->findInRow(row_) != std::string::npos) {
        stopped_ = !sink_(LineHit{line_, {reinterpret_cast<const char*>(bytes + i), e.text}});
      }
    }
    i += e.taken;
  }
  // What is left is the start of a line: it goes to the front.
  std::memmove(buffer_.data(), bytes + i, length_ - i);
  length_ -= i;
}

bool StreamSearch::feed(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t done = 0; done < count && !stopped_;) {
    const std::size_t n = std::min(count - done, kSlice);
    // Room for the marks' whole words and the follower's look one byte on.
    const std::size_t needed = (markWordsFor(length_ + n) + 1) * kMarkWordBytes;
    if (buffer_.size() < needed) buffer_.resize(needed);
    std::memcpy(buffer_.data() + length_, bytes + done, n);
    length_ += n;
    std::fill_n(buffer_.begin() + static_cast<std::ptrdiff_t>(length_), needed - length_, 0);
    lines(false);
    done += n;
  }
  return !stopped_;
}

bool StreamSearch::finish() {
  if (!stopped_ && length_ > 0) lines(true);
  length_ = 0;
  return !stopped_;
}

}  // namespace list
