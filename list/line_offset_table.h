// The line-offset table: the file offset of the start of every line passed, by
// line number. It grows with the list in chunks (no copying of what is stored,
// no doubling of the peak), so a list of millions of lines can be scrolled and
// jumped through. Lines passed in order start at most 82 bytes apart, so an
// entry is kept as a 16-bit step from a base shared by 64 entries: a little
// over 2 bytes a line. A chunk given an offset that does not fit its bases (a
// renumbering after an area jump may do that) is widened to 8 bytes an entry.
// Entries of lines never stored read as 0, which is below every first-line
// offset; callers never rely on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace list {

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
  static constexpr std::size_t kChunkEntries = std::size_t{1} << 16;
  static constexpr std::size_t kBlockEntries = 64;
  static constexpr std::size_t kBlocks = kChunkEntries / kBlockEntries;

  // Memory straight from the system, zeroed, given back when the chunk goes.
  struct Mapping {
    void* at = nullptr;
    std::size_t bytes = 0;
    Mapping() = default;
    explicit Mapping(std::size_t size);
    Mapping(Mapping&& other) noexcept;
    Mapping& operator=(Mapping&& other) noexcept;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping();
  };
  // One chunk of entries: steps from the bases of their blocks, or, once
  // widened, the offsets themselves.
  struct Chunk {
    Mapping memory;
    std::int64_t* bases = nullptr;   // per block: base + 1; 0 for none yet
    std::uint16_t* steps = nullptr;  // per entry: offset − base + 1; 0 never set
    std::int64_t* wide = nullptr;    // set once widened (bases and steps are then gone)
  };

  Chunk& chunkFor(std::int64_t k);
  static void widen(Chunk& chunk);
  // Sets entries i, i + 1, ... of `chunk` within one block; false when a
  // value does not fit the block (nothing is set then).
  static bool setSteps(Chunk& chunk, std::size_t i, const std::int64_t* offsets, std::size_t count);

  std::vector<Chunk> chunks_;
};

}  // namespace list
