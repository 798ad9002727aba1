// Byte-exact list executables and .INF records for the end-to-end stories.
#include "tests/e2e/list_image.h"

#include <cstdio>

namespace e2e {

namespace {

void putLe16(std::string& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void appendLe16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void appendLe32(std::string& out, std::uint32_t value) {
  appendLe16(out, value & 0xFFFF);
  appendLe16(out, value >> 16);
}

std::string headerBytes(const ListImage& image) {
  std::string out;
  for (const std::string* field : {&image.bbsName, &image.sysopName, &image.phoneNumber,
                                   &image.infoLines[0], &image.infoLines[1], &image.infoLines[2]}) {
    const std::string s = field->substr(0, 255);
    out += static_cast<char>(s.size());
    out += s;
  }
  out += static_cast<char>(image.listKind);
  return out;
}

}  // namespace

std::string ListImage::bytes() const {
  std::string out(imageSize < 28 ? 28 : imageSize, '\0');
  out[0] = 'M';
  out[1] = 'Z';
  putLe16(out, 2, imageSize % 512);
  putLe16(out, 4, (imageSize + 511) / 512);
  putLe16(out, 8, 2);  // header paragraphs: the image proper follows at offset 32
  const std::string note = "This list needs its viewer.";
  if (out.size() >= 32 + note.size()) out.replace(32, note.size(), note);
  out.resize(imageSize);
  out += headerBytes(*this);
  out += text;
  return out;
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

std::string infBytes(const std::vector<AreaRecord>& records) {
  std::string out;
  for (const AreaRecord& r : records) {
    appendLe16(out, static_cast<std::uint16_t>(r.areaNumber));
    std::string name = r.areaName.substr(0, 40);
    out += static_cast<char>(name.size());
    name.resize(40, '\0');
    out += name;
    appendLe32(out, static_cast<std::uint32_t>(r.listOffset));
    appendLe16(out, 0);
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
