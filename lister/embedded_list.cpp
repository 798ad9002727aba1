// The list embedded in the executable: locating it by the DOS header, reading
// its header, and reading its text line by line into rows.
#include <algorithm>
#include <array>

#include "lister/lister.h"

namespace lister {

namespace {

// Reads one length-prefixed header string: all n bytes are consumed, the first
// `keep` of them kept.
std::string readHeaderString(ListFile& list, std::size_t keep) {
  std::uint8_t length = 0;
  ioCheck(list.read(&length, 1), "0001:0031");
  std::array<char, 255> bytes{};
  ioCheck(list.read(bytes.data(), length), "0001:0038");
  return std::string(bytes.data(), std::min<std::size_t>(length, keep));
}

}  // namespace

void Lister::OpenEmbeddedList() {
  ioCheck(list.open(exePath), "0001:0010");
  std::array<std::uint8_t, kDosHeaderSize> dosHeader{};
  ioCheck(list.read(dosHeader.data(), dosHeader.size()), "0001:0014");
  list.seek(listStartFromDosHeader(dosHeader));

  header = ListHeader{};
  header.bbsName = readHeaderString(list, 49);
  header.sysopName = readHeaderString(list, 49);
  header.phoneNumber = readHeaderString(list, 49);
  for (std::string& line : header.infoLines) line = readHeaderString(list, 65);
  ioCheck(list.read(&header.listKind, 1), "0001:0045");
  firstLineOffset = list.position();
}

std::int64_t Lister::readListLine(std::int64_t p, std::string& row) {
  list.seek(p);
  ioCheck(list.readLine(row), "0002:0012");
  return list.position();
}

void Lister::readNextLine(int b) {
  ioCheck(list.readLine(buffer(b)), "0002:0020");
  ++N;
  offsets.set(N, list.position());
}

}  // namespace lister
