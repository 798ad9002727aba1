// The header of the list that is appended to a list executable: where it
// starts (from the executable's DOS header), and the BBS's name, sysop, phone
// number, three information lines and the kind of list, read from the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dos/site_failure.h"

namespace list {

class ListFile;

struct ListHeader {
  std::string bbsName;                   // at most 49 characters
  std::string sysopName;                 // at most 49 characters
  std::string phoneNumber;               // at most 49 characters
  std::array<std::string, 3> infoLines;  // at most 65 characters each
  std::uint8_t listKind = 0;             // 1 all-files, 2 new-files, anything else no kind
};

inline constexpr std::uint8_t kAllFilesList = 1;
inline constexpr std::uint8_t kNewFilesList = 2;

// Bytes of the DOS executable header that are read.
inline constexpr std::size_t kDosHeaderSize = 28;

// The list start: the load image's size as the DOS header declares it, from the
// 512-byte page count (offset 4) and the bytes in the last page (offset 2):
// pages × 512 when the last page is full (count 0), else (pages − 1) × 512 +
// count. A header of 0 pages with a partial last page would give a negative
// start; it is taken as 0 (nothing before the list).
[[nodiscard]] std::int64_t listStartFromDosHeader(
    const std::array<std::uint8_t, kDosHeaderSize>& h);

// Reads the DOS header at the start of `list`, then the list header at the
// list start into `header`: six strings of a length byte n and n bytes, all n
// consumed and the first 49 (name, sysop, phone number) or 65 (information
// lines) kept, and the kind byte. Nothing in it is checked. Leaves the read
// position at the first line of the list text. A file that ends inside either
// header is a failure of code 100 with its reason in plain words; `path` is
// the file the failure names.
[[nodiscard]] dos::SiteFailure readListHeader(ListFile& list, const std::string& path,
                                              ListHeader& header);

}  // namespace list
