// The buffered list file and the rule that turns the bytes at a line start into
// one 80-column row (see list_file.h).
#include "list/list_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "list/byte_marks.h"
#include "list/row_pattern.h"

namespace list {

namespace {

// Zeroed room past the buffered bytes, so that marks are made of whole words
// and the search's follower marks can look one word further.
constexpr std::size_t kPad = 2 * kMarkWordBytes;

// Ends the list of LF positions: past every line of any buffer.
constexpr std::uint32_t kPastAny = 0xFFFFFFFF;

}  // namespace

LineExtent listLineExtent(const std::uint8_t* bytes, std::size_t count, ListKind kind) {
  const std::size_t limit = std::min(count, kRawLineBytes);
  if (kind == ListKind::plainText) {
    // The first LF ends the line; a CR right before it belongs to the end.
    const auto* lf = static_cast<const std::uint8_t*>(std::memchr(bytes, '\n', limit));
    if (lf == nullptr) return {limit, limit};
    const auto at = static_cast<std::size_t>(lf - bytes);
    return {at > 0 && bytes[at - 1] == '\r' ? at - 1 : at, at + 1};
  }
  // Only the pair CR LF ends a line; a lone CR or LF is an ordinary byte.
  const std::uint8_t* from = bytes;
  const std::uint8_t* const stop = bytes + limit;
  while (from < stop) {
    const auto* cr = static_cast<const std::uint8_t*>(
        std::memchr(from, '\r', static_cast<std::size_t>(stop - from)));
    if (cr == nullptr || cr + 1 >= stop) break;
    if (cr[1] == '\n') {
      const auto text = static_cast<std::size_t>(cr - bytes);
      return {text, text + 2};
    }
    from = cr + 1;
  }
  return {limit, limit};
}

namespace {

// The low n bits set (n < 64).
inline std::uint64_t lowBits(std::size_t n) { return (std::uint64_t{1} << n) - 1; }

}  // namespace

std::size_t takeListLine(const std::uint8_t* bytes, std::size_t count, std::string& row,
                         ListKind kind) {
  const LineExtent e = listLineExtent(bytes, count, kind);
  row.assign(reinterpret_cast<const char*>(bytes), std::min(e.text, kRowWidth));
  row.resize(kRowWidth, ' ');
  return e.taken;
}

dos::DosError ListFile::open(std::string_view path, std::size_t bufferSize) {
  if (const dos::DosError e = file_.open(path, dos::Access::readOnly); e != dos::DosError::ok) {
    return e;
  }
  if (const dos::DosError e = file_.size(size_); e != dos::DosError::ok) return e;
  // A file opened again with the same buffer size keeps its buffers: a search
  // over many lists then allocates (and faults in) none after the first.
  const std::size_t capacity = std::max(bufferSize, kRawLineBytes);
  if (!buffer_ || capacity != capacity_) {
    capacity_ = capacity;
    buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_ + kPad);
    lineEnds_.reset();
    lfAt_.reset();
  }
  lineEndsValid_ = false;
  lfListValid_ = false;
  ++fills_;
  bufferStart_ = 0;
  bufferLength_ = 0;
  pos_ = 0;
  return dos::DosError::ok;
}

dos::DosError ListFile::window(std::int64_t p, std::size_t count, const std::uint8_t*& out) {
  const auto length = static_cast<std::int64_t>(bufferLength_);
  if (p >= bufferStart_ && p + static_cast<std::int64_t>(count) <= bufferStart_ + length) {
    out = buffer_.get() + (p - bufferStart_);
    return dos::DosError::ok;
  }
  if (count > capacity_) {
    capacity_ = count;
    buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_ + kPad);
    lineEnds_.reset();  // made again for the new size when needed
    lfAt_.reset();
  }
  lineEndsValid_ = false;
  lfListValid_ = false;
  ++fills_;
  // Moving back (one line up, page up) keeps reading backwards: start the
  // refill half a buffer before p so that the lines above are in it too.
  std::int64_t start = p;
  if (p < bufferStart_ && count <= capacity_ / 2) {
    start = std::max<std::int64_t>(0, p - static_cast<std::int64_t>(capacity_ / 2));
  }
  bufferLength_ = 0;
  if (const dos::DosError e = file_.seek(start); e != dos::DosError::ok) return e;
  std::size_t got = 0;
  while (got < capacity_) {
    std::size_t part = 0;
    if (const dos::DosError e = file_.read(buffer_.get() + got, capacity_ - got, part);
        e != dos::DosError::ok) {
      return e;
    }
    if (part == 0) break;
    got += part;
  }
  std::memset(buffer_.get() + got, 0, kPad);
  bufferStart_ = start;
  bufferLength_ = got;
  const auto skip = static_cast<std::size_t>(p - start);
  if (got < skip + count) return dos::DosError::readPastEnd;
  out = buffer_.get() + skip;
  return dos::DosError::ok;
}

