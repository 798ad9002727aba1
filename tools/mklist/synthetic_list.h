// The synthetic list (--generate): a large BBS-like list of file lines under
// area headings, the same for the same seed, for tests and benchmarks.
#pragma once

#include <vector>

#include "tools/mklist/list_writer.h"
#include "tools/mklist/options.h"
#include "tools/mklist/out_file.h"

namespace mklist {

// Writes --generate's lines, with an area heading every --areas-every lines,
// to `exe` (already holding the image and the list header) and returns the
// areas. A list that would grow past 2 GB is a usage error.
std::vector<Area> writeSyntheticText(const Options& o, OutFile& exe);

}  // namespace mklist
