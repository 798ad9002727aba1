// The buffered list file and the rule that turns the bytes at a line start into
// one 80-column row (see list_file.h).
#include "lister/list_file.h"

#include <algorithm>
#include <cstring>

#include "lister/byte_marks.h"
#include "lister/row_pattern.h"

namespace lister {

namespace {

// Zeroed room past the buffered bytes, so that marks are made of whole words
// and the follower marks can look one word further.
constexpr std::size_t kPad = 2 * kMarkWordBytes;
// Ends a list of positions: past every line of any buffer.
constexpr std::uint32_t kPastAny = 0xFFFFFFFF;

std::size_t wordsFor(std::size_t bytes) { return (bytes + kMarkWordBytes - 1) / kMarkWordBytes; }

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
  marks_.reset();
  follows_.reset();
  lineEnds_.reset();
  candidates_.reset();
  lineEndsValid_ = false;
  candidatesValid_ = false;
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
    marks_.reset();  // made again for the new size when needed
    follows_.reset();
    lineEnds_.reset();
    candidates_.reset();
  }
  lineEndsValid_ = false;
  candidatesValid_ = false;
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

void ListFile::makeMarkRoom() {
  if (marks_) return;
  const std::size_t words = wordsFor(capacity_);
  marks_ = std::make_unique_for_overwrite<std::uint64_t[]>(words + 1);
  follows_ = std::make_unique_for_overwrite<std::uint64_t[]>(words + 1);
  // Every byte may be a mark; bitPositions writes two slots past the last,
  // and the list's end takes one.
  lineEnds_ = std::make_unique_for_overwrite<std::uint32_t[]>(words * kMarkWordBytes + 3);
  candidates_ = std::make_unique_for_overwrite<std::uint32_t[]>(words * kMarkWordBytes + 3);
}

void ListFile::findLineEnds() {
  makeMarkRoom();
  const std::size_t words = wordsFor(bufferLength_);
  markBytes(buffer_.data(), words, '\n', '\n', marks_.get());
  lineEndCount_ = bitPositions(marks_.get(), words, lineEnds_.get());
  lineEnds_[lineEndCount_] = kPastAny;
  lineEndsValid_ = true;
}

void ListFile::findCandidates(const RowPattern& pattern) {
  const std::array<std::uint8_t, 5> key = {pattern.anchorByte(0), pattern.anchorByte(1),
                                           static_cast<std::uint8_t>(pattern.hasFollower()),
                                           pattern.followerByte(0), pattern.followerByte(1)};
  if (candidatesValid_ && key == candidateKey_) return;
  makeMarkRoom();
  const std::size_t words = wordsFor(bufferLength_);
  std::uint64_t* m = marks_.get();
  markBytes(buffer_.data(), words, key[0], key[1], m);
  if (pattern.hasFollower()) {
    // A candidate whose next byte cannot be the follower is dropped here.
    std::uint64_t* f = follows_.get();
    markBytes(buffer_.data(), words + 1, key[3], key[4], f);
    for (std::size_t w = 0; w < words; ++w) m[w] &= (f[w] >> 1) | (f[w + 1] << 63);
  }
  candidateCount_ = bitPositions(m, words, candidates_.get());
  candidates_[candidateCount_] = kPastAny;
  candidateKey_ = key;
  candidatesValid_ = true;
}

dos::DosError ListFile::passLines(std::size_t maxLines, const RowPattern* pattern,
                                  PassedLines& out) {
  out.count = 0;
  out.found = false;
  maxLines = std::min(maxLines, PassedLines::kMax);
  const bool anchored = pattern != nullptr && pattern->kind() == RowPattern::Kind::anchored;
  const bool wholeLines = pattern != nullptr && pattern->kind() == RowPattern::Kind::blanks;
  while (out.count < maxLines && !atEnd()) {
    // The line at the read position is buffered whole (a refill if not).
    const std::uint8_t* unused = nullptr;
    std::size_t count = 0;
    if (const dos::DosError e = lineWindow(unused, count); e != dos::DosError::ok) return e;
    if (!lineEndsValid_) findLineEnds();
    if (anchored) findCandidates(*pattern);

    const std::uint8_t* const buf = buffer_.data();
    const std::size_t avail = usable();
    const bool last = bufferStart_ + static_cast<std::int64_t>(avail) >= size_;
    // Lines that start before `limit` have every byte they may take buffered.
    const std::size_t limit = last ? avail : avail - (kRawLineBytes - 1);
    auto idx = static_cast<std::size_t>(pos_ - bufferStart_);
    const std::uint32_t* lf = std::upper_bound(lineEnds_.get(), lineEnds_.get() + lineEndCount_,
                                               static_cast<std::uint32_t>(idx));
    const std::uint32_t* cand = nullptr;
    if (anchored) {
      cand = std::lower_bound(candidates_.get(), candidates_.get() + candidateCount_,
                              static_cast<std::uint32_t>(idx));
    }
    while (idx < limit && out.count < maxLines) {
      const std::size_t take = std::min(kRawLineBytes, avail - idx);
      std::size_t taken = take;
      std::size_t text = take;
      while (*lf <= idx) ++lf;  // LFs of long lines' pieces, or the one a line began with
      // The first LF within reach whose byte before is a CR ends the line (an
      // LF as the line's first byte is not one: its CR ended the line before).
      for (const std::uint32_t* j = lf; *j < idx + take; ++j) {
        if (buf[*j - 1] == '\r') {
          taken = *j - idx + 1;
          text = taken - 2;
          lf = j + 1;
          break;
        }
      }
      bool hit = false;
      if (anchored) {
        const std::size_t shown = std::min(text, kRowWidth);
        const std::size_t a = pattern->anchor();
        const std::size_t from = idx + a;
        const std::size_t to = idx + std::min(shown, a + kRowWidth - pattern->upper().size() + 1);
        while (*cand < from) ++cand;
        for (const std::uint32_t* q = cand; *q < to; ++q) {
          if (pattern->matchesAt(buf + idx, shown, *q - idx - a)) {
            hit = true;
            break;
          }
        }
      } else if (wholeLines) {
        hit = pattern->inLine(buf + idx, std::min(text, kRowWidth));
      }
      idx += taken;
      out.next[out.count++] = bufferStart_ + static_cast<std::int64_t>(idx);
      if (hit) {
        out.found = true;
        pos_ = bufferStart_ + static_cast<std::int64_t>(idx);
        return dos::DosError::ok;
      }
    }
    pos_ = bufferStart_ + static_cast<std::int64_t>(idx);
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

}  // namespace lister
