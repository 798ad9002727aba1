// The list's file formats (see list_format.h).
#include "list/list_format.h"

#include <algorithm>

namespace list {

namespace {

std::uint16_t get16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

void put16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v & 0xFF);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

std::uint32_t get32(const std::uint8_t* at) {
  return get16(at) | (static_cast<std::uint32_t>(get16(at + 2)) << 16);
}

void put32(std::uint8_t* at, std::uint32_t v) {
  put16(at, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(at + 2, static_cast<std::uint16_t>(v >> 16));
}

// The header the generator writes is two paragraphs: the 28 bytes read and
// the empty relocation table's room.
constexpr std::size_t kImageHeaderBytes = 32;

// The program after the header, in real mode: it prints the message that
// follows it through DOS and exits with code 1.
constexpr std::uint8_t kStubCode[] = {
    0x0E,              // push cs
    0x1F,              // pop ds
    0xBA, 0x0E, 0x00,  // mov dx, 000Eh (the message right after this code)
    0xB4, 0x09,        // mov ah, 09h (print a $-terminated text)
    0xCD, 0x21,        // int 21h
    0xB8, 0x01, 0x4C,  // mov ax, 4C01h (exit with code 1)
    0xCD, 0x21,        // int 21h
};
constexpr char kStubMessage[] = "This list needs the Quobrix viewer.\r\n$";

// Header strings: the characters kept of the first three and of the last three.
constexpr std::size_t kKeepShort = 49;
constexpr std::size_t kKeepLong = 65;

}  // namespace

std::int64_t listStartOf(ImageSize size) {
  const std::int64_t pages = size.pages;
  const std::int64_t last = size.lastPageBytes;
  const std::int64_t start = last == 0 ? pages * 512 : (pages - 1) * 512 + last;
  return start < 0 ? 0 : start;
}

ImageSize imageSizeFor(std::int64_t start) {
  return {static_cast<std::uint16_t>((start + 511) / 512), static_cast<std::uint16_t>(start % 512)};
}

ImageSize imageSizeIn(const DosHeader& h) { return {get16(&h[4]), get16(&h[2])}; }

std::int64_t listStartFromDosHeader(const DosHeader& h) { return listStartOf(imageSizeIn(h)); }

DosHeader dosHeaderFor(ImageSize size) {
  DosHeader h{};
  h[0] = 'M';
  h[1] = 'Z';
  put16(&h[2], size.lastPageBytes);
  put16(&h[4], size.pages);
  put16(&h[6], 0);                       // relocations
  put16(&h[8], kImageHeaderBytes / 16);  // header paragraphs
  put16(&h[10], 0x20);                   // extra paragraphs needed: room for the stack
  put16(&h[12], 0xFFFF);                 // extra paragraphs wanted
  put16(&h[14], 0);                      // SS, relative to the image
  put16(&h[16], 0x0160);                 // SP: above code and message, within the extra room
  put16(&h[18], 0);                      // checksum
  put16(&h[20], 0);                      // IP
  put16(&h[22], 0);                      // CS, relative to the image
  put16(&h[24], 0x1C);                   // relocation table offset (empty)
  put16(&h[26], 0);                      // overlay number
  return h;
}

std::size_t minimalImageSize() {
  return kImageHeaderBytes + sizeof kStubCode + sizeof kStubMessage - 1;
}

std::string listImage(std::size_t bytes) {
  const DosHeader header = dosHeaderFor(imageSizeFor(static_cast<std::int64_t>(bytes)));
  std::string image(header.begin(), header.end());
  image.resize(kImageHeaderBytes, '\0');
  image.append(std::begin(kStubCode), std::end(kStubCode));
  image.append(kStubMessage, sizeof kStubMessage - 1);
  image.resize(bytes, '\0');
  return image;
}

std::string encodeListHeader(const ListHeader& header) {
  std::string out;
  for (const std::string* field :
       {&header.bbsName, &header.sysopName, &header.phoneNumber, &header.infoLines[0],
        &header.infoLines[1], &header.infoLines[2]}) {
    const std::size_t n = std::min<std::size_t>(field->size(), 255);
    out.push_back(static_cast<char>(n));
    out.append(*field, 0, n);
  }
  out.push_back(static_cast<char>(header.listKind));
  return out;
}

DecodedListHeader decodeListHeader(const std::uint8_t* bytes, std::size_t count) {
  DecodedListHeader d;
  std::size_t at = 0;
  // Reads one length-prefixed header string: all n bytes are consumed, the
  // first `keep` of them kept.
  const auto readHeaderString = [&](std::string& out, std::size_t keep) {
    if (at >= count) {
      d.cut = DecodedListHeader::Cut::inLength;
      return false;
    }
    const std::size_t length = bytes[at++];
    if (count - at < length) {
      d.cut = DecodedListHeader::Cut::inText;
      return false;
    }
    out.assign(reinterpret_cast<const char*>(bytes + at), std::min(length, keep));
    at += length;
    return true;
  };
  ListHeader& h = d.header;
  const bool strings =
      readHeaderString(h.bbsName, kKeepShort) && readHeaderString(h.sysopName, kKeepShort) &&
      readHeaderString(h.phoneNumber, kKeepShort) && readHeaderString(h.infoLines[0], kKeepLong) &&
      readHeaderString(h.infoLines[1], kKeepLong) && readHeaderString(h.infoLines[2], kKeepLong);
  if (strings) {
    if (at < count) {
      h.listKind = bytes[at++];
    } else {
      d.cut = DecodedListHeader::Cut::inKind;
    }
  }
  d.size = at;
  return d;
}

OverviewEntry parseOverviewRecord(const OverviewRecord& r) {
  OverviewEntry e;
  e.areaNumber = static_cast<std::int16_t>(get16(&r[0]));
  const std::size_t length = std::min<std::size_t>(r[2], kAreaNameMax);
  e.areaName.assign(reinterpret_cast<const char*>(&r[3]), length);
  e.listOffset = static_cast<std::int32_t>(get32(&r[43]));
  return e;
}

OverviewRecord encodeOverviewRecord(const OverviewEntry& e) {
  OverviewRecord r{};
  put16(&r[0], static_cast<std::uint16_t>(e.areaNumber));
  const std::size_t length = std::min(e.areaName.size(), kAreaNameMax);
  r[2] = static_cast<std::uint8_t>(length);
  std::copy_n(e.areaName.begin(), length, r.begin() + 3);
  put32(&r[43], static_cast<std::uint32_t>(e.listOffset));
  return r;
}

}  // namespace list
