// File access for a message directory that other programs use at the same time:
// primitives that retry while the system answers "access denied" (code 5), and
// whole-file routines that read or write a few bytes of a named file, grow a
// file, reserve a unique name and create a directory path. Files are opened
// deny-none (no locks; POSIX shares files anyway).
//
// The retry bound and the last error belong to a SharedFileAccess object that
// the message base owns, so two bases (or two tests) never share error state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_error.h"
#include "dos/dos_file.h"

namespace msgbase {

// DOS open modes (access and sharing byte) the base uses.
constexpr std::uint8_t kOpenReadDenyNone = 0x40;
constexpr std::uint8_t kOpenReadWriteDenyNone = 0x42;

// Result codes of the whole-file routines besides the DOS codes.
constexpr std::uint16_t kCodeNotFound = 8888;  // readAt: the named file does not exist
constexpr std::uint16_t kCodeNoMemory = 10;    // growFile: no work block

// A file variable: the name it is bound to, the mode the next open uses, and the
// open file.
struct BoundFile {
  std::string name;
  std::uint8_t openMode = kOpenReadWriteDenyNone;
  dos::DosFile handle;
};

class SharedFileAccess {
 public:
  // Tries of every retried operation.
  std::uint16_t retryCount = 150;
  // The DOS code left by the last retried operation or bindFileName (0 = ok).
  std::uint16_t lastFileError = 0;
  // Counts of system calls made, for tests and measurements.
  std::uint32_t tries = 0;        // every try of a retried primitive
  std::uint32_t blockWrites = 0;  // successful block writes

  // Binds `file` to `name` (closing a file still open on it). Sets lastFileError.
  [[nodiscard]] bool bindFileName(BoundFile& file, std::string_view name);
  // Opens the bound name, which must exist, with the file's open mode.
  [[nodiscard]] bool resetRetry(BoundFile& file);
  // Reads up to `count` bytes; fewer at the end of the file is no error.
  [[nodiscard]] bool readBlockRetry(BoundFile& file, void* dest, std::uint16_t count,
                                    std::uint16_t& got);
  [[nodiscard]] bool writeBlockRetry(BoundFile& file, const void* src, std::uint16_t count);
  // Positions the file; does not touch lastFileError.
  [[nodiscard]] bool seekFile(BoundFile& file, std::uint32_t position);

  // A directory search for `name` listing read-only, hidden and archive entries
  // (no system entries, no directories). A last component "Nul" (any case) is
  // the directory test: true exactly when the rest names an existing directory.
  [[nodiscard]] bool fileExists(std::string_view name);
  // The size of the entry found for `name` (any kind), or -1 when there is none.
  // Sizes beyond the 32-bit range read as the largest value.
  [[nodiscard]] std::int32_t fileSizeByName(std::string_view name);
  // Reads `count` bytes at `position` (a short read is no error; `got`, when
  // given, receives the number read). 8888 when the file does not exist.
  [[nodiscard]] std::uint16_t readAt(std::string_view name, void* dest, std::uint16_t count,
                                     std::uint32_t position, std::uint16_t* got = nullptr);
  // Writes `count` bytes at `position`, creating the file when it is missing.
  [[nodiscard]] std::uint16_t writeAt(std::string_view name, const void* src, std::uint16_t count,
                                      std::uint32_t position);
  // writeAt at position 0; with count 0 it only makes sure the file exists.
  [[nodiscard]] std::uint16_t createFile(std::string_view name, const void* src,
                                         std::uint16_t count);
  // Appends zero bytes until the file (created when missing) has `newSize` bytes,
  // in blocks of 8000. A larger file is left as it is.
  [[nodiscard]] std::uint16_t growFile(std::string_view name, std::uint32_t newSize);
  // A fresh unique file name in `directory` (with a backslash appended when the
  // directory does not end with one), or empty on failure. The name is only
  // reserved for the moment: the file is made and removed again.
  [[nodiscard]] std::string makeUniqueName(std::string_view directory);
  // Creates the directory `path` level by level; true when it exists afterwards.
  [[nodiscard]] bool makeDirectories(std::string_view path);

 private:
  // Opens `file` for the routines that write a named file: the existing file, or
  // a new one. Returns a DOS code.
  [[nodiscard]] std::uint16_t openForWriting(BoundFile& file, std::string_view name);
};

}  // namespace msgbase
