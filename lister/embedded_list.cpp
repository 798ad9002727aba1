// The list embedded in the executable: locating it by the DOS header, reading
// its header, and reading its text line by line into rows.
#include <algorithm>
#include <array>

#include "lister/lister.h"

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
  ioCheck(list.read(&length, 1), "0001:0031", path, pastEnd);
  std::array<char, 255> bytes{};
  ioCheck(list.read(bytes.data(), length), "0001:0038", path, kHeaderCut);
  return std::string(bytes.data(), std::min<std::size_t>(length, keep));
}

}  // namespace

void Lister::OpenEmbeddedList() {
  ioCheck(list.open(source.pathToRead(exePath), listBufferSize), "0001:0010", exePath);
  if (source.plainText()) {
    // All of a plain-text list is its text; it has no header.
    header = ListHeader{};
    firstLineOffset = 0;
    return;
  }
  std::array<std::uint8_t, kDosHeaderSize> dosHeader{};
  ioCheck(list.read(dosHeader.data(), dosHeader.size()), "0001:0014", exePath, kDosHeaderCut);
  const std::int64_t start = listStartFromDosHeader(dosHeader);
  list.seek(start);

  header = ListHeader{};
  header.bbsName =
      readHeaderString(list, 49, exePath, start >= list.size() ? kStartPastEnd : kHeaderCut);
  header.sysopName = readHeaderString(list, 49, exePath, kHeaderCut);
  header.phoneNumber = readHeaderString(list, 49, exePath, kHeaderCut);
  for (std::string& line : header.infoLines) line = readHeaderString(list, 65, exePath, kHeaderCut);
  ioCheck(list.read(&header.listKind, 1), "0001:0045", exePath, kHeaderCut);
  firstLineOffset = list.position();
}

std::int64_t Lister::readListLine(std::int64_t p, std::string& row) {
  list.seek(p);
  ioCheck(list.readLine(row), "0002:0012", exePath, kListFileShrunk);
  return list.position();
}

void Lister::readNextLine(int b) {
  ioCheck(list.readLine(buffer(b)), "0002:0020", exePath, kListFileShrunk);
  ++N;
  offsets.set(N, list.position());
}

}  // namespace lister
