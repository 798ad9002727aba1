// The program's main sequence, callable with any console: start-up, the text
// export or the introduction, the overview check, the lister, and shutdown.
#pragma once

#include <string>

#include "console/console.h"
#include "lister/command_line.h"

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

}  // namespace lister
