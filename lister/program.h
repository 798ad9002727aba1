// The program's main sequence, callable with any console: start-up, the text
// export or the introduction, the overview check, the lister, and shutdown.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"
#include "list/opened_list.h"
#include "lister/command_line.h"
#include "request/tag_list.h"

namespace lister {

// The smallest window the lister takes: at start, and while the screen follows
// the window's size (from the introduction on).
inline constexpr int kMinCols = 80;
inline constexpr int kMinRows = 24;

// Runs the program on `console` for the command line `line` (its list path,
// and /x for the text export). Returns the exit code: 0 for every regular
// end; after a run-time error the error number, with the report in `report`
// (empty otherwise): the line "Runtime error N at XXXX:YYYY.", a line break,
// and the line in plain words "quobrix: <file>: <reason>". The caller shows
// the report after giving the terminal back.
[[nodiscard]] int RunProgram(console::Console& console, const CommandLine& line,
                             std::string& report);

// A list the shelf opens: its tag list, kept from visit to visit, and the
// hit to show (a line numbered from the list's first, 0 for none, and the
// search text to mark on it).
struct ShelfVisit {
  request::TagList tagList;
  std::int64_t hitLine = 0;
  std::string searchText;
};

// Views `opened` exactly as RunProgram views a list alone (the introduction,
// the notices for an empty list or a missing area file, the lister), but
// returns where the program would end (the exit question answered with Y, a
// notice's key), and writes nothing at the lister's exit: the names tagged
// stay in `visit`. A run-time error is thrown as RunTimeError.
void ViewFromShelf(console::Console& console, list::OpenedList& opened, ShelfVisit& visit);

}  // namespace lister
