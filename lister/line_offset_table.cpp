// The growing line-offset table (see line_offset_table.h).
#include "lister/line_offset_table.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace lister {

namespace {

// Steps 1 to 32768 hold offsets base + 0 to base + 32767 (64 lines in order
// span at most 64 × 82 bytes); 0 is "never set".
constexpr unsigned kStepBits = 15;

// Zeroed memory (entries never set read as 0). calloc, not new[]: fresh pages
// from the system come zeroed already, so the table's memory is only touched
// where entries are written.
template <typename T>
T* zeroedArray(std::size_t count) {
  void* p = std::calloc(count, sizeof(T));
  if (p == nullptr) throw std::bad_alloc();
  return static_cast<T*>(p);
}

}  // namespace

void LineOffsetTable::Free::operator()(void* p) const { std::free(p); }

std::int64_t LineOffsetTable::get(std::int64_t k) const {
  if (k < 1) return 0;
  const auto c = static_cast<std::size_t>(k - 1) / kChunkEntries;
  if (c >= chunks_.size()) return 0;
  const Chunk& chunk = chunks_[c];
  const std::size_t i = static_cast<std::size_t>(k - 1) % kChunkEntries;
  if (chunk.wide) return chunk.wide[i];
  const std::uint16_t step = chunk.steps[i];
  return step == 0 ? 0 : chunk.bases[i / kBlockEntries] - 1 + step - 1;
}

LineOffsetTable::Chunk& LineOffsetTable::chunkFor(std::int64_t k) {
  const auto c = static_cast<std::size_t>(k - 1) / kChunkEntries;
  while (chunks_.size() <= c) {
    Chunk chunk;
    chunk.bases.reset(zeroedArray<std::int64_t>(kBlocks));
    chunk.steps.reset(zeroedArray<std::uint16_t>(kChunkEntries));
    chunks_.push_back(std::move(chunk));
  }
  return chunks_[c];
}

void LineOffsetTable::widen(Chunk& chunk) {
  std::unique_ptr<std::int64_t[], Free> wide(zeroedArray<std::int64_t>(kChunkEntries));
  for (std::size_t i = 0; i < kChunkEntries; ++i) {
    const std::uint16_t step = chunk.steps[i];
    if (step != 0) wide[i] = chunk.bases[i / kBlockEntries] - 1 + step - 1;
  }
  chunk.wide = std::move(wide);
  chunk.steps.reset();
  chunk.bases.reset();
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
  const auto from = static_cast<std::uint64_t>(base);
  std::uint64_t above = 0;
  for (std::size_t j = 0; j < count; ++j) above |= static_cast<std::uint64_t>(offsets[j]) - from;
  if ((above >> kStepBits) != 0) return false;
  stored = base + 1;
  std::uint16_t* steps = chunk.steps.get() + i;
  for (std::size_t j = 0; j < count; ++j) {
    steps[j] = static_cast<std::uint16_t>(static_cast<std::uint64_t>(offsets[j]) - from + 1);
  }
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
    if (!chunk.wide && !setSteps(chunk, i, offsets, n)) widen(chunk);
    if (chunk.wide) std::copy_n(offsets, n, chunk.wide.get() + i);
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
    bytes += chunk.wide ? kChunkEntries * sizeof(std::int64_t)
                        : kChunkEntries * sizeof(std::uint16_t) + kBlocks * sizeof(std::int64_t);
  }
  return bytes;
}

}  // namespace lister
