// The growing line-offset table (see line_offset_table.h).
#include "list/line_offset_table.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <utility>

namespace list {

namespace {

// Steps 1 to 32768 hold offsets base + 0 to base + 32767 (64 lines in order
// span at most 64 × 82 bytes); 0 is "never set".
constexpr unsigned kStepBits = 15;

}  // namespace

// Fresh pages from the system come zeroed (entries never set read as 0), and
// without a copy or a clearing by the allocator; they are all made present at
// once where the system can, instead of one fault per page as the entries
// reach them.
LineOffsetTable::Mapping::Mapping(std::size_t size) : bytes(size) {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#if defined(MAP_POPULATE)
  flags |= MAP_POPULATE;
#endif
  at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (at == MAP_FAILED) {
    at = nullptr;
    throw std::bad_alloc();
  }
}

LineOffsetTable::Mapping::Mapping(Mapping&& other) noexcept : at(other.at), bytes(other.bytes) {
  other.at = nullptr;
}

LineOffsetTable::Mapping& LineOffsetTable::Mapping::operator=(Mapping&& other) noexcept {
  std::swap(at, other.at);
  std::swap(bytes, other.bytes);
  return *this;
}

LineOffsetTable::Mapping::~Mapping() {
  if (at != nullptr) ::munmap(at, bytes);
}

std::int64_t LineOffsetTable::get(std::int64_t k) const {
  if (k < 1) return 0;
  const auto c = static_cast<std::size_t>(k - 1) / kChunkEntries;
  if (c >= chunks_.size()) return 0;
  const Chunk& chunk = chunks_[c];
  const std::size_t i = static_cast<std::size_t>(k - 1) % kChunkEntries;
  if (chunk.wide != nullptr) return chunk.wide[i];
  const std::uint16_t step = chunk.steps[i];
  return step == 0 ? 0 : chunk.bases[i / kBlockEntries] - 1 + step - 1;
}

LineOffsetTable::Chunk& LineOffsetTable::chunkFor(std::int64_t k) {
  const auto c = static_cast<std::size_t>(k - 1) / kChunkEntries;
  while (chunks_.size() <= c) {
    Chunk chunk;
    chunk.memory = Mapping(kBlocks * sizeof(std::int64_t) + kChunkEntries * sizeof(std::uint16_t));
    chunk.bases = static_cast<std::int64_t*>(chunk.memory.at);
    chunk.steps = reinterpret_cast<std::uint16_t*>(chunk.bases + kBlocks);
    chunks_.push_back(std::move(chunk));
  }
  return chunks_[c];
}

void LineOffsetTable::widen(Chunk& chunk) {
  Mapping memory(kChunkEntries * sizeof(std::int64_t));
  auto* wide = static_cast<std::int64_t*>(memory.at);
  for (std::size_t i = 0; i < kChunkEntries; ++i) {
    const std::uint16_t step = chunk.steps[i];
    if (step != 0) wide[i] = chunk.bases[i / kBlockEntries] - 1 + step - 1;
  }
  chunk.memory = std::move(memory);  // the steps' memory goes back
  chunk.bases = nullptr;
  chunk.steps = nullptr;
  chunk.wide = wide;
}

bool LineOffsetTable::setSteps(Chunk& chunk, std::size_t i, const std::int64_t* offsets,
                               std::size_t count) {
  std::int64_t& stored = chunk.bases[i / kBlockEntries];
  // A block's first offset becomes its base; negative offsets fit no base.
  const std::int64_t base = stored != 0 ? stored - 1 : offsets[0];
  if (base < 0) return false;
  // One look at the whole run decides whether every step fits: no distance
  // from the base has a bit above the low 15 (one below the base, taken
  // unsigned, has them all).
  // The steps are worked out once, into a block of their own, and stored
  // only when all fit.
  const auto from = static_cast<std::uint64_t>(base);
  std::uint64_t above = 0;
  std::uint16_t steps[kBlockEntries];
  for (std::size_t j = 0; j < count; ++j) {
    const std::uint64_t distance = static_cast<std::uint64_t>(offsets[j]) - from;
    above |= distance;
    steps[j] = static_cast<std::uint16_t>(distance + 1);
  }
  if ((above >> kStepBits) != 0) return false;
  stored = base + 1;
  std::copy_n(steps, count, chunk.steps + i);
  return true;
}

void LineOffsetTable::set(std::int64_t k, std::int64_t offset) { setRun(k, &offset, 1); }

void LineOffsetTable::setRun(std::int64_t k, const std::int64_t* offsets, std::size_t count) {
  while (count > 0 && k < 1) {  // entries below 1 are not kept
    ++k;
    ++offsets;
    --count;
  }
  while (count > 0) {
    Chunk& chunk = chunkFor(k);
    const std::size_t i = static_cast<std::size_t>(k - 1) % kChunkEntries;
    // Within one block of the chunk.
    const std::size_t n = std::min(count, kBlockEntries - i % kBlockEntries);
    if (chunk.wide == nullptr && !setSteps(chunk, i, offsets, n)) widen(chunk);
    if (chunk.wide != nullptr) std::copy_n(offsets, n, chunk.wide + i);
    k += static_cast<std::int64_t>(n);
    offsets += n;
    count -= n;
  }
}

void LineOffsetTable::clear() {
  chunks_.clear();
  chunks_.shrink_to_fit();
}

std::int64_t LineOffsetTable::capacity() const {
  return static_cast<std::int64_t>(chunks_.size() * kChunkEntries);
}

std::size_t LineOffsetTable::storageBytes() const {
  std::size_t bytes = 0;
  for (const Chunk& chunk : chunks_) {
    bytes += chunk.memory.bytes;
  }
  return bytes;
}

}  // namespace list
