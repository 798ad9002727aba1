// The overview texts, the store of the .INF records and its loading from the
// area file, and the areas offered (see overview_store.h).
#include "list/overview_store.h"

#include <algorithm>
#include <cstring>

#include "dos/dos_file.h"

namespace list {

// Loads the area records into memory, builds a display text for each, and picks out those that
// point into the list. load fills entries_ and texts_ in step, so one index serves both;
// offeredAreas relies on that pairing when it takes the two vectors back. A repeated load starts
// from empty vectors, and release gives up their storage but leaves the file name, places and
// presence flag as they were.
std::string overviewText(const OverviewEntry& e) {
  std::string number = std::to_string(e.areaNumber);
  // Cutting first keeps the padding length below from wrapping around: 1234 becomes "123" and gets
  // no blanks.
  if (number.size() > 3) number.resize(3);
  std::string text(3 - number.size(), ' ');
  text += number;
  text += ' ';
  text += e.areaName;
  // The limit covers the number and its blank too, so a name loses its end four characters
  // earlier.
  if (text.size() > kAreaNameMax) text.resize(kAreaNameMax);
  return text;
}

dos::SiteFailure OverviewStore::load(std::string infName, std::vector<std::string> places,
                                     const std::string& path, const std::string& shown) {
  // Stored before the early return, since the notice of a missing file needs both.
  infName_ = std::move(infName);
  places_ = std::move(places);
  entries_.clear();
  texts_.clear();
  present_ = !path.empty();
  if (!present_) return {};

  dos::DosFile file;
  if (const dos::DosError e = file.open(path, dos::Access::readOnly); e != dos::DosError::ok) {
    return dos::failureAt(e, dos::CheckSite::overviewOpen, shown);
  }
  // A device or a FIFO has no records to count and may never end.
  if (!file.isRegularFile())
    return {dos::DosError::accessDenied, dos::CheckSite::overviewOpen, shown,
            "is not a regular file"};
  std::int64_t size = 0;
  if (const dos::DosError e = file.size(size); e != dos::DosError::ok) {
    return dos::failureAt(e, dos::CheckSite::overviewSize, shown);
  }
  // Integer division drops a trailing piece: 100 bytes make two records of 49, and the last 2
  // bytes are ignored.
  std::int64_t records = size / static_cast<std::int64_t>(kOverviewRecordSize);

  // Read in blocks of whole records rather than one system read per record.
  constexpr std::size_t kBlockRecords = 1024;
  std::vector<std::uint8_t> block(kBlockRecords * kOverviewRecordSize);
  OverviewRecord record{};
  while (records > 0) {
    // The last block may be smaller: 2500 records are read as 1024, 1024 and 452.
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(records, static_cast<std::int64_t>(kBlockRecords)));
    if (const dos::DosError e = file.readExact(block.data(), count * kOverviewRecordSize);
        e != dos::DosError::ok) {
      return dos::failureAt(e, dos::CheckSite::overviewRead, shown,
                            "the file got shorter while it was read");
    }
    for (std::size_t i = 0; i < count; ++i) {
      std::memcpy(record.data(), block.data() + i * kOverviewRecordSize, kOverviewRecordSize);
      entries_.push_back(parseOverviewRecord(record));
      texts_.push_back(overviewText(entries_.back()));
    }
    records -= static_cast<std::int64_t>(count);
  }
  return dos::failureAt(file.close(), dos::CheckSite::overviewClose, shown);
}

void OverviewStore::release() {
  entries_.clear();
  // clear keeps the capacity, so the storage has to be asked back separately.
  entries_.shrink_to_fit();
  texts_.clear();
  texts_.shrink_to_fit();
}

namespace {

bool areaInList(const OverviewEntry& entry, std::int64_t textStart, std::int64_t textEnd) {
  return entry.listOffset >= textStart && entry.listOffset < textEnd;
}

}  // namespace

OfferedAreas offeredAreas(const std::vector<OverviewEntry>& overview,
                          const std::vector<std::string>& texts, std::int64_t textStart,
                          std::int64_t textEnd) {
  OfferedAreas offered;
  for (std::size_t i = 0; i < overview.size() && i < texts.size(); ++i) {
    // With a text from 100 to 300, offsets 50, 100 and 300 leave just the second, stored as index
    // 1.
    if (!areaInList(overview[i], textStart, textEnd)) continue;
    offered.records.push_back(i);
    offered.texts.push_back(texts[i]);
  }
  return offered;
}

}  // namespace list
