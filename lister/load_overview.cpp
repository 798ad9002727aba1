// Loading the area overview from the .INF file beside the list: every whole
// 49-byte record with its overview text; a trailing piece is ignored.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "dos/dos_file.h"
#include "lister/lister.h"

namespace lister {

void Lister::LoadOverview() {
  infName = programName + ".INF";
  overview.clear();
  overviewTexts.clear();
  // An archive's own area file was copied out of it.
  const std::string& infFile = source.infReadPath.empty() ? infName : source.infReadPath;
  overviewPresent = dos::fileExists(infFile);
  if (!overviewPresent) return;

  dos::DosFile file;
  ioCheck(file.open(infFile, dos::Access::readOnly), "0008:0012", infName);
  std::int64_t size = 0;
  ioCheck(file.size(size), "0008:0015", infName);
  std::int64_t records = size / static_cast<std::int64_t>(kOverviewRecordSize);

  // Read in blocks of whole records rather than one system read per record.
  constexpr std::size_t kBlockRecords = 1024;
  std::vector<std::uint8_t> block(kBlockRecords * kOverviewRecordSize);
  std::array<std::uint8_t, kOverviewRecordSize> record{};
  while (records > 0) {
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(records, static_cast<std::int64_t>(kBlockRecords)));
    ioCheck(file.readExact(block.data(), count * kOverviewRecordSize), "0008:0021", infName,
            "the file got shorter while it was read");
    for (std::size_t i = 0; i < count; ++i) {
      std::memcpy(record.data(), block.data() + i * kOverviewRecordSize, kOverviewRecordSize);
      overview.push_back(parseOverviewRecord(record));
      overviewTexts.push_back(overviewText(overview.back()));
    }
    records -= static_cast<std::int64_t>(count);
  }
  ioCheck(file.close(), "0008:0027", infName);
}

}  // namespace lister
