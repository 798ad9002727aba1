// Byte-exact list executables and .INF records for the end-to-end stories,
// written through the list's formats.
#include "tests/e2e/list_image.h"

#include <cstdio>

#include "list/list_format.h"

namespace e2e {

namespace {

// bytes() and firstLineOffset() both encode the header through this one function, so a computed
// offset cannot drift from the bytes written.
std::string headerBytes(const ListImage& image) {
  return list::encodeListHeader(
      {image.bbsName, image.sysopName, image.phoneNumber, image.infoLines, image.listKind});
}

}  // namespace

std::string ListImage::bytes() const {
  return list::listImage(imageSize) + headerBytes(*this) + text;
}

std::uint32_t ListImage::firstLineOffset() const {
  return imageSize + static_cast<std::uint32_t>(headerBytes(*this).size());
}

std::uint32_t ListImage::offsetOfLine(int line) const {
  std::size_t at = 0;
  for (int k = 1; k < line; ++k) {
    const std::size_t end = text.find("\r\n", at);
    at = end == std::string::npos ? text.size() : end + 2;
  }
  return firstLineOffset() + static_cast<std::uint32_t>(at);
}

// Records follow each other with no separator or count, so an empty vector gives an empty file.
std::string infBytes(const std::vector<AreaRecord>& records) {
  std::string out;
  for (const AreaRecord& r : records) {
    const list::OverviewRecord record =
        list::encodeOverviewRecord({r.areaNumber, r.areaName, r.listOffset});
    out.append(record.begin(), record.end());
  }
  return out;
}

std::string numberedLine(int line) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "FILE%04d.ZIP  %6d  12-24-94  Description of line %d", line,
                line * 1024, line);
  return buf;
}

std::string numberedLines(int count) {
  std::string out;
  for (int line = 1; line <= count; ++line) out += numberedLine(line) + "\r\n";
  return out;
}

}  // namespace e2e
