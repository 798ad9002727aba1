// The areas the overview offers; see offered_areas.h.
#include "list/offered_areas.h"

namespace list {

namespace {

// Filters overview records down to those whose offset falls in the half-open range of the list's
// text, keeping the record index beside each text.
bool areaInList(const OverviewEntry& entry, std::int64_t textStart, std::int64_t textEnd) {
  return entry.listOffset >= textStart && entry.listOffset < textEnd;
}

}  // namespace

OfferedAreas offeredAreas(const std::vector<OverviewEntry>& overview,
                          const std::vector<std::string>& texts, std::int64_t textStart,
                          std::int64_t textEnd) {
  OfferedAreas offered;
  // Stops at the shorter vector, so an entry without a text is not indexed.
  for (std::size_t i = 0; i < overview.size() && i < texts.size(); ++i) {
    if (!areaInList(overview[i], textStart, textEnd)) continue;
    offered.records.push_back(i);
    offered.texts.push_back(texts[i]);
  }
  return offered;
}

}  // namespace list
