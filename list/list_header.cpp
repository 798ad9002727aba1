// The list start from the DOS header, and the list header read from the list
// file (see list_header.h).
#include "list/list_header.h"

#include <algorithm>
#include <tuple>

#include "list/list_file.h"

namespace list {

namespace {

constexpr const char* kHeaderCut = "the list ends inside its header";
constexpr const char* kDosHeaderCut = "the file ends inside its DOS header";
constexpr const char* kStartPastEnd = "its DOS header puts the list past the end of the file";

// Reads one length-prefixed header string into `out`: all n bytes are
// consumed, the first `keep` of them kept. `pastEnd` says what a read past the
// end means.
dos::SiteFailure readHeaderString(ListFile& list, std::size_t keep, const std::string& path,
                                  const char* pastEnd, std::string& out) {
  std::uint8_t length = 0;
  if (const dos::DosError e = list.read(&length, 1); e != dos::DosError::ok) {
    return dos::failureAt(e, dos::CheckSite::listHeaderLength, path, pastEnd);
  }
  std::array<char, 255> bytes{};
  if (const dos::DosError e = list.read(bytes.data(), length); e != dos::DosError::ok) {
    return dos::failureAt(e, dos::CheckSite::listHeaderText, path, kHeaderCut);
  }
  out.assign(bytes.data(), std::min<std::size_t>(length, keep));
  return {};
}

}  // namespace

std::int64_t listStartFromDosHeader(const std::array<std::uint8_t, kDosHeaderSize>& h) {
  const std::int64_t lastPage = h[2] | (h[3] << 8);
  const std::int64_t pages = h[4] | (h[5] << 8);
  const std::int64_t start = lastPage == 0 ? pages * 512 : (pages - 1) * 512 + lastPage;
  return start < 0 ? 0 : start;
}

dos::SiteFailure readListHeader(ListFile& list, const std::string& path, ListHeader& header) {
  list.seek(0);
  std::array<std::uint8_t, kDosHeaderSize> dosHeader{};
  if (const dos::DosError e = list.read(dosHeader.data(), dosHeader.size());
      e != dos::DosError::ok) {
    return dos::failureAt(e, dos::CheckSite::listDosHeader, path, kDosHeaderCut);
  }
  const std::int64_t start = listStartFromDosHeader(dosHeader);
  list.seek(start);

  header = ListHeader{};
  // A list start at or past the end: the first read already fails, and the
  // DOS header is to blame, not the list.
  const char* const firstPastEnd = start >= list.size() ? kStartPastEnd : kHeaderCut;
  for (auto [field, keep, pastEnd] : {std::tuple{&header.bbsName, 49, firstPastEnd},
                                      std::tuple{&header.sysopName, 49, kHeaderCut},
                                      std::tuple{&header.phoneNumber, 49, kHeaderCut},
                                      std::tuple{&header.infoLines[0], 65, kHeaderCut},
                                      std::tuple{&header.infoLines[1], 65, kHeaderCut},
                                      std::tuple{&header.infoLines[2], 65, kHeaderCut}}) {
    dos::SiteFailure f =
        readHeaderString(list, static_cast<std::size_t>(keep), path, pastEnd, *field);
    if (!f.ok()) return f;
  }
  return dos::failureAt(list.read(&header.listKind, 1), dos::CheckSite::listKind, path, kHeaderCut);
}

}  // namespace list
