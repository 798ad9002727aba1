// The .INF record, its overview text and the store of them (see
// overview_store.h; the loading is in load_overview.cpp).
#include "lister/overview_store.h"

#include <algorithm>

namespace lister {

OverviewEntry parseOverviewRecord(const std::array<std::uint8_t, kOverviewRecordSize>& r) {
  OverviewEntry e;
  // Bytes FF FF give -1: the two are joined low byte first, then read as signed.
  e.areaNumber = static_cast<std::int16_t>(static_cast<std::uint16_t>(r[0] | (r[1] << 8)));
  // A length byte above kAreaNameMax is cut to it.
  const std::size_t length = std::min<std::size_t>(r[2], kAreaNameMax);
  e.areaName.assign(reinterpret_cast<const char*>(r.data() + 3), length);
  const std::uint32_t offset =
      static_cast<std::uint32_t>(r[43]) | (static_cast<std::uint32_t>(r[44]) << 8) |
      (static_cast<std::uint32_t>(r[45]) << 16) | (static_cast<std::uint32_t>(r[46]) << 24);
  e.listOffset = static_cast<std::int32_t>(offset);
  return e;
}

std::string overviewText(const OverviewEntry& e) {
  std::string number = std::to_string(e.areaNumber);
  // Keeps the first three characters, so 1234 shows as 123; without the cut, the unsigned 3 -
  // size() below would wrap around.
  if (number.size() > 3) number.resize(3);
  std::string text(3 - number.size(), ' ');
  text += number;
  text += ' ';
  text += e.areaName;
  // Number and space take four characters, so a name longer than kAreaNameMax - 4 loses its end.
  if (text.size() > kAreaNameMax) text.resize(kAreaNameMax);
  return text;
}

void OverviewStore::release() {
  entries_.clear();
  // clear() alone keeps the capacity.
  entries_.shrink_to_fit();
  texts_.clear();
  texts_.shrink_to_fit();
}

}  // namespace lister
