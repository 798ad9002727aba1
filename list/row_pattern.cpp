// The search text as the scan looks for it in a row (see row_pattern.h).
#include "list/row_pattern.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "list/list_file.h"
#include "text/ascii_case.h"

namespace list {

namespace {

// The list bytes that upper-case to `u` (itself an upper-cased byte).
void bytesMatching(std::uint8_t u, const text::CodePage* page, std::uint8_t (&out)[2]) {
  out[0] = u;
  // Both slots get a value even when `u` has no other case, so a scan can compare two bytes
  // without asking.
  out[1] = page != nullptr ? page->lowerOf(u) : text::lowerByte(u);
}

}  // namespace

RowPattern::RowPattern(std::string_view text, const text::CodePage& page)
    : page_(page.asciiCaseOnly() ? nullptr : &page) {
  upper_.resize(text.size());
  std::transform(text.begin(), text.end(), upper_.begin(), [this](char c) {
    return static_cast<char>(upperOf(static_cast<std::uint8_t>(c)));
  });
  // The kind stays `never` here, which findInRow and inLine test before searching.
  if (upper_.empty() || upper_.size() > kRowWidth) return;
  const std::size_t first = upper_.find_first_not_of(' ');
  if (first == std::string::npos) {
    kind_ = Kind::blanks;
    return;
  }
  kind_ = Kind::anchored;
  // For "  AB" the anchor is 2, so a candidate's column is the anchor's place in the line minus 2.
  anchor_ = first;
  bytesMatching(static_cast<std::uint8_t>(upper_[first]), page_, anchorBytes_);
  // In "A B" the byte after the anchor is a blank, which may lie in the filling past the line's
  // end, so no follower is demanded.
  if (first + 1 < upper_.size() && upper_[first + 1] != ' ') {
    hasFollower_ = true;
    bytesMatching(static_cast<std::uint8_t>(upper_[first + 1]), page_, followerBytes_);
  }
}

// The temporary page is gone once construction ends; this relies on a default CodePage being
// asciiCaseOnly, which leaves page_ null.
RowPattern::RowPattern(std::string_view text) : RowPattern(text, text::CodePage()) {}

std::size_t RowPattern::findInRow(std::string_view row) const {
  if (kind_ == Kind::never) return std::string::npos;
  std::array<char, kRowWidth> hay{};
  // Anything past 80 characters is ignored.
  const std::size_t length = std::min(row.size(), hay.size());
  for (std::size_t i = 0; i < length; ++i) {
    hay[i] = static_cast<char>(upperOf(static_cast<std::uint8_t>(row[i])));
  }
  return std::string_view(hay.data(), length).find(upper_);
}

// Does not look at kind_: an empty text would match at any column.
bool RowPattern::matchesAt(const std::uint8_t* text, std::size_t length, std::size_t column) const {
  const auto* want = reinterpret_cast<const std::uint8_t*>(upper_.data());
  const std::size_t n = upper_.size();
  // The part that lies in the line's text, then the part in its filling.
  const std::size_t inText = column < length ? std::min(n, length - column) : 0;
  if (page_ == nullptr) {
    for (std::size_t i = 0; i < inText; ++i) {
      if (text::upperByte(text[column + i]) != want[i]) return false;
    }
  } else {
    for (std::size_t i = 0; i < inText; ++i) {
      if (page_->upper(text[column + i]) != want[i]) return false;
    }
  }
  // Past the line's end the row holds blanks, so the rest of the text must be blank as well.
  for (std::size_t i = inText; i < n; ++i) {
    if (want[i] != ' ') return false;
  }
  return true;
}

bool RowPattern::inLine(const std::uint8_t* text, std::size_t length) const {
  if (kind_ == Kind::never) return false;
  std::array<char, kRowWidth> row;
  // Filled before the copy, so that a text ending in blanks can match across the end of a short
  // line.
  row.fill(' ');
  std::memcpy(row.data(), text, std::min(length, kRowWidth));
  return findInRow(std::string_view(row.data(), row.size())) != std::string::npos;
}

}  // namespace list
