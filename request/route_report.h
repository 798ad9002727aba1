// What the request routes tell the user: why no request can be addressed, the
// names a route could not deliver (never dropped: they go to the .TAG file,
// and a console line says why and where they went, before the route's own
// report and exit code), and the texts of the line that says at the exit what
// was written where.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/lister_config.h"
#include "console/console.h"
#include "request/request_outcome.h"

namespace request {

// Writes `names` to the .TAG file named by `exePath`, then the console line
// `why` + "; the names are in ALLFILES.TAG.", and gives `then`, the outcome
// the route ends with. When the .TAG file cannot be written either, the line
// says so and the names travel in `then.unsaved`, for standard error.
[[nodiscard]] RequestOutcome keepInTagFile(console::Console& console,
                                           const std::vector<std::string>& names,
                                           std::string_view exePath, const std::string& why,
                                           RequestOutcome then);

// A request route's exit code when no request can be addressed.
inline constexpr std::uint16_t kExitNoBbsLine = 1;

// Why no request can be addressed to this list's BBS, as the console line
// begins: VIVOVERA.CFG has no line for the executable, or its line (by number)
// was refused and why. Empty when the BBS line is good.
[[nodiscard]] std::string bbsLineProblem(const config::ListerConfig& config,
                                         std::string_view exePath);

// "1 name" or "3 names" and the like: a count with its noun.
[[nodiscard]] std::string countOf(std::size_t count, const char* one, const char* many);

// The address as the exit line names it: zone:net/node, .point when not 0.
[[nodiscard]] std::string addressText(const config::FidoAddress& address);

}  // namespace request
