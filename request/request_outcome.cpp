// The stop with a console line; see request_outcome.h.
#include "request/request_outcome.h"

#include "console/console_output.h"

namespace request {

RequestOutcome StopWithMessage(console::Console& console, std::string_view text,
                               std::uint16_t exitCode) {
  console::writeLine(console, text);
  return RequestOutcome::stop(exitCode);
}

}  // namespace request
