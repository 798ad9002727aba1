// The program's main sequence, callable with any console: start-up, the text
// export or the introduction, the overview check, the lister, and shutdown.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"
#include "list/named_list.h"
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

// The first step of RunProgram, before any console is there (nothing for the
// shelf, which opens its lists itself): the file the command line names opened (list::openNamedList), so that a missing or
// unreadable list is its run-time error whatever the terminal. Returns 0 with
// `named` ready, else the exit code with the report in `report`: the run-time
// error, a stream that cannot be copied (1), or the export of a stream
// without --output, which has no place beside it (a usage error, 2; the
// stream is not read then).
[[nodiscard]] int OpenNamedList(const CommandLine& line, list::NamedList& named,
                                std::string& report);

// The rest of RunProgram, on the file OpenNamedList opened.
[[nodiscard]] int RunProgram(console::Console& console, const CommandLine& line,
                             list::NamedList named, std::string& report);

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
