// The line-offset table: the file offset of the start of every line passed, by
// line number. It grows with the list in chunks (no copying of what is stored,
// no doubling of the peak), so a list of millions of lines can be scrolled and
// jumped through. An entry costs 4 bytes while its chunk holds only offsets
// below 4 GiB, as every list of a few gigabytes does; a chunk that is given an
// offset outside that range is widened to 8 bytes an entry. Entries of lines
// never stored read as 0, which is below every first-line offset; callers never
// rely on them.
#pragma once

#include <cstddef>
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
  // Sets entries k, k + 1, ..., k + count − 1 to offsets[0 .. count), as that
  // many set calls would.
  void setRun(std::int64_t k, const std::int64_t* offsets, std::size_t count);
  // Drops every entry (memory given back).
  void clear();
  // Entries the storage can hold now without growing (for tests of the growth).
  [[nodiscard]] std::int64_t capacity() const;
  // Bytes the entries' storage takes now.
  [[nodiscard]] std::size_t storageBytes() const;

 private:
  static constexpr std::int64_t kChunkEntries = 1 << 16;

  // One chunk: 4-byte entries, or 8-byte ones once widened.
  struct Chunk {
    struct Free {
      void operator()(void* p) const;
    };
    std::unique_ptr<std::uint32_t[], Free> narrow;
    std::unique_ptr<std::int64_t[], Free> wide;
  };

  Chunk& chunkFor(std::int64_t k);
  static void widen(Chunk& chunk);

  std::vector<Chunk> chunks_;
};

}  // namespace lister