dos::DosError ListFile::read(void* dest, std::size_t count) {
  if (count == 0) return dos::DosError::ok;
  if (pos_ < 0 || pos_ + static_cast<std::int64_t>(count) > size_) {
    return dos::DosError::readPastEnd;
  }
  const std::uint8_t* bytes = nullptr;
  if (const dos::DosError e = window(pos_, count, bytes); e != dos::DosError::ok) return e;
  std::memcpy(dest, bytes, count);
  pos_ += static_cast<std::int64_t>(count);
  return dos::DosError::ok;
}

dos::DosError ListFile::lineWindow(const std::uint8_t*& bytes, std::size_t& count) {
  count = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(kRawLineBytes), size_ - pos_));
  return window(pos_, count, bytes);
}

dos::DosError ListFile::readLine(std::string& row) {
  if (atEnd()) {
    row.assign(kRowWidth, ' ');
    return dos::DosError::ok;
  }
  const std::uint8_t* bytes = nullptr;
  std::size_t count = 0;
  if (const dos::DosError e = lineWindow(bytes, count); e != dos::DosError::ok) return e;
  pos_ += static_cast<std::int64_t>(takeListLine(bytes, count, row, kind_));
  return dos::DosError::ok;
}

std::size_t ListFile::usable() const {
  const std::int64_t inFile = std::max<std::int64_t>(0, size_ - bufferStart_);
  return static_cast<std::size_t>(std::min(static_cast<std::int64_t>(bufferLength_), inFile));
}

ListFile::Reach ListFile::reach() const {
  const std::size_t avail = usable();
  const bool last = bufferStart_ + static_cast<std::int64_t>(avail) >= size_;
  const std::size_t whole = avail >= kRawLineBytes ? avail - (kRawLineBytes - 1) : 0;
  return {avail, whole, last ? avail : whole};
}

void ListFile::markLineEnds() {
  if (!lineEnds_) {
    const std::size_t words = markWordsFor(capacity_);
    lineEnds_ = std::make_unique_for_overwrite<std::uint64_t[]>(words);
    // Every byte may be an LF; bitPositions writes two slots past the last,
    // and the list's end takes one.
    lfAt_ = std::make_unique_for_overwrite<std::uint32_t[]>(words * kMarkWordBytes + 3);
  }
  const std::size_t words = markWordsFor(bufferLength_);
  markBytes(buffer_.get(), words, '\n', '\n', lineEnds_.get());
  // Only the LFs inside the file as it was opened end lines.
  const std::size_t avail = usable();
  for (std::size_t w = avail / kMarkWordBytes; w < words; ++w) {
    lineEnds_[w] &= w == avail / kMarkWordBytes ? lowBits(avail % kMarkWordBytes) : 0;
  }
  lineEndsValid_ = true;
  lfListValid_ = false;
}

void ListFile::listLineEnds() {
  lfCount_ = bitPositions(lineEnds_.get(), markWordsFor(bufferLength_), lfAt_.get());
  lfAt_[lfCount_] = kPastAny;
  lfListValid_ = true;
}

