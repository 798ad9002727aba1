// A settings file: key=value lines with the long option names as keys, paths
// in it relative to its directory, a value in double quotes kept exactly;
// settings files may name each other, eight deep at most.
#pragma once

#include <string>

#include "tools/mklist/options.h"

namespace mklist {

// Applies every line of the file at `path` to `o`. A bad line is a usage
// error that begins with the file and line ("demo.cfg:3: ").
void applySettings(Options& o, const std::string& path);

}  // namespace mklist
