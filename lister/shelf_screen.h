// The shelf: every list under the paths named, one row each (the BBS's name,
// the file, the BBS's address and flavour from VIVOVERA.CFG or that it has
// none), in the order of the BBS names without regard to case, shown as the
// toolkit's pick list with a title and a status line of its own. Enter opens
// the highlighted list exactly as it opens alone and comes back where the
// program would end; S searches every list and offers the hits; each list
// keeps its own tag list for the whole run, and Esc and Y send every list's
// names through its own route, in the shelf's order.
#pragma once

#include <string>

#include "console/console.h"
#include "lister/command_line.h"

namespace lister {

// Runs the shelf of `line`'s paths on `console` until the exit question is
// answered with Y, then writes every list's requests. Returns the exit code:
// that of the first route that failed, else 0 (1 when no list was found);
// `report` gets the lines for standard error (a route's run-time error, the
// names no file took, or that no list was found).
[[nodiscard]] int RunShelf(console::Console& console, const CommandLine& line, std::string& report);

}  // namespace lister
