// The areas the overview offers: those whose first line lies in the list's
// text. A record that points before the text (into the program image or the
// list header) or at or past the end of the file names no line; a jump there
// would leave a page without a line to stand on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "list/overview_store.h"

namespace list {

struct OfferedAreas {
  std::vector<std::size_t> records;  // per offered item, its record's index
  std::vector<std::string> texts;    // per offered item, its overview text
};

// The records of `overview` (with their `texts`, one per record) that point
// into the list's text, from `textStart` (the first-line offset) up to
// `textEnd` (the size of the list file), the end excluded, in their order.
[[nodiscard]] OfferedAreas offeredAreas(const std::vector<OverviewEntry>& overview,
                                        const std::vector<std::string>& texts,
                                        std::int64_t textStart, std::int64_t textEnd);

}  // namespace list
