// The line-offset table: the file offset of the start of every line passed, by
// line number. It grows with the list in chunks (no copying of what is stored,
// no doubling of the peak), so a list of millions of lines can be scrolled and
// jumped through. Entries of lines never stored read as 0, which is below every
// first-line offset; callers never rely on them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace lister {

class LineOffsetTable {
 public:
  // Entry of line k (k ≥ 1); 0 for an entry never set.
  [[nodiscard]] std::int64_t get(std::int64_t k) const;
  // Sets entry k (k ≥ 1), growing the table as needed. Throws std::bad_alloc
  // when memory runs out (the run-time error 203 at the program's edge).
  void set(std::int64_t k, std::int64_t offset);
  // Drops every entry (memory given back).
  void clear();
  // Entries the storage can hold now without growing (for tests of the growth).
  [[nodiscard]] std::int64_t capacity() const;

 private:
  static constexpr std::int64_t kChunkEntries = 1 << 15;
  std::vector<std::unique_ptr<std::int64_t[]>> chunks_;
};

}  // namespace lister
