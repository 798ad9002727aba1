// The area overview as loaded from the companion .INF file: whether the file
// is there and under which name it was looked for, one 49-byte record per file
// area (number, name, offset of the area's first list line; list_format.h),
// the text the overview pick list shows for it, and the areas it offers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dos/site_failure.h"
#include "list/list_format.h"

namespace list {

// The overview text of an entry: the area number right-aligned in 3 columns
// (of a longer number its first 3 characters), one blank, the name; cut to 40.
[[nodiscard]] std::string overviewText(const OverviewEntry& e);

class OverviewStore {
 public:
  // Loads the .INF file `infName`, looked for in `places`, from `path`: when
  // there is one (not empty), the overview is present and every whole record
  // is loaded with its overview text (a trailing piece is ignored). A failure
  // when it cannot be opened, is no regular file (5) or reading it fails,
  // naming `shown`.
  [[nodiscard]] dos::SiteFailure load(std::string infName, std::vector<std::string> places,
                                      const std::string& path, const std::string& shown);
  // The records and texts given back at the lister's end.
  void release();

  // Whether the .INF file was found.
  [[nodiscard]] bool present() const { return present_; }
  // The .INF name looked for, and the directories it was looked for in ("" the
  // current one), for the notice of a missing file.
  [[nodiscard]] const std::string& infName() const { return infName_; }
  [[nodiscard]] const std::vector<std::string>& places() const { return places_; }
  // Every record of the file, in file order, and one overview text for each.
  [[nodiscard]] const std::vector<OverviewEntry>& entries() const { return entries_; }
  [[nodiscard]] const std::vector<std::string>& texts() const { return texts_; }

 private:
  bool present_ = false;
  std::string infName_;
  std::vector<std::string> places_;
  std::vector<OverviewEntry> entries_;
  std::vector<std::string> texts_;
};

// The areas the overview offers: those whose first line lies in the list's
// text. A record that points before the text (into the program image or the
// list header) or at or past the end of the file names no line; a jump there
// would leave a page without a line to stand on.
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
