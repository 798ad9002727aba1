// The page: the list file, the line-offset table, the page buffers (R + 1 rows
// of 80 characters: the R list rows and the look-ahead line below them), the
// next-line number N and the top line, with the few operations that scrolling,
// End, the search and the overview jump are made of. It draws nothing; the
// screen layout shows what it holds, and it says what the list rows show.
//
// The page invariant, which every operation of the key loop restores before
// the next key: with top the number of the line in buffer 1, buffers 1 to
// R + 1 hold lines top to top + R (blank where the list has ended), N = top +
// R + 1, and the read position is the start of line N (table entry N). One
// page is exempt: a page from line 1 that ends before its R + 1 buffers are
// filled (a list, or an area after an overview jump, shorter than the page)
// leaves N at one more than its last line; it is at the top, so every move up
// is refused there, and End brings it under the invariant.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "dos/dos_error.h"
#include "list/line_offset_table.h"
#include "list/list_file.h"

namespace lister {

class Page {
 public:
  // What the list rows show: buffers 1 to R, or (the end view) the page
  // moved up by one row, buffers 2 to R + 1.
  enum class View { page, movedUp };

  // A page of `rows` list rows (R, at least 1) over the open list file
  // `list`, whose line 1 starts at `firstLineOffset`; run-time errors name
  // the list by `path`. Its R + 1 buffers are blank, and nothing is read yet.
  Page(int rows, list::ListFile& list, std::string path, std::int64_t firstLineOffset);

  // ---- the list file ----

  [[nodiscard]] const list::ListFile& list() const { return list_; }
  // Where line 1 of the list starts: the lower bound of every line start.
  [[nodiscard]] std::int64_t firstLineOffset() const { return firstLineOffset_; }
  [[nodiscard]] const list::LineOffsetTable& offsets() const { return offsets_; }
  // Reads the line starting at p into `row` (exactly 80 characters), leaves
  // the read position at the following line and returns that position. An
  // offset outside the file reads nothing: a blank row, the position stays p.
  // Run-time error when the file got shorter.
  std::int64_t readListLine(std::int64_t p, std::string& row);

  // ---- the state ----

  [[nodiscard]] int R() const { return R_; }
  // The number of the line that is read next.
  [[nodiscard]] std::int64_t N() const { return N_; }
  // The number of the line in buffer 1.
  [[nodiscard]] std::int64_t topLine() const { return top_; }
  // Buffer k (1 to R + 1), exactly 80 characters.
  [[nodiscard]] const std::string& buffer(int k) const {
    return buffers_[static_cast<std::size_t>(k - 1)];
  }
  [[nodiscard]] const std::vector<std::string>& buffers() const { return buffers_; }
  // The end of the list: the read position at the end of the file.
  [[nodiscard]] bool atEnd() const { return list_.atEnd(); }
  // The top line is line 1: nothing above it can be shown.
  [[nodiscard]] bool atTop() const { return top_ <= 1; }
  // The list ended before the look-ahead buffer was filled: after such a
  // fill until the end-of-list rule, and on the exempt page.
  [[nodiscard]] bool endsEarly() const { return N_ - top_ < R_ + 1; }
  // The status number: N − 2, the line on the last list row of a full page.
  [[nodiscard]] std::int64_t statusNumber() const { return N_ - 2; }
  // The end view's number: N − 1, the look-ahead line's.
  [[nodiscard]] std::int64_t endViewNumber() const { return N_ - 1; }
  // Where a search starts: the line on the second list row (N − R), so that
  // the line on the first, where the last hit stands, is not searched again;
  // line 1 on a page from line 1 that ends early.
  [[nodiscard]] std::int64_t searchStart() const { return std::max<std::int64_t>(N_ - R_, 1); }

  // ---- what the list rows show ----

  void setView(View view) { view_ = view; }
  [[nodiscard]] View view() const { return view_; }
  // The page line shown on list row `row` (1 to R).
  [[nodiscard]] const std::string& shownRow(int row) const {
    return buffer(view_ == View::movedUp ? row + 1 : row);
  }
  [[nodiscard]] std::vector<std::string> shownRows() const;
  // The number of the line on the first list row.
  [[nodiscard]] std::int64_t shownTopLine() const {
    return view_ == View::movedUp ? top_ + 1 : top_;
  }

