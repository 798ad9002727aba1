// How the list generator's parts end a run: a Failure with its message and
// exit status, thrown up to main, which prints it.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace mklist {

inline constexpr int kIoError = 1;     // a file could not be read or written
inline constexpr int kUsageError = 2;  // bad options or bad input

// The name the program was started by (mklist in the build tree,
// quobrix-mklist installed), for its messages.
inline std::string programName = "mklist";

struct Failure {
  int status;
  std::string message;
  bool pointToHelp;  // whether the usage text would help
};

[[noreturn]] inline void fail(int status, std::string message) {
  throw Failure{status, std::move(message), status == kUsageError};
}

[[noreturn]] inline void usageError(const std::string& message) { fail(kUsageError, message); }

// A file that could not be opened, read or written: an I/O failure naming
// what went wrong ("cannot open"), the path and the system's reason.
[[noreturn]] inline void ioFailure(const std::string& what, const std::string& path) {
  const int error = errno;
  fail(kIoError, what + " " + path + ": " + std::strerror(error));
}

// Input that cannot be used (a malformed line, a character the code page
// lacks): a usage error for which the usage text is no help.
[[noreturn]] inline void inputError(const std::string& message) {
  throw Failure{kUsageError, message, false};
}

}  // namespace mklist