namespace {

// Whether the LF at buffer index `at` ends the line that starts at `idx` by
// the line rule, when it is the first LF that may: within the 82 bytes a line
// reaches and, in a list executable, with a CR before it (the first LF there
// may be the line's first byte in a plain-text list, its second in a list
// executable, whose LF at the start belongs to the CR that ended the line
// before). A line it does not end is a long line's piece or (in a list
// executable) holds a lone LF: the whole rule takes it.
template <bool Plain>
inline bool endsAtLf(const std::uint8_t* buf, std::size_t idx, std::size_t at) {
  if constexpr (Plain) {
    return at - idx < kRawLineBytes;
  } else {
    return at - idx - 1 < kRawLineBytes - 1 && buf[at - 1] == '\r';
  }
}

// The first buffer index whose LF may end the line at `idx` (see endsAtLf).
template <bool Plain>
inline std::size_t firstEndFor(std::size_t idx) {
  return Plain ? idx : idx + 1;
}

}  // namespace

// Passes the lines from buffer index `idx` on that end at their first LF
// (endsAtLf), writing the file offset after each to `o` while it is short of
// `oEnd`; `ends` is the buffer's `words` LF mark words, and the line after
// an LF at index i starts at file offset `after` + i. Returns where the first
// line it did not pass starts (a line for the whole rule, or the end of the
// marks). Kept apart from the rest of the pass so that its few values stay in
// registers.
template <bool Plain>
[[gnu::noinline]] std::size_t passAtLfs(const std::uint8_t* buf, const std::uint64_t* ends,
                                        std::size_t words, std::size_t idx, std::int64_t after,
                                        std::int64_t*& o, std::int64_t* const oEnd) {
  const std::size_t from = firstEndFor<Plain>(idx);
  std::size_t w = from / kMarkWordBytes;
  if (w >= words) return idx;
  std::size_t wordStart = w * kMarkWordBytes;
  std::uint64_t bits = ends[w] & ~lowBits(from % kMarkWordBytes);
  std::int64_t* out = o;
  while (out < oEnd) {
    while (bits == 0) {
      if (++w == words) {
        o = out;
        return idx;
      }
      bits = ends[w];
      wordStart += kMarkWordBytes;
    }
    const std::size_t at = wordStart + static_cast<unsigned>(std::countr_zero(bits));
    if (!endsAtLf<Plain>(buf, idx, at)) break;
    bits &= bits - 1;
    idx = at + 1;
    *out++ = after + static_cast<std::int64_t>(at);
  }
  o = out;
  return idx;
}

template <bool Plain>
std::size_t ListFile::passBuffered(std::size_t idx, std::size_t maxLines, PassedLines& out) {
  const std::uint8_t* const buf = buffer_.get();
  const auto [avail, whole, limit] = reach();
  const std::int64_t base = bufferStart_;
  const std::uint64_t* const ends = lineEnds_.get();
  const std::size_t words = markWordsFor(bufferLength_);
  std::int64_t* o = out.next.data() + out.count;
  std::int64_t* const oEnd = out.next.data() + maxLines;
  while (o < oEnd) {
    // Nearly every line ends at the next LF: such lines cost a look at the
    // LFs' marks, word by word, and at the byte before the LF.
    idx = passAtLfs<Plain>(buf, ends, words, idx, base + 1, o, oEnd);
    // A long line's piece, a lone LF, or the file's end: the whole rule.
    if (o == oEnd || idx >= limit) break;
    idx += listLineExtent(buf + idx, idx < whole ? kRawLineBytes : avail - idx, kind_).taken;
    *o++ = base + static_cast<std::int64_t>(idx);
  }
  out.count = static_cast<std::size_t>(o - out.next.data());
  return idx;
}

