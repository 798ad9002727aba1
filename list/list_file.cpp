// The buffered list file and the rule that turns the bytes at a line start into
// one 80-column row (see list_file.h).
#include "list/list_file.h"

#include <algorithm>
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

// The text length of the line at `bytes` (without a final CR LF) and the bytes
// it takes (with it).
struct LineExtent {
  std::size_t text;
  std::size_t taken;
};

LineExtent lineExtent(const std::uint8_t* bytes, std::size_t count) {
  const std::size_t limit = std::min(count, kRawLineBytes);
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

}  // namespace

std::size_t takeListLine(const std::uint8_t* bytes, std::size_t count, std::string& row) {
  const LineExtent e = lineExtent(bytes, count);
  row.assign(reinterpret_cast<const char*>(bytes), std::min(e.text, kRowWidth));
  row.resize(kRowWidth, ' ');
  return e.taken;
}

dos::DosError ListFile::open(std::string_view path, std::size_t bufferSize) {
  if (const dos::DosError e = file_.open(path, dos::Access::readOnly); e != dos::DosError::ok) {
    return e;
  }
  if (const dos::DosError e = file_.size(size_); e != dos::DosError::ok) return e;
  capacity_ = std::max(bufferSize, kRawLineBytes);
  buffer_.assign(capacity_ + kPad, 0);
  lineEnds_.reset();
  lfAt_.reset();
  lineEndsValid_ = false;
  ++fills_;
  bufferStart_ = 0;
  bufferLength_ = 0;
  pos_ = 0;
  return dos::DosError::ok;
}

dos::DosError ListFile::window(std::int64_t p, std::size_t count, const std::uint8_t*& out) {
  const auto length = static_cast<std::int64_t>(bufferLength_);
  if (p >= bufferStart_ && p + static_cast<std::int64_t>(count) <= bufferStart_ + length) {
    out = buffer_.data() + (p - bufferStart_);
    return dos::DosError::ok;
  }
  if (count > capacity_) {
    capacity_ = count;
    buffer_.assign(capacity_ + kPad, 0);
    lineEnds_.reset();  // made again for the new size when needed
    lfAt_.reset();
  }
  lineEndsValid_ = false;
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
    if (const dos::DosError e = file_.read(buffer_.data() + got, capacity_ - got, part);
        e != dos::DosError::ok) {
      return e;
    }
    if (part == 0) break;
    got += part;
  }
  std::memset(buffer_.data() + got, 0, kPad);
  bufferStart_ = start;
  bufferLength_ = got;
  const auto skip = static_cast<std::size_t>(p - start);
  if (got < skip + count) return dos::DosError::readPastEnd;
  out = buffer_.data() + skip;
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
  pos_ += static_cast<std::int64_t>(takeListLine(bytes, count, row));
  return dos::DosError::ok;
}

std::size_t ListFile::usable() const {
  const std::int64_t inFile = std::max<std::int64_t>(0, size_ - bufferStart_);
  return static_cast<std::size_t>(std::min(static_cast<std::int64_t>(bufferLength_), inFile));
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
  markBytes(buffer_.data(), words, '\n', '\n', lineEnds_.get());
  // Only the LFs inside the file as it was opened end lines.
  const std::size_t found = bitPositions(lineEnds_.get(), words, lfAt_.get());
  lfCount_ = static_cast<std::size_t>(std::lower_bound(lfAt_.get(), lfAt_.get() + found, usable()) -
                                      lfAt_.get());
  lfAt_[lfCount_] = kPastAny;
  lineEndsValid_ = true;
}

template <bool Search>
std::size_t ListFile::passBuffered(std::size_t idx, std::size_t maxLines, const RowPattern* pattern,
                                   PassedLines& out) {
  const std::uint8_t* const buf = buffer_.data();
  const std::size_t avail = usable();
  const bool last = bufferStart_ + static_cast<std::int64_t>(avail) >= size_;
  // A line that starts before `limit` has every byte it may take buffered;
  // before `whole`, all 82 (the others are the file's last bytes).
  const std::size_t whole = avail >= kRawLineBytes ? avail - (kRawLineBytes - 1) : 0;
  const std::size_t limit = last ? avail : whole;
  const std::int64_t base = bufferStart_;
  std::int64_t* const next = out.next.data();
  std::size_t count = out.count;
  // The first LF after the line's first byte (an LF as that byte belongs to
  // the CR that ended the line before).
  const std::uint32_t* lf = std::upper_bound(lfAt_.get(), lfAt_.get() + lfCount_, idx);
  // For a search: no candidate for the anchor stands before this, so that a
  // line ending before it costs one comparison (a text of blanks has none
  // and every line is looked at).
  std::size_t candidate = 0;
  if constexpr (Search) candidate = prefilter_.firstLook(*pattern, idx);
  while (count < maxLines) {
    // Nearly every line ends with the next LF: a CR stands before it, and it
    // is within the 82 bytes a line reaches. Such lines follow one another
    // without waiting for each other's end to be worked out, in a loop that
    // calls nothing.
    std::size_t start = idx;
    std::size_t text = 0;
    bool plain = false;
    while (count < maxLines) {
      const std::size_t at = *lf;
      if (at - idx - 1 >= kRawLineBytes - 1 || buf[at - 1] != '\r') break;
      start = idx;
      text = at - 1 - idx;
      idx = at + 1;
      ++lf;
      next[count++] = base + static_cast<std::int64_t>(idx);
      plain = true;
      if constexpr (Search) {
        if (candidate < idx) break;  // this line may hold the text
      }
    }
    if (!plain) {
      if (count >= maxLines) break;
      // A long line's piece, a lone LF, or the file's end: the plain rule.
      if (idx >= limit) break;
      start = idx;
      const LineExtent e = lineExtent(buf + idx, idx < whole ? kRawLineBytes : avail - idx);
      text = e.text;
      idx += e.taken;
      while (*lf <= idx) ++lf;
      next[count++] = base + static_cast<std::int64_t>(idx);
    }
    if constexpr (Search) {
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
  while (out.count < maxLines && !atEnd() && !out.found) {
    // The line at the read position is buffered whole (a refill if not).
    const std::uint8_t* unused = nullptr;
    std::size_t count = 0;
    if (const dos::DosError e = lineWindow(unused, count); e != dos::DosError::ok) return e;
    if (!lineEndsValid_) markLineEnds();
    if (search) prefilter_.markBuffer(*pattern, buffer_.data(), bufferLength_, fills_);
    const auto idx = static_cast<std::size_t>(pos_ - bufferStart_);
    const std::size_t end = search ? passBuffered<true>(idx, maxLines, pattern, out)
                                   : passBuffered<false>(idx, maxLines, pattern, out);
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
    std::memcpy(dest, buffer_.data() + (pos_ - bufferStart_), want);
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
