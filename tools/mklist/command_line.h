// The generator's command line: its options and at most one listing, --help's
// usage text, and the checks of what may be given together.
#pragma once

#include "tools/mklist/options.h"

namespace mklist {

// The options of the command line (and of the settings files it names),
// checked together. --help prints the usage text and ends the program; a bad
// command line is a usage error.
[[nodiscard]] Options parseCommandLine(int argc, char** argv);

}  // namespace mklist