template <bool Plain>
std::size_t ListFile::searchBuffered(std::size_t idx, std::size_t maxLines,
                                     const RowPattern* pattern, PassedLines& out) {
  const std::uint8_t* const buf = buffer_.get();
  const auto [avail, whole, limit] = reach();
  const std::int64_t base = bufferStart_;
  std::int64_t* const next = out.next.data();
  std::size_t count = out.count;
  // The first LF that may end the line at `idx`.
  const std::uint32_t* lf =
      std::lower_bound(lfAt_.get(), lfAt_.get() + lfCount_, firstEndFor<Plain>(idx));
  // No candidate for the anchor stands before this, so that a line ending
  // before it costs one comparison (a text of blanks has none and every line
  // is looked at).
  std::size_t candidate = prefilter_.firstLook(*pattern, idx);
  while (count < maxLines) {
    // The lines that end at the next LF follow one another without waiting
    // for each other's end to be worked out, in a loop that calls nothing,
    // until one may hold the text.
    std::size_t start = idx;
    std::size_t text = 0;
    bool atLf = false;
    while (count < maxLines) {
      const std::size_t at = *lf;
      if (!endsAtLf<Plain>(buf, idx, at)) break;
      start = idx;
      // A CR before the LF belongs to the line end (a plain-text list's line
      // may end with either).
      text = !Plain || (at > idx && buf[at - 1] == '\r') ? at - 1 - idx : at - idx;
      idx = at + 1;
      ++lf;
      next[count++] = base + static_cast<std::int64_t>(idx);
      atLf = true;
      if (candidate < idx) break;  // this line may hold the text
    }
    if (!atLf) {
      if (count >= maxLines) break;
      // A long line's piece, a lone LF, or the file's end: the whole rule.
      if (idx >= limit) break;
      start = idx;
      const LineExtent e =
          listLineExtent(buf + idx, idx < whole ? kRawLineBytes : avail - idx, kind_);
      text = e.text;
      idx += e.taken;
      while (*lf < firstEndFor<Plain>(idx)) ++lf;
      next[count++] = base + static_cast<std::int64_t>(idx);
    }
    if (candidate < idx) {
      const SearchPrefilter::LineLook look =
          prefilter_.lookAtLine(*pattern, start, text, idx, candidate);
      if (look.holds) {
        out.found = true;
        break;
      }
      candidate = look.candidate;
    }
  }
  out.count = count;
  return idx;
}

dos::DosError ListFile::passLines(std::size_t maxLines, const RowPattern* pattern,
                                  PassedLines& out) {
  out.count = 0;
  out.found = false;
  maxLines = std::min(maxLines, PassedLines::kMax);
  const bool search = pattern != nullptr && pattern->kind() != RowPattern::Kind::never;
  const bool plain = kind_ == ListKind::plainText;
  while (out.count < maxLines && !atEnd() && !out.found) {
    // The line at the read position is buffered whole (a refill if not).
    const std::uint8_t* unused = nullptr;
    std::size_t count = 0;
    if (const dos::DosError e = lineWindow(unused, count); e != dos::DosError::ok) return e;
    if (!lineEndsValid_) markLineEnds();
    const auto idx = static_cast<std::size_t>(pos_ - bufferStart_);
    std::size_t end = 0;
    if (search) {
      if (!lfListValid_) listLineEnds();
      prefilter_.markBuffer(*pattern, buffer_.get(), bufferLength_, fills_);
      end = plain ? searchBuffered<true>(idx, maxLines, pattern, out)
                  : searchBuffered<false>(idx, maxLines, pattern, out);
    } else {
      end =
          plain ? passBuffered<true>(idx, maxLines, out) : passBuffered<false>(idx, maxLines, out);
    }
    pos_ = bufferStart_ + static_cast<std::int64_t>(end);
  }
  return dos::DosError::ok;
}

dos::DosError ListFile::readSome(void* dest, std::size_t max, std::size_t& got) {
  got = 0;
  if (atEnd() || max == 0) return dos::DosError::ok;
  const auto want = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(max), size_ - pos_));
  const std::int64_t end = bufferStart_ + static_cast<std::int64_t>(bufferLength_);
  if (pos_ >= bufferStart_ && pos_ + static_cast<std::int64_t>(want) <= end) {
    std::memcpy(dest, buffer_.get() + (pos_ - bufferStart_), want);
    got = want;
  } else {
    if (const dos::DosError e = file_.seek(pos_); e != dos::DosError::ok) return e;
    auto* out = static_cast<std::uint8_t*>(dest);
    while (got < want) {
      std::size_t part = 0;
      if (const dos::DosError e = file_.read(out + got, want - got, part); e != dos::DosError::ok) {
        return e;
      }
      if (part == 0) return dos::DosError::readPastEnd;
      got += part;
    }
  }
  pos_ += static_cast<std::int64_t>(got);
  return dos::DosError::ok;
}

}  // namespace list
