// The file layer: DOS-style file services over POSIX. Every operation returns a
// DOS code (dos_error.h); nothing here stops the program or throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_error.h"

namespace dos {

enum class Access : std::uint8_t { readOnly, readWrite };

// One open file: a POSIX descriptor with the name it was opened under. Deny-none
// sharing is what POSIX gives anyway, so no locks are taken. Movable, not copyable;
// the destructor closes a file still open.
class DosFile {
 public:
  DosFile() = default;
  ~DosFile();
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // Opens an existing file (name resolved with resolveName). A directory is 5.
  [[nodiscard]] DosError open(std::string_view name, Access access);
  // Creates the file, or truncates an existing one (found without regard to
  // case, as every name is), for reading and writing; a new entry gets the name
  // as built.
  [[nodiscard]] DosError create(std::string_view name);
  // Creates the file only when no entry of that name exists (5 when one does).
  [[nodiscard]] DosError createNew(std::string_view name);
  // Creates like create, but a symbolic link that stands in the name's place
  // is refused (5) and nothing is written through it: for the files written
  // beside a downloaded list, whose archive may have carried such a link.
  [[nodiscard]] DosError createNoLink(std::string_view name);
  // Standard output (a descriptor of its own), written in order from where it
  // stands, as a pipe or a file opened for appending must be.
  [[nodiscard]] DosError openStandardOutput();

  // Reads up to `count` bytes; fewer at the end of the file is no error.
  [[nodiscard]] DosError read(void* dest, std::size_t count, std::size_t& got);
  // Reads exactly `count` bytes; a short read is 100 (read past the end).
  [[nodiscard]] DosError readExact(void* dest, std::size_t count);
  // Writes all `count` bytes; anything less (a full disk) is 101.
  [[nodiscard]] DosError write(const void* src, std::size_t count);
  [[nodiscard]] DosError seek(std::int64_t position);
  // Ends the file at the current position, as a DOS write of 0 bytes does.
  [[nodiscard]] DosError truncate();
  [[nodiscard]] DosError size(std::int64_t& out) const;
  // Whether the open file is a regular file (not a device, a FIFO or a socket,
  // which may never end).
  [[nodiscard]] bool isRegularFile() const;
  [[nodiscard]] std::int64_t position() const { return position_; }
  [[nodiscard]] DosError close();

  [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
  [[nodiscard]] const std::string& name() const { return name_; }

 private:
  // Closes a file still open, then opens the resolved name with POSIX `flags`;
  // on success the position is 0 and name() the resolved name.
  [[nodiscard]] DosError openResolved(std::string_view name, int flags);

  int fd_ = -1;
  // Written by write(2) at the descriptor's own offset instead of at position_.
  bool sequential_ = false;
  std::int64_t position_ = 0;
  std::string name_;
};

// Renames without ever replacing: an existing target, in any spelling, is 5, as
// on DOS (the message numbering relies on it). renameat2(RENAME_NOREPLACE), else link+unlink.
[[nodiscard]] DosError renameNoReplace(std::string_view from, std::string_view to);
[[nodiscard]] DosError erase(std::string_view name);
[[nodiscard]] DosError makeDirectory(std::string_view name);

// The program's file-exists test. `exists` is true when the name opens for
// reading as a file; it is false with ok when nothing stands there (no such
// entry, a directory on the way that is missing or none, a symbolic link to
// nothing) or the name is empty. Any other failure of the open is its code
// (5 no permission or a directory, 4 no descriptor left), for the caller to
// report: a file that is there but cannot be read is not a missing one.
[[nodiscard]] DosError fileExists(std::string_view name, bool& exists);

// Creates an empty file with a fresh 8-character name (no extension) in `dir`
// (which may be empty for the current directory, with or without a trailing
// separator), exclusively, and returns its full name in `out`.
[[nodiscard]] DosError createUniqueFile(std::string_view dir, std::string& out);

// The size of a named entry of any kind (name resolved); 2 or 3 when missing.
[[nodiscard]] DosError fileSize(std::string_view name, std::int64_t& out);
// When a named entry was last changed, in seconds since 1970 (name resolved).
[[nodiscard]] DosError modifiedAt(std::string_view name, std::int64_t& out);

// True when both names (resolved) lead to one existing file, under any name
// or link; false when either is missing.
[[nodiscard]] bool sameFile(std::string_view a, std::string_view b);

// True when the name (resolved) is itself a symbolic link, whatever it points to.
[[nodiscard]] bool isSymbolicLink(std::string_view name);

// What createNoLink's refusal means, in the plain words of a report.
inline constexpr const char* kSymbolicLinkRefused =
    "is a symbolic link, and nothing is written through it";

// True when the name (resolved) is a symbolic link that cannot be followed to
// its end (it leads round to itself, or through too many links).
[[nodiscard]] bool isLinkLoop(std::string_view name);

// The directory test and the make for a name taken exactly as built (no
// component looked up in another case): a mailer opens only the name it
// builds, and a directory of another case beside it is not the one.
[[nodiscard]] bool isDirectoryExactly(std::string_view name);
[[nodiscard]] DosError makeDirectoryExactly(std::string_view name);

// True when the name (resolved) is an existing directory; this is the test for
// a directory path with "Nul" appended. An empty name is no directory.
[[nodiscard]] bool isDirectory(std::string_view name);

}  // namespace dos
