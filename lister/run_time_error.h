// The run-time error report: an unchecked file failure (or a heap that cannot
// supply a block) ends the program at once with "Runtime error N at XXXX:YYYY."
// and exit code N. Inside the lister it travels as a RunTimeError; only the
// program's outer edge turns it into the report.
#pragma once

#include <cstdint>
#include <string>

#include "dos/dos_error.h"

namespace lister {

struct RunTimeError {
  std::uint16_t code = 0;
  // Two four-digit hexadecimal numbers joined by a colon: a fixed id of the
  // check site, so that a report names the place that failed.
  std::string location;
  // The file or directory being worked on when the failure came (empty when
  // the check site does not name one).
  std::string path;

  // "Runtime error " + code + " at " + location + "."
  [[nodiscard]] std::string report() const;
};

// The general input and output check: does nothing for ok, otherwise throws
// RunTimeError{code, location}.
void ioCheck(dos::DosError error, const char* location);

}  // namespace lister
