// Directory search in the manner of DOS find-first/find-next: a pattern with
// * and ?, matched without regard to case, and an attribute mask.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_error.h"

namespace dos {

// DOS attribute bits. On Linux: hidden = a name starting with ".", directory =
// a directory, system = neither a regular file nor a directory, readOnly = no
// write permission for the user, archive = every regular file.
namespace attr {
constexpr std::uint8_t readOnly = 0x01;
constexpr std::uint8_t hidden = 0x02;
constexpr std::uint8_t system = 0x04;
constexpr std::uint8_t volume = 0x08;
constexpr std::uint8_t directory = 0x10;
constexpr std::uint8_t archive = 0x20;
}  // namespace attr

struct DirEntry {
  std::string name;  // as stored on disk
  std::uint8_t attributes = 0;
  std::int64_t size = 0;
};

// Lists the entries of the pattern's directory (the path part of `pattern`, either
// separator, resolved without regard to case) whose names match its last
// component. As on DOS, normal files are always listed; hidden, system and
// directory entries only when the mask has their bit. "." and ".." are never
// listed. A missing directory gives 3, an empty result 2 (no more files).
[[nodiscard]] DosError findAll(std::string_view pattern, std::uint8_t mask,
                               std::vector<DirEntry>& out);

// The find-first / find-next pair over a snapshot taken by findFirst.
class DirScan {
 public:
  [[nodiscard]] DosError findFirst(std::string_view pattern, std::uint8_t mask);
  [[nodiscard]] DosError findNext();  // 18 (no more files) at the end
  // The entry found last; an empty entry when the scan found nothing.
  [[nodiscard]] const DirEntry& entry() const {
    static const DirEntry none;
    return index_ < entries_.size() ? entries_[index_] : none;
  }

 private:
  std::vector<DirEntry> entries_;
  std::size_t index_ = 0;
};

// Wildcard match of a DOS pattern (* and ?) without regard to case.
[[nodiscard]] bool matchesPattern(std::string_view pattern, std::string_view name);

}  // namespace dos
