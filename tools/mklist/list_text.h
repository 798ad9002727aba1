// The list text and its areas from a file base or a prepared listing, the
// areas at their offsets in the list executable.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "tools/mklist/code_page.h"
#include "tools/mklist/list_writer.h"
#include "tools/mklist/options.h"

namespace mklist {

struct ListText {
  std::string text;
  std::vector<Area> areas;
  long long lineCount = 0;
};

// The file base of --file-base, into `codePage`; `since` makes it a new-files
// list. `textStart` is where the text begins in the executable.
[[nodiscard]] ListText fileBaseText(const Options& o, std::optional<std::time_t> since,
                                    const CodePage& codePage, std::int64_t textStart);

// The listing file with CR LF lines (unless --raw), from UTF-8 into the code
// page when there is one, its long lines named or wrapped, its areas from
// --areas or --area-marker.
[[nodiscard]] ListText listingText(const Options& o, const CodePage* codePage,
                                   std::int64_t textStart);

}  // namespace mklist
