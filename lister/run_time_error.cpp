// The run-time error report and the general input and output check.
#include "lister/run_time_error.h"

namespace lister {

std::string RunTimeError::report() const {
  return "Runtime error " + std::to_string(code) + " at " + location + ".";
}

void ioCheck(dos::DosError error, const char* location) {
  if (error != dos::DosError::ok) throw RunTimeError{dos::code(error), location, {}};
}

}  // namespace lister
