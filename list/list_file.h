// The list file: the list executable opened once, read only, with a read buffer
// from which the list's lines are served, so that reading line after line costs
// no system call per line and a read at any earlier offset costs one refill.
// Long runs (End, the search) pass many lines per call: the line ends of the
// whole buffer are found at once, and no row is built for a line not shown;
// the search's pre-filter (search_prefilter.h) says which lines to compare.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_error.h"
#include "dos/dos_file.h"
#include "list/list_format.h"
#include "list/search_prefilter.h"

namespace list {

class RowPattern;

// What a read past the end of the list file means once its header was read.
inline constexpr const char* kListFileShrunk = "the list file got shorter while it was read";

// The raw bytes one line read looks at.
inline constexpr std::size_t kRawLineBytes = 82;

// Turns the bytes at a line start into one row: takes bytes up to and
// including the first CR LF, or 82 bytes, or all `count` bytes, whichever comes
// first; the row is those bytes without a final CR LF, blank-filled and cut to
// exactly 80 characters. Returns the number of bytes taken (CR LF included).
// In a plain-text list (`kind`) a lone LF ends a line too, as text files made
// on Linux end them: the line is taken up to its first LF, and the row is
// without that LF and a CR right before it.
std::size_t takeListLine(const std::uint8_t* bytes, std::size_t count, std::string& row,
                         ListKind kind = ListKind::listExecutable);

// What takeListLine takes at `bytes` without making the row: the bytes of
// the line's text (without its line end) and the bytes taken (with it).
struct LineExtent {
  std::size_t text;
  std::size_t taken;
};
[[nodiscard]] LineExtent listLineExtent(const std::uint8_t* bytes, std::size_t count,
                                        ListKind kind);

// What one passLines call passed: the start of the line after each line
// passed, in order, and whether the last one holds the search text.
struct PassedLines {
  static constexpr std::size_t kMax = 1024;
  std::array<std::int64_t, kMax> next{};
  std::size_t count = 0;
  bool found = false;
};

class ListFile {
 public:
  // Large enough that a long run (End, the search) costs few refills, small
  // enough to stay in the processor's second-level cache while it is read.
  static constexpr std::size_t kBufferSize = 256 * 1024;

  // Opens `path` read only (write access is never asked for) and notes its
  // size. `bufferSize` (at least 82) is the read buffer's; tests take small
  // ones to put buffer edges everywhere. A list file may be opened again for
  // another file: its buffers are kept when the size is the same.
  [[nodiscard]] dos::DosError open(std::string_view path, std::size_t bufferSize = kBufferSize);
  [[nodiscard]] bool isOpen() const { return file_.isOpen(); }
  // The line rule of the list's kind (takeListLine) that its lines are read
  // and passed by; a list executable's until set.
  void setKind(ListKind kind) { kind_ = kind; }
  [[nodiscard]] ListKind kind() const { return kind_; }
  [[nodiscard]] std::int64_t size() const { return size_; }

  // The read position. Any value may be set; nothing is read until a read.
  [[nodiscard]] std::int64_t position() const { return pos_; }
  void seek(std::int64_t position) { pos_ = position; }
  // The end of the list: the read position at or beyond the file size (or
  // before the file's start, where no line can be read either).
  [[nodiscard]] bool atEnd() const { return pos_ < 0 || pos_ >= size_; }

  // Reads exactly `count` bytes at the read position and moves past them; a
  // read past the end of the file is 100.
  [[nodiscard]] dos::DosError read(void* dest, std::size_t count);
  // Reads one line at the read position into `row` (takeListLine) and leaves
  // the read position at the start of the following line. At the end of the
  // list it gives a blank row and leaves the position as it is.
  [[nodiscard]] dos::DosError readLine(std::string& row);
  // Passes up to `maxLines` (at most PassedLines::kMax) lines from the read
  // position exactly as that many readLine calls would, stopping at the end of
  // the list, without building their rows. With a `pattern`, it also stops
  // after the first line whose row holds it (`found`).
  [[nodiscard]] dos::DosError passLines(std::size_t maxLines, const RowPattern* pattern,
                                        PassedLines& out);
  // Reads up to `max` bytes at the read position into `dest`, fewer at the
  // end of the list and none at or past it, and moves past them. Bytes not in
  // the buffer come straight from the file. A file found shorter than it was
  // when opened is 100.
  [[nodiscard]] dos::DosError readSome(void* dest, std::size_t max, std::size_t& got);

 private:
  // Makes bytes [p, p + count) available in the buffer (count bytes must exist
  // in the file); returns a pointer to byte p.
  [[nodiscard]] dos::DosError window(std::int64_t p, std::size_t count, const std::uint8_t*& out);
  // Makes the bytes one line read looks at (up to 82, fewer near the end of the
  // file) available from the read position, which must not be at the end.
  [[nodiscard]] dos::DosError lineWindow(const std::uint8_t*& bytes, std::size_t& count);
  // The buffered bytes that lie inside the file as it was opened.
  [[nodiscard]] std::size_t usable() const;
  // How far the buffer's lines can be taken: `avail` usable bytes; a line
  // that starts before `limit` has every byte it may take buffered, before
  // `whole` all 82 (the others are the file's last bytes).
  struct Reach {
    std::size_t avail;
    std::size_t whole;
    std::size_t limit;
  };
  [[nodiscard]] Reach reach() const;
  // One bit per buffered byte for every LF inside the file as it was opened,
  // found for the whole buffer at once and kept until it is refilled; the
  // room for them is made at their first use.
  void markLineEnds();
  // The LFs' positions from the marks, for the search.
  void listLineEnds();
  // Passes lines of the buffer from index `idx` (see passLines) by the line
  // rule of a plain-text list (`Plain`) or a list executable's.
  template <bool Plain>
  std::size_t passBuffered(std::size_t idx, std::size_t maxLines, PassedLines& out);
  // The same for a search: stops after a line that holds `pattern`.
  template <bool Plain>
  std::size_t searchBuffered(std::size_t idx, std::size_t maxLines, const RowPattern* pattern,
                             PassedLines& out);

  dos::DosFile file_;
  std::int64_t size_ = 0;
  std::int64_t pos_ = 0;
  std::size_t capacity_ = kBufferSize;
  // capacity_ bytes, then room for the marks, zeroed after the bytes of each fill
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::int64_t bufferStart_ = 0;
  std::size_t bufferLength_ = 0;
  // Counts the fills of the buffer, so that marks can tell which fill they are of.
  std::uint64_t fills_ = 0;

  // Made at the first passLines, without touching their memory until used.
  std::unique_ptr<std::uint64_t[]> lineEnds_;  // a bit for every LF
  std::unique_ptr<std::uint32_t[]> lfAt_;      // the positions of the LFs, then one past any
  std::size_t lfCount_ = 0;
  bool lineEndsValid_ = false;
  bool lfListValid_ = false;
  ListKind kind_ = ListKind::listExecutable;
  SearchPrefilter prefilter_;  // its marks made at the first search
};

}  // namespace list
