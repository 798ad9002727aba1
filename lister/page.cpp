// The page over the list and its operations (see page.h), and the line reader
// its lines are read by.
#include "lister/page.h"

#include <algorithm>

#include "lister/run_time_error.h"

namespace lister {

Page::Page(int rows, list::ListFile& list, std::string path, std::int64_t firstLineOffset)
    : list_(list),
      path_(std::move(path)),
      firstLineOffset_(firstLineOffset),
      R_(rows),
      buffers_(static_cast<std::size_t>(R_ + 1), std::string(list::kRowWidth, ' ')) {}

std::vector<std::string> Page::shownRows() const {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(R_));
  for (int row = 1; row <= R_; ++row) rows.push_back(shownRow(row));
  return rows;
}

std::int64_t Page::readListLine(std::int64_t p, std::string& row) {
  list_.seek(p);
  ioCheck(list_.readLine(row), dos::CheckSite::lineRead, path_, list::kListFileShrunk);
  return list_.position();
}

void Page::readNextLine(int b) {
  ioCheck(list_.readLine(bufferAt(b)), dos::CheckSite::pageLineRead, path_, list::kListFileShrunk);
  ++N_;
  offsets_.set(N_, list_.position());
}

void Page::resize(int rows) {
  R_ = rows;
  buffers_.assign(static_cast<std::size_t>(R_ + 1), std::string(list::kRowWidth, ' '));
}

void Page::start() {
  offsets_.clear();
  offsets_.set(1, firstLineOffset_);
  fillFrom(1);
}

void Page::seekLine(std::int64_t k) {
  N_ = k;
  list_.seek(offsets_.get(k));
}

void Page::fillFrom(std::int64_t t) {
  top_ = t;
  seekLine(t);
  int filled = 0;
  while (filled < R_ + 1 && !atEnd()) {
    ++filled;
    readNextLine(filled);
  }
  // A buffer that receives no list line when a page is built is a blank row.
  for (int k = filled + 1; k <= R_ + 1; ++k) bufferAt(k).assign(list::kRowWidth, ' ');
}

void Page::fillWithLastReadIn(int b) { fillFrom(std::max<std::int64_t>(1, N_ - b)); }

void Page::markLinesPastEnd() {
  // The lines after the end all start at the end of the file, so that moving
  // up from a page that ended early finds the read position at the end.
  const std::int64_t end = list_.size();
  for (std::int64_t k = N_ + 1; k <= N_ + R_ + 1; ++k) offsets_.set(k, end);
}

void Page::endOfListRule() {
  if (!atEnd()) return;
  markLinesPastEnd();
  N_ = top_ + R_ + 1;
}

void Page::raiseToFirstLine(std::int64_t k) {
  if (offsets_.get(k) < firstLineOffset_) offsets_.set(k, firstLineOffset_);
}

void Page::lineUp() {
  if (atEnd()) markLinesPastEnd();
  std::rotate(buffers_.rbegin(), buffers_.rbegin() + 1, buffers_.rend());
  const std::int64_t above = top_ - 1;
  raiseToFirstLine(above);
  // The table is not changed: the line's start is in it already.
  readListLine(offsets_.get(above), bufferAt(1));
  top_ = above;
  seekLine(N_ - 1);
}

void Page::lineDown() {
  std::rotate(buffers_.begin(), buffers_.begin() + 1, buffers_.end());
  list_.seek(offsets_.get(N_));
  readNextLine(R_ + 1);
  ++top_;
}

void Page::pageDown() { fillFrom(top_ + R_); }

void Page::pageUp() {
  const std::int64_t t = std::max<std::int64_t>(1, top_ - R_);
  raiseToFirstLine(t);
  fillFrom(t);
}

void Page::home() {
  offsets_.set(1, firstLineOffset_);
  fillFrom(1);
}

void Page::jumpTo(std::int64_t offset) {
  offsets_.set(1, offset);
  fillFrom(1);
}

dos::DosError Page::passLines(std::size_t maxLines, const list::RowPattern* pattern,
                              list::PassedLines& passed) {
  if (const dos::DosError e = list_.passLines(maxLines, pattern, passed); e != dos::DosError::ok) {
    return e;
  }
  offsets_.setRun(N_ + 1, passed.next.data(), passed.count);
  N_ += static_cast<std::int64_t>(passed.count);
  return dos::DosError::ok;
}

std::string Page::checkInvariant() const {
  if (buffers_.size() != static_cast<std::size_t>(R_ + 1)) return "the page has R + 1 buffers";
  for (const std::string& b : buffers_) {
    if (b.size() != list::kRowWidth) return "every page buffer is a row of 80 characters";
  }
  if (top_ < 1) return "the top line is line 1 or one below it";
  const auto pastEnd = [this](std::int64_t p) { return p < 0 || p >= list_.size(); };
  // The exempt page ended at the end of the list, N one more than its last line.
  const bool exempt =
      top_ == 1 && endsEarly() && atEnd() && (N_ == 1 || !pastEnd(offsets_.get(N_ - 1)));
  if (N_ != top_ + R_ + 1 && !exempt) {
    return "N = top + R + 1 (top " + std::to_string(top_) + ", N " + std::to_string(N_) + ")";
  }
  const std::int64_t lineN = offsets_.get(N_);
  if (list_.position() != lineN && !(atEnd() && pastEnd(lineN))) {
    return "the read position is the start of line N";
  }
  for (int b = 1; b <= R_ + 1; ++b) {
    const std::int64_t line = top_ + b - 1;
    const bool gone = exempt ? line >= N_ : pastEnd(offsets_.get(line));
    if (gone && buffer(b) != std::string(list::kRowWidth, ' ')) {
      return "the buffer of line " + std::to_string(line) + ", past the end, is blank";
    }
  }
  return {};
}

}  // namespace lister
