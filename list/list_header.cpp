// The list header read from the list file (see list_header.h).
#include "list/list_header.h"

#include <array>

#include "list/list_file.h"

namespace list {

namespace {

constexpr const char* kHeaderCut = "the list ends inside its header";
constexpr const char* kDosHeaderCut = "the file ends inside its DOS header";
constexpr const char* kStartPastEnd = "its DOS header puts the list past the end of the file";

dos::CheckSite siteOf(DecodedListHeader::Cut cut) {
  switch (cut) {
    case DecodedListHeader::Cut::inLength:
      return dos::CheckSite::listHeaderLength;
    case DecodedListHeader::Cut::inText:
      return dos::CheckSite::listHeaderText;
    case DecodedListHeader::Cut::none:
    case DecodedListHeader::Cut::inKind:
      break;
  }
  return dos::CheckSite::listKind;
}

}  // namespace

dos::SiteFailure readListHeader(ListFile& list, const std::string& path, ListHeader& header) {
  list.seek(0);
  DosHeader dosHeader{};
  if (const dos::DosError e = list.read(dosHeader.data(), dosHeader.size());
      e != dos::DosError::ok) {
    return dos::failureAt(e, dos::CheckSite::listDosHeader, path, kDosHeaderCut);
  }
  const std::int64_t start = listStartFromDosHeader(dosHeader);

  // The header's bytes as far as the file has them (read past the buffer,
  // which keeps its size).
  std::array<std::uint8_t, kListHeaderMax> bytes{};
  std::size_t count = 0;
  list.seek(start);
  if (const dos::DosError e = list.readSome(bytes.data(), bytes.size(), count);
      e != dos::DosError::ok) {
    return dos::failureAt(e, dos::CheckSite::listHeaderLength, path, kHeaderCut);
  }
  const DecodedListHeader decoded = decodeListHeader(bytes.data(), count);
  if (decoded.cut != DecodedListHeader::Cut::none) {
    // A list start at or past the end: the first byte is already missing, and
    // the DOS header is to blame, not the list.
    return dos::failureAt(dos::DosError::readPastEnd, siteOf(decoded.cut), path,
                          start >= list.size() ? kStartPastEnd : kHeaderCut);
  }
  header = decoded.header;
  list.seek(start + static_cast<std::int64_t>(decoded.size));
  return {};
}

dos::SiteFailure readListStart(ListFile& list, ListKind kind, const std::string& path,
                               ListHeader& header) {
  if (kind == ListKind::listExecutable) return readListHeader(list, path, header);
  header = ListHeader{};
  list.seek(0);
  return {};
}

}  // namespace list
