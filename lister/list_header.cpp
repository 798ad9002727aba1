// The list start from the DOS header, and the list header read from the list
// file (see list_header.h).
#include "lister/list_header.h"

#include <algorithm>

#include "lister/list_file.h"
#include "lister/run_time_error.h"

namespace lister {

namespace {

constexpr const char* kHeaderCut = "the list ends inside its header";
constexpr const char* kDosHeaderCut = "the file ends inside its DOS header";
constexpr const char* kStartPastEnd = "its DOS header puts the list past the end of the file";

// Reads one length-prefixed header string: all n bytes are consumed, the first
// `keep` of them kept. `pastEnd` says what a read past the end means.
std::string readHeaderString(ListFile& list, std::size_t keep, const std::string& path,
                             const char* pastEnd) {
  std::uint8_t length = 0;
  ioCheck(list.read(&length, 1), dos::CheckSite::listHeaderLength, path, pastEnd);
  std::array<char, 255> bytes{};
  ioCheck(list.read(bytes.data(), length), dos::CheckSite::listHeaderText, path, kHeaderCut);
  return std::string(bytes.data(), std::min<std::size_t>(length, keep));
}

}  // namespace

std::int64_t listStartFromDosHeader(const std::array<std::uint8_t, kDosHeaderSize>& h) {
  const std::int64_t lastPage = h[2] | (h[3] << 8);
  const std::int64_t pages = h[4] | (h[5] << 8);
  const std::int64_t start = lastPage == 0 ? pages * 512 : (pages - 1) * 512 + lastPage;
  return start < 0 ? 0 : start;
}

ListHeader readListHeader(ListFile& list, const std::string& path) {
  list.seek(0);
  std::array<std::uint8_t, kDosHeaderSize> dosHeader{};
  ioCheck(list.read(dosHeader.data(), dosHeader.size()), dos::CheckSite::listDosHeader, path,
          kDosHeaderCut);
  const std::int64_t start = listStartFromDosHeader(dosHeader);
  list.seek(start);

  ListHeader header;
  // A list start at or past the end: the first read already fails, and the
  // DOS header is to blame, not the list.
  header.bbsName =
      readHeaderString(list, 49, path, start >= list.size() ? kStartPastEnd : kHeaderCut);
  header.sysopName = readHeaderString(list, 49, path, kHeaderCut);
  header.phoneNumber = readHeaderString(list, 49, path, kHeaderCut);
  for (std::string& line : header.infoLines) line = readHeaderString(list, 65, path, kHeaderCut);
  ioCheck(list.read(&header.listKind, 1), dos::CheckSite::listKind, path, kHeaderCut);
  return header;
}

}  // namespace lister
