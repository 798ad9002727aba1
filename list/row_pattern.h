// The search text as the scan looks for it in a row: upper-cased once, with
// the byte that candidates are found by. A row is a line's text (at most 80
// bytes, without its CR LF) filled up with blanks to 80 characters; the text
// is in it when it stands there upper-cased, letters a to z matching either
// case and every other byte only itself; in a list of another code page than
// 437 also that code page's own letter pairs match either case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/ascii_case.h"
#include "text/code_page.h"

namespace list {

class RowPattern {
 public:
  // How the scan finds the text. `never`: longer than a row, or empty.
  // `blanks`: nothing but blanks, which a short line's filling holds too, so
  // every line is looked at whole. `anchored`: lines are looked at only where
  // the anchor (the first byte that is not a blank) stands in their text.
  enum class Kind { never, blanks, anchored };

  explicit RowPattern(std::string_view text);
  // Upper-cased by `page` (which must outlive the pattern); for 437 the same
  // as above.
  RowPattern(std::string_view text, const text::CodePage& page);

  [[nodiscard]] const std::string& upper() const { return upper_; }
  [[nodiscard]] Kind kind() const { return kind_; }

  // The position (from 0) of the first occurrence in a row of 80 characters,
  // or npos.
  [[nodiscard]] std::size_t findInRow(std::string_view row) const;
  // Whether the row of the `length` (≤ 80) text bytes at `text` holds it.
  [[nodiscard]] bool inLine(const std::uint8_t* text, std::size_t length) const;
  // Whether it stands at `column` of that row (column + size ≤ 80).
  [[nodiscard]] bool matchesAt(const std::uint8_t* text, std::size_t length,
                               std::size_t column) const;

  // For `anchored`: the anchor's index in the text and the two bytes of the
  // list that match it (the same byte twice when it is no letter).
  [[nodiscard]] std::size_t anchor() const { return anchor_; }
  [[nodiscard]] std::uint8_t anchorByte(int which) const { return anchorBytes_[which]; }
  // Whether the byte after the anchor is no blank either; the list byte after
  // a candidate must then match it (follower bytes), as the filling cannot.
  [[nodiscard]] bool hasFollower() const { return hasFollower_; }
  [[nodiscard]] std::uint8_t followerByte(int which) const { return followerBytes_[which]; }

 private:
  [[nodiscard]] std::uint8_t upperOf(std::uint8_t b) const {
    return page_ == nullptr ? text::upperByte(b) : page_->upper(b);
  }

  // The case pairs beyond a to z; none in code page 437, whose bytes keep the
  // plain arithmetic of text::upperByte in the inner loops.
  const text::CodePage* page_ = nullptr;
  std::string upper_;
  Kind kind_ = Kind::never;
  std::size_t anchor_ = 0;
  std::uint8_t anchorBytes_[2] = {0, 0};
  bool hasFollower_ = false;
  std::uint8_t followerBytes_[2] = {0, 0};
};

}  // namespace list
