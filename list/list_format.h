// The list's file formats, written and read in this one place, field by field
// and little-endian: the list executable's DOS header with the list start it
// declares (and the program image the generator writes), the list header after
// that image (six length-prefixed strings and the kind byte), and the 49-byte
// record of the area file (.INF); and the row of 80 characters a line of
// list text is shown in, which the generator keeps its lines within.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace list {

// The two kinds of list file: a list executable (its text after the program
// image and the list header) and a plain-text list (all text).
enum class ListKind { listExecutable, plainText };

// The width of a row: the characters of a line shown at once.
inline constexpr std::size_t kRowWidth = 80;

// ---- the DOS header and the list start ----

// Bytes of the DOS executable header that are read.
inline constexpr std::size_t kDosHeaderSize = 28;
using DosHeader = std::array<std::uint8_t, kDosHeaderSize>;

// The load image's size as the DOS header gives it: 512-byte pages (offset 4)
// and the bytes in the last page (offset 2; 0 when it is full).
struct ImageSize {
  std::uint16_t pages = 0;
  std::uint16_t lastPageBytes = 0;
};

// The list start an image size declares: pages × 512 when the last page is
// full, else (pages − 1) × 512 + its bytes. A size of 0 pages with a partial
// last page would give a negative start; it is taken as 0 (nothing before the
// list).
[[nodiscard]] std::int64_t listStartOf(ImageSize size);
// The image size that declares the list start `start` (1 to 65535 × 512).
[[nodiscard]] ImageSize imageSizeFor(std::int64_t start);

// The image size of a DOS header, and the list start it declares.
[[nodiscard]] ImageSize imageSizeIn(const DosHeader& h);
[[nodiscard]] std::int64_t listStartFromDosHeader(const DosHeader& h);

// The DOS header the generator writes for an image of `size`: "MZ", the size,
// no relocations, a header of two paragraphs, room for the stack after the
// image, the program's entry at its start.
[[nodiscard]] DosHeader dosHeaderFor(ImageSize size);

// The program image of `bytes` bytes (at least minimalImageSize(), at most
// 65535 × 512) that a list executable begins with: the DOS header (32 bytes
// with its empty relocation table) and a program that says it needs the
// viewer and exits with code 1, then zeros up to the list start.
[[nodiscard]] std::size_t minimalImageSize();
[[nodiscard]] std::string listImage(std::size_t bytes);

// ---- the list header ----

struct ListHeader {
  std::string bbsName;                   // at most 49 characters as read
  std::string sysopName;                 // at most 49 characters as read
  std::string phoneNumber;               // at most 49 characters as read
  std::array<std::string, 3> infoLines;  // at most 65 characters each as read
  std::uint8_t listKind = 0;             // 1 all-files, 2 new-files, anything else no kind
};

inline constexpr std::uint8_t kAllFilesList = 1;
inline constexpr std::uint8_t kNewFilesList = 2;

// The longest list header: six strings of a length byte and 255 bytes, the
// kind byte.
inline constexpr std::size_t kListHeaderMax = 6 * 256 + 1;

// The list header's bytes: each string as a length byte and its bytes (the
// first 255 of a longer one), then the kind byte.
[[nodiscard]] std::string encodeListHeader(const ListHeader& header);

// A list header read from bytes: every string's n bytes consumed, the first
// 49 (name, sysop, phone number) or 65 (information lines) kept; nothing in
// it is checked.
struct DecodedListHeader {
  // Where the bytes ran out: not at all, in a string's length byte, in a
  // string's text, or before the kind byte.
  enum class Cut { none, inLength, inText, inKind };

  ListHeader header;
  std::size_t size = 0;  // the bytes it takes: the list text follows
  Cut cut = Cut::none;
};
[[nodiscard]] DecodedListHeader decodeListHeader(const std::uint8_t* bytes, std::size_t count);

// ---- the area file's record ----

inline constexpr std::size_t kOverviewRecordSize = 49;
inline constexpr std::size_t kAreaNameMax = 40;
using OverviewRecord = std::array<std::uint8_t, kOverviewRecordSize>;

struct OverviewEntry {
  std::int16_t areaNumber = 0;
  std::string areaName;         // at most 40 characters
  std::int32_t listOffset = 0;  // from the start of the executable file
};

// Reads one record field by field: area number (2 bytes), the name (a length
// byte, then 40 bytes; a length above 40 is taken as 40), the list offset (4
// bytes); the last 2 bytes are not read.
[[nodiscard]] OverviewEntry parseOverviewRecord(const OverviewRecord& r);
// The record of an entry: its fields as parseOverviewRecord reads them, the
// name cut to 40 bytes and filled with zeros, the last 2 bytes zero.
[[nodiscard]] OverviewRecord encodeOverviewRecord(const OverviewEntry& e);

}  // namespace list
