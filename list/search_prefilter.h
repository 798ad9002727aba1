// The search's pre-filter: where in the list file's read buffer the search
// text can stand at all, found for the whole buffer at once, so that the scan
// compares a line with the text only when such a place lies in its row. The
// places (candidates) are the bytes that match the text's anchor, its first
// byte that is no blank; when the byte after the anchor is no blank either,
// the list byte after a candidate must match it too, as a row's blank filling
// cannot. A text of blanks has no anchor: every line is compared.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace list {

class RowPattern;

class SearchPrefilter {
 public:
  // Finds the candidates of `pattern` in the `length` bytes at `bytes`, the
  // read buffer's fill number `fill`, unless they were found for the same
  // pattern and fill already (a text of blanks needs none). The bytes must be
  // readable up to the end of their last mark word and one byte further, and
  // must stay until the next call: lookAtLine reads its lines there.
  void markBuffer(const RowPattern& pattern, const std::uint8_t* bytes, std::size_t length,
                  std::uint64_t fill);

  // Where a scan from buffer index `idx` must look first: a line that ends at
  // or before it holds no candidate in its row (0 for a text of blanks).
  [[nodiscard]] std::size_t firstLook(const RowPattern& pattern, std::size_t idx);

  // Whether the row of the line at buffer index `start`, whose text is `text`
  // bytes and which ends at `end`, holds `pattern`, no candidate standing
  // before `candidate`; when it does not, where the next line's look is.
  struct LineLook {
    bool holds;
    std::size_t candidate;
  };
  [[nodiscard]] LineLook lookAtLine(const RowPattern& pattern, std::size_t start, std::size_t text,
                                    std::size_t end, std::size_t candidate);

 private:
  // The first candidate at or after buffer index `from` (past any, none).
  [[nodiscard]] std::size_t nextCandidate(std::size_t from);

  const std::uint8_t* bytes_ = nullptr;
  std::size_t words_ = 0;  // mark words of the bytes marked
  // A bit for every candidate, then zero words so that 128 bits can be read
  // from any place an anchor can stand; made at the first search, grown only.
  std::unique_ptr<std::uint64_t[]> marks_;
  std::size_t room_ = 0;  // words of marks_
  bool marked_ = false;
  std::uint64_t fill_ = 0;             // what the marks were found for
  std::array<std::uint8_t, 5> key_{};  // and for which anchor and follower
  std::size_t scanFrom_ = 0;           // nextCandidate's last question
  std::size_t scanFound_ = 0;          // and its answer
  bool scanned_ = false;
};

}  // namespace list
