// Writing the list executable's parts and the area file (see list_writer.h).
#include "tools/mklist/list_writer.h"

#include <filesystem>
#include <system_error>

#include "list/list_format.h"
#include "tools/mklist/failure.h"
#include "tools/mklist/text_file.h"

namespace mklist {
namespace {

// Turns checked options and areas into the byte strings of the image, the list header and the area
// records, and works out the area file's path; the layouts themselves come from the list::
// encoders. Nothing is written to disk here. Offsets are narrowed to 32 bits without a check, so
// they must already be at most kMaxOffset.
std::string infRecord(const Area& a) {
  const list::OverviewRecord record =
      list::encodeOverviewRecord({a.number, a.name, static_cast<std::int32_t>(a.offset)});
  return std::string(record.begin(), record.end());
}

// Cuts at the last dot, then to 8 characters: LISTING2024.EXE gives LISTING2.INF. A dot in first
// place is no extension and stays.
std::string defaultInfPath(const std::string& out) {
  const std::string dir = directoryOf(out);
  std::string name = out.substr(dir.size());
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.size() > 8) name.resize(8);
  if (name.empty()) usageError("the output name '" + out + "' has no name part for the .INF");
  return dir + name + ".INF";
}

}  // namespace

std::string buildImage(const Options& o) {
  const std::size_t minimal = list::minimalImageSize();
  std::size_t size = minimal;
  // A page is 512 bytes, so 3 pages give 1536. applyValue resets the other size option to -1, so
  // the one given last decides.
  if (o.imagePages > 0) size = static_cast<std::size_t>(o.imagePages) * 512;
  if (o.imageBytes > 0) size = static_cast<std::size_t>(o.imageBytes);
  if (size < minimal) {
    usageError("the DOS image needs at least " + std::to_string(minimal) + " bytes (" +
               std::to_string((minimal + 511) / 512) + " page)");
  }
  return list::listImage(size);
}

std::string buildListHeader(const Options& o) {
  return list::encodeListHeader({o.header[0],
                                 o.header[1],
                                 o.header[2],
                                 {o.header[3], o.header[4], o.header[5]},
                                 static_cast<std::uint8_t>(o.kind)});
}

std::string infPath(const Options& o) {
  const std::string path = o.inf.empty() ? defaultInfPath(o.out) : o.inf;
  // Compares normalized absolute paths, so ./A.INF and A.INF count as the same file, even before
  // either exists.
  const auto same = [](const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::absolute(a, ec).lexically_normal() ==
           std::filesystem::absolute(b, ec).lexically_normal();
  };
  if (same(path, o.out)) usageError("the area file would overwrite the list executable " + o.out);
  return path;
}

std::string infRecords(const std::vector<Area>& areas) {
  std::string data;
  data.reserve(areas.size() * list::kOverviewRecordSize);
  for (const Area& a : areas) data += infRecord(a);
  return data;
}

}  // namespace mklist