  // ---- the operations ----

  // R := rows (at least 1), R + 1 blank buffers; the page is filled next.
  void resize(int rows);
  // The lister's start: the table holds only line 1 at the first-line
  // offset; filled from line 1, with no end-of-list rule.
  void start();
  // The page fill from line t: N := t, the read position at table entry t,
  // then lines into buffers 1, 2, ... while fewer than R + 1 are filled and the
  // list has not ended (each line read records the start of the next in the
  // table); the buffers that get no line are blank. The top line is t.
  void fillFrom(std::int64_t t);
  // The fill that puts the line read last (N − 1) into buffer `b`: from line
  // N − b, or from line 1 when there are fewer lines before it. End stopped
  // by a key puts it on the last list row (R), End at the end of the list
  // makes it the look-ahead line (R + 1), and a search hit puts the line
  // found on the first list row (1).
  void fillWithLastReadIn(int b);
  // The end-of-list rule, after a fill that reached the end of the list (and
  // after the page draw that shows it, whose status number is the last line
  // read minus one): the table entries of the R + 1 line numbers after N
  // become the end-of-file offset, then N := top + R + 1. Nothing when the
  // list has not ended.
  void endOfListRule();
  // The line moves. The moves up need a page that is not at the top, Down
  // and PgDn a list that has not ended.
  //
  // One line up: the buffers move down, the line above the top (its start at
  // least the first-line offset) comes into buffer 1, N := N − 1.
  void lineUp();
  // One line down: the buffers move up and line N comes into buffer R + 1.
  void lineDown();
  // One page down: the look-ahead line becomes the top line (the page moves
  // by R lines). The end-of-list rule follows once the page is drawn.
  void pageDown();
  // One page up: the top line moves up by R lines (to line 1 at least; its
  // start at least the first-line offset).
  void pageUp();
  // To the start: the numbering starts again at the list's first line.
  void home();
  // The overview's jump: the line at `offset` (a line start in the list's
  // text: the overview offers no other) becomes line 1, and the page is
  // filled from it, without the end-of-list rule.
  void jumpTo(std::int64_t offset);

  // For a run over many lines (End, the search): N := k, the read position
  // at table entry k.
  void seekLine(std::int64_t k);
  // Passes up to `maxLines` lines from the read position, the start of line
  // N, without building their rows (ListFile::passLines, stopping after the
  // first line that holds `pattern` when there is one); records the start of
  // every line after them in the table, and N moves on by as many. The page
  // buffers stay as they were until the run fills them.
  [[nodiscard]] dos::DosError passLines(std::size_t maxLines, const list::RowPattern* pattern,
                                        list::PassedLines& passed);

  // The line-offset table given back at the lister's end.
  void releaseTable() { offsets_.clear(); }

  // Empty when the page invariant holds (see the top of this file), else what
  // is wrong: R + 1 buffers of 80 characters, top at least 1, N = top + R + 1
  // or the exempt page, the read position at table entry N (or both at the
  // end of the list), and blank buffers for the lines past the end.
  [[nodiscard]] std::string checkInvariant() const;

 private:
  [[nodiscard]] std::string& bufferAt(int k) { return buffers_[static_cast<std::size_t>(k - 1)]; }
  // Reads line N at the read position into buffer b; then N := N + 1 and
  // table entry N := the new read position.
  void readNextLine(int b);
  // The table entries of the R + 1 line numbers after N := the end-of-file
  // offset.
  void markLinesPastEnd();
  // Table entry k at least the first-line offset.
  void raiseToFirstLine(std::int64_t k);

  list::ListFile& list_;
  const std::string path_;
  list::LineOffsetTable offsets_;  // entry k = start of line k
  const std::int64_t firstLineOffset_;
  int R_;
  std::vector<std::string> buffers_;  // buffers 1 to R + 1
  std::int64_t N_ = 1;
  std::int64_t top_ = 1;
  View view_ = View::page;
};

}  // namespace lister
