// DOS error codes as the rest of the program sees them, and the one place where
// POSIX errno values are turned into them.
#pragma once

#include <cstdint>

namespace dos {

// The codes a DOS program would get back from its file services and run-time.
enum class DosError : std::uint16_t {
  ok = 0,
  fileNotFound = 2,
  pathNotFound = 3,
  tooManyOpenFiles = 4,
  accessDenied = 5,
  invalidHandle = 6,
  noMoreFiles = 18,
  readPastEnd = 100,
  writeFailed = 101,
  outOfMemory = 203,
};

constexpr std::uint16_t code(DosError e) { return static_cast<std::uint16_t>(e); }

// Maps an errno value to its DOS code. `pathHint`, when given, is the name that
// failed: ENOENT becomes 3 instead of 2 when a directory on the way is missing.
[[nodiscard]] DosError fromErrno(int err, const char* pathHint = nullptr);

}  // namespace dos
