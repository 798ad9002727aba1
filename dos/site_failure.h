// A file failure at one of the check sites, as a value: what the layers that
// never end the program (the list's reading) hand up, for the lister to turn
// into the run-time error report. The DOS code, the site, the file it
// happened on and, where the code alone says too little, the reason.
#pragma once

#include <string>
#include <string_view>

#include "dos/check_site.h"
#include "dos/dos_error.h"

namespace dos {

struct SiteFailure {
  DosError error = DosError::ok;
  CheckSite site{};
  // The file or directory being worked on (empty when there was none).
  std::string path;
  // What the failure means at its site (a read past the end of the list's
  // header); empty: said by the code.
  std::string reason;

  [[nodiscard]] bool ok() const { return error == DosError::ok; }
};

// The failure of `error` at `site` on `path` (none for ok); `pastEnd`, when
// given, is its reason if it is a read past the end (code 100).
[[nodiscard]] inline SiteFailure failureAt(DosError error, CheckSite site, std::string_view path,
                                           const char* pastEnd = nullptr) {
  if (error == DosError::ok) return {};
  SiteFailure f{error, site, std::string(path), {}};
  if (error == DosError::readPastEnd && pastEnd != nullptr) f.reason = pastEnd;
  return f;
}

}  // namespace dos
