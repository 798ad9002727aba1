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
  ioCheck(page_.open(), "0001:0010", exePath_);
  ListFile& list = page_.list();
  std::array<std::uint8_t, kDosHeaderSize> dosHeader{};
  ioCheck(list.read(dosHeader.data(), dosHeader.size()), "0001:0014", exePath_, kDosHeaderCut);
  const std::int64_t start = listStartFromDosHeader(dosHeader);
  list.seek(start);

  header_ = ListHeader{};
  header_.bbsName =
      readHeaderString(list, 49, exePath_, start >= list.size() ? kStartPastEnd : kHeaderCut);
  header_.sysopName = readHeaderString(list, 49, exePath_, kHeaderCut);
  header_.phoneNumber = readHeaderString(list, 49, exePath_, kHeaderCut);
  for (std::string& line : header_.infoLines)
    line = readHeaderString(list, 65, exePath_, kHeaderCut);
  ioCheck(list.read(&header_.listKind, 1), "0001:0045", exePath_, kHeaderCut);
  page_.setFirstLineOffset(list.position());
}

std::int64_t Page::readListLine(std::int64_t p, std::string& row) {
  list_.seek(p);
  ioCheck(list_.readLine(row), "0002:0012", path_, kListFileShrunk);
  return list_.position();
}

void Page::readNextLine(int b) {
  ioCheck(list_.readLine(bufferAt(b)), "0002:0020", path_, kListFileShrunk);
  ++N_;
  offsets_.set(N_, list_.position());
}

}  // namespace lister
