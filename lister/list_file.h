// The list file: the list executable opened once, read only, with a read buffer
// from which the list's lines are served, so that reading line after line costs
// no system call per line and a read at any earlier offset costs one refill.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_error.h"
#include "dos/dos_file.h"

namespace lister {

// The raw bytes one line read looks at.
inline constexpr std::size_t kRawLineBytes = 82;
// The width of a row.
inline constexpr std::size_t kRowWidth = 80;

// Turns the bytes at a line start into one row: takes bytes up to and
// including the first CR LF, or 82 bytes, or all `count` bytes, whichever comes
// first; the row is those bytes without a final CR LF, blank-filled and cut to
// exactly 80 characters. Returns the number of bytes taken (CR LF included).
std::size_t takeListLine(const std::uint8_t* bytes, std::size_t count, std::string& row);
// The number of bytes takeListLine takes, without building the row.
std::size_t listLineLength(const std::uint8_t* bytes, std::size_t count);

class ListFile {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  // Opens `path` read only (write access is never asked for) and notes its size.
  [[nodiscard]] dos::DosError open(std::string_view path);
  [[nodiscard]] bool isOpen() const { return file_.isOpen(); }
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
  // Moves the read position past one line as readLine would, without
  // building its row (for runs that only count lines).
  [[nodiscard]] dos::DosError skipLine();
  // Gives the bytes from the read position on that are at hand (at most one
  // buffer) and moves the read position past them; `count` is 0 at the end.
  // The bytes stay valid until the next call on this file.
  [[nodiscard]] dos::DosError nextChunk(const std::uint8_t*& bytes, std::size_t& count);

 private:
  // Makes bytes [p, p + count) available in the buffer (count bytes must exist
  // in the file); returns a pointer to byte p.
  [[nodiscard]] dos::DosError window(std::int64_t p, std::size_t count, const std::uint8_t*& out);
  // Makes the bytes one line read looks at (up to 82, fewer near the end of the
  // file) available from the read position, which must not be at the end.
  [[nodiscard]] dos::DosError lineWindow(const std::uint8_t*& bytes, std::size_t& count);

  dos::DosFile file_;
  std::int64_t size_ = 0;
  std::int64_t pos_ = 0;
  std::vector<std::uint8_t> buffer_;
  std::int64_t bufferStart_ = 0;
  std::size_t bufferLength_ = 0;
};

}  // namespace lister
