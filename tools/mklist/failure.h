// How the list generator's parts end a run: a Failure with its message and
// exit status, thrown up to main, which prints it.
#pragma once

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
};

[[noreturn]] inline void fail(int status, std::string message) {
  throw Failure{status, std::move(message)};
}

[[noreturn]] inline void usageError(const std::string& message) { fail(kUsageError, message); }

}  // namespace mklist
