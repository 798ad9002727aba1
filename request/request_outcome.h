// How a request route ended, for the lister's exit path to act on: done (the
// exit goes on as usual), a run-time error (the exit path raises the run-time
// error report with the DOS code and the check site), or a stop (a line is
// already on the console; the program ends with the exit code, the screen not
// cleared). The routes never throw and never end the program themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "dos/check_site.h"
#include "dos/dos_error.h"
#include "dos/site_failure.h"

namespace request {

struct RequestOutcome {
  enum class Kind : std::uint8_t { done, runTimeError, stop };

  Kind kind = Kind::done;
  // A stop's exit code, or, for a netmail message saved (done), the number it
  // was saved under.
  std::uint16_t code = 0;
  // A run-time error: the DOS code at its check site, the file or directory
  // it happened on, and what it means where the code alone says too little.
  dos::SiteFailure failure;
  // Done: what was written where, for the line after the screen is cleared.
  std::string summary;
  // Names that reached no file at all (not even the .TAG file): they go to
  // standard error, one a line, after the terminal is given back.
  std::vector<std::string> unsaved;

  [[nodiscard]] static RequestOutcome done(std::string summary = {}) {
    return {Kind::done, 0, {}, std::move(summary), {}};
  }
  [[nodiscard]] static RequestOutcome runTimeError(dos::DosError error, dos::CheckSite site,
                                                   std::string_view path,
                                                   std::string_view reason = {}) {
    return {Kind::runTimeError,
            0,
            dos::SiteFailure{error, site, std::string(path), std::string(reason)},
            {},
            {}};
  }
  [[nodiscard]] static RequestOutcome stop(std::uint16_t exitCode) {
    return {Kind::stop, exitCode, {}, {}, {}};
  }
  [[nodiscard]] bool isDone() const { return kind == Kind::done; }
};

// Writes `text` as one line on the console through standard output, at the
// cursor and without clearing the screen, and gives the stop with `exitCode`.
[[nodiscard]] RequestOutcome StopWithMessage(console::Console& console, std::string_view text,
                                             std::uint16_t exitCode);

}  // namespace request
