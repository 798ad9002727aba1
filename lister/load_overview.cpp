// Loading the area overview from the .INF file (in the current directory, else
// beside the list): every whole 49-byte record with its overview text; a
// trailing piece is ignored.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "config/config_lookup.h"
#include "dos/dos_file.h"
#include "lister/overview_store.h"
#include "lister/run_time_error.h"

namespace lister {

void OverviewStore::load(const std::string& programName, const std::string& listPath,
                         const std::string& readPath) {
  infName_ = programName + ".INF";
  entries_.clear();
  texts_.clear();
  // The file read, and the name the run-time errors give it.
  std::string path = readPath;
  std::string shown = infName_;
  if (readPath.empty()) {
    places_ = config::companionPlaces(listPath);
    // A file that is there but cannot be read is no missing one: that is the
    // open's run-time error, not the notice, and no other place is looked in.
    const dos::DosError lookup = config::findInPlaces(infName_, places_, path);
    ioCheck(lookup, dos::CheckSite::overviewOpen, path);
    shown = path;
  } else {
    places_.clear();
  }
  present_ = !path.empty();
  if (!present_) return;

  dos::DosFile file;
  ioCheck(file.open(path, dos::Access::readOnly), dos::CheckSite::overviewOpen, shown);
  std::int64_t size = 0;
  ioCheck(file.size(size), dos::CheckSite::overviewSize, shown);
  std::int64_t records = size / static_cast<std::int64_t>(kOverviewRecordSize);

  // Read in blocks of whole records rather than one system read per record.
  constexpr std::size_t kBlockRecords = 1024;
  std::vector<std::uint8_t> block(kBlockRecords * kOverviewRecordSize);
  std::array<std::uint8_t, kOverviewRecordSize> record{};
  while (records > 0) {
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(records, static_cast<std::int64_t>(kBlockRecords)));
    ioCheck(file.readExact(block.data(), count * kOverviewRecordSize), dos::CheckSite::overviewRead,
            shown, "the file got shorter while it was read");
    for (std::size_t i = 0; i < count; ++i) {
      std::memcpy(record.data(), block.data() + i * kOverviewRecordSize, kOverviewRecordSize);
      entries_.push_back(parseOverviewRecord(record));
      texts_.push_back(overviewText(entries_.back()));
    }
    records -= static_cast<std::int64_t>(count);
  }
  ioCheck(file.close(), dos::CheckSite::overviewClose, shown);
}

}  // namespace lister
