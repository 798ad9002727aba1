// The search's candidates in a read buffer and the look at one line (see
// search_prefilter.h).
#include "list/search_prefilter.h"

#include <algorithm>
#include <bit>

#include "list/byte_marks.h"
#include "list/list_file.h"
#include "list/row_pattern.h"

namespace list {

namespace {

// The zero words past the marks: 128 bits read from an anchor up to 80
// bytes past the last marked byte stay inside them.
constexpr std::size_t kZeroWords = 4;
// No candidate: past every index of a buffer.
constexpr std::size_t kPastAny = 0xFFFFFFFF;

// The 128 bits of `bits` from bit p on: the first 64 in `low`, the next in
// `high`. Shifting by one and then by 63 − s is a shift by 64 − s that is
// defined for s = 0 too.
inline void bitsFrom(const std::uint64_t* bits, std::size_t p, std::uint64_t& low,
                     std::uint64_t& high) {
  const std::uint64_t* w = bits + p / 64;
  const auto s = static_cast<unsigned>(p % 64);
  low = (w[0] >> s) | ((w[1] << 1) << (63 - s));
  high = (w[1] >> s) | ((w[2] << 1) << (63 - s));
}

// The index of the lowest set bit of the 128 bits, 128 when there is none.
inline std::size_t lowestBit(std::uint64_t low, std::uint64_t high) {
  const auto l = static_cast<std::size_t>(std::countr_zero(low));
  const auto h = static_cast<std::size_t>(std::countr_zero(high));
  return low != 0 ? l : 64 + h;
}

// The position of the first set bit of bits[0 .. words) at or after `from`;
// kPastAny when there is none.
inline std::size_t firstMark(const std::uint64_t* bits, std::size_t words, std::size_t from) {
  std::size_t w = from / 64;
  if (w >= words) return kPastAny;
  std::uint64_t m = bits[w] & (~std::uint64_t{0} << (from % 64));
  while (m == 0) {
    if (++w >= words) return kPastAny;
    m = bits[w];
  }
  return w * 64 + static_cast<std::size_t>(std::countr_zero(m));
}

// The low n bits set (n ≤ 64).
inline std::uint64_t lowBits(std::size_t n) {
  return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

}  // namespace

void SearchPrefilter::markBuffer(const RowPattern& pattern, const std::uint8_t* bytes,
                                 std::size_t length, std::uint64_t fill) {
  bytes_ = bytes;
  if (pattern.kind() != RowPattern::Kind::anchored) return;
  const std::array<std::uint8_t, 5> key = {pattern.anchorByte(0), pattern.anchorByte(1),
                                           static_cast<std::uint8_t>(pattern.hasFollower()),
                                           pattern.followerByte(0), pattern.followerByte(1)};
  if (marked_ && fill == fill_ && key == key_) return;
  words_ = markWordsFor(length);
  if (room_ < words_ + kZeroWords) {
    room_ = words_ + kZeroWords;
    marks_ = std::make_unique_for_overwrite<std::uint64_t[]>(room_);
  }
  std::uint64_t* m = marks_.get();
  if (pattern.hasFollower()) {
    // A candidate whose next byte cannot be the follower is no candidate.
    markPairs(bytes, words_, key[0], key[1], key[3], key[4], m);
  } else {
    markBytes(bytes, words_, key[0], key[1], m);
  }
  std::fill_n(m + words_, kZeroWords, 0);
  fill_ = fill;
  key_ = key;
  marked_ = true;
  scanned_ = false;
}

std::size_t SearchPrefilter::firstLook(const RowPattern& pattern, std::size_t idx) {
  return pattern.kind() == RowPattern::Kind::anchored ? nextCandidate(idx + pattern.anchor()) : 0;
}

std::size_t SearchPrefilter::nextCandidate(std::size_t from) {
  // Each call of passLines starts where the one before stopped, often far
  // before the next candidate: the last answer serves every place up to it.
  if (!scanned_ || from < scanFrom_ || from > scanFound_) {
    scanFrom_ = from;
    scanFound_ = firstMark(marks_.get(), words_, from);
    scanned_ = true;
  }
  return scanFound_;
}

SearchPrefilter::LineLook SearchPrefilter::lookAtLine(const RowPattern& pattern, std::size_t start,
                                                      std::size_t text, std::size_t end,
                                                      std::size_t candidate) {
  const std::uint8_t* const line = bytes_ + start;
  const std::size_t shown = std::min(text, kRowWidth);
  if (pattern.kind() != RowPattern::Kind::anchored) return {pattern.inLine(line, shown), 0};
  const std::size_t a = pattern.anchor();
  if (candidate < start + a) candidate = nextCandidate(start + a);
  if (candidate < start + shown) {
    // The candidates where a match could begin in the row.
    const std::size_t span = std::min(shown - a, kRowWidth + 1 - pattern.upper().size());
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bitsFrom(marks_.get(), start + a, low, high);
    low &= lowBits(span);
    high &= span > 64 ? lowBits(span - 64) : 0;
    while ((low | high) != 0) {
      const std::size_t at = lowestBit(low, high);
      if (pattern.matchesAt(line, shown, at)) return {true, candidate};
      if (at < 64) {
        low &= low - 1;
      } else {
        high &= high - 1;
      }
    }
  }
  // The next line's anchor stands at its start + a or later.
  return {false, nextCandidate(end + a)};
}

}  // namespace list
