// The areas of a prepared listing: from an areas file (--areas) or from the
// listing's own heading lines (--area-marker).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/mklist/code_page.h"
#include "tools/mklist/list_writer.h"

namespace mklist {

// The areas of an areas file, lines "number|name|first-line-number" (blank
// lines and lines starting with # skipped), their first lines within the
// listing's `lineCount`; names into `codePage` when there is one. A bad line
// is a usage error naming the file and line.
[[nodiscard]] std::vector<Area> readAreasFile(const std::string& path, long long lineCount,
                                              const CodePage* codePage);

// Area headings are the lines that start with the marker. "12 Name", "12: Name"
// or "12 - Name" after the marker give area 12; otherwise the areas are
// numbered on.
[[nodiscard]] std::vector<Area> findMarkedAreas(const std::string& text,
                                                const std::vector<std::size_t>& starts,
                                                const std::string& marker);

}  // namespace mklist
