// The growing line-offset table (see line_offset_table.h).
#include "lister/line_offset_table.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace lister {

namespace {

constexpr std::int64_t kNarrowLimit = std::int64_t{1} << 32;

bool fitsNarrow(std::int64_t offset) { return offset >= 0 && offset < kNarrowLimit; }

// Zeroed memory (entries never set read as 0). calloc, not new[]: fresh pages
// from the system come zeroed already, so the table's memory is only touched
// where entries are written.
template <typename T>
T* zeroedArray(std::size_t count) {
  void* p = std::calloc(count, sizeof(T));
  if (p == nullptr) throw std::bad_alloc();
  return static_cast<T*>(p);
}

std::size_t indexIn(std::int64_t k, std::int64_t chunkEntries) {
  return static_cast<std::size_t>((k - 1) % chunkEntries);
}

}  // namespace

void LineOffsetTable::Chunk::Free::operator()(void* p) const { std::free(p); }

std::int64_t LineOffsetTable::get(std::int64_t k) const {
  if (k < 1) return 0;
  const auto c = static_cast<std::size_t>((k - 1) / kChunkEntries);
  if (c >= chunks_.size()) return 0;
  const Chunk& chunk = chunks_[c];
  const std::size_t i = indexIn(k, kChunkEntries);
  return chunk.wide ? chunk.wide[i] : static_cast<std::int64_t>(chunk.narrow[i]);
}

LineOffsetTable::Chunk& LineOffsetTable::chunkFor(std::int64_t k) {
  const auto c = static_cast<std::size_t>((k - 1) / kChunkEntries);
  while (chunks_.size() <= c) {
    Chunk chunk;
    chunk.narrow.reset(zeroedArray<std::uint32_t>(static_cast<std::size_t>(kChunkEntries)));
    chunks_.push_back(std::move(chunk));
  }
  return chunks_[c];
}

void LineOffsetTable::widen(Chunk& chunk) {
  std::unique_ptr<std::int64_t[], Chunk::Free> wide(
      zeroedArray<std::int64_t>(static_cast<std::size_t>(kChunkEntries)));
  for (std::size_t i = 0; i < static_cast<std::size_t>(kChunkEntries); ++i) {
    wide[i] = chunk.narrow[i];
  }
  chunk.wide = std::move(wide);
  chunk.narrow.reset();
}

void LineOffsetTable::set(std::int64_t k, std::int64_t offset) {
  if (k < 1) return;
  Chunk& chunk = chunkFor(k);
  const std::size_t i = indexIn(k, kChunkEntries);
  if (!chunk.wide && !fitsNarrow(offset)) widen(chunk);
  if (chunk.wide) {
    chunk.wide[i] = offset;
  } else {
    chunk.narrow[i] = static_cast<std::uint32_t>(offset);
  }
}

void LineOffsetTable::setRun(std::int64_t k, const std::int64_t* offsets, std::size_t count) {
  while (count > 0 && k < 1) {  // entries below 1 are not kept
    ++k;
    ++offsets;
    --count;
  }
  while (count > 0) {
    Chunk& chunk = chunkFor(k);
    const std::size_t i = indexIn(k, kChunkEntries);
    const std::size_t n = std::min(count, static_cast<std::size_t>(kChunkEntries) - i);
    // One look at the whole run decides whether it fits 4-byte entries: no
    // offset has a bit set above the low 32 (a negative one has them all).
    std::uint64_t above = 0;
    for (std::size_t j = 0; j < n; ++j) above |= static_cast<std::uint64_t>(offsets[j]);
    if (!chunk.wide && (above >> 32) != 0) widen(chunk);
    if (chunk.wide) {
      for (std::size_t j = 0; j < n; ++j) chunk.wide[i + j] = offsets[j];
    } else {
      for (std::size_t j = 0; j < n; ++j) {
        chunk.narrow[i + j] = static_cast<std::uint32_t>(offsets[j]);
      }
    }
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
  return static_cast<std::int64_t>(chunks_.size()) * kChunkEntries;
}

std::size_t LineOffsetTable::storageBytes() const {
  std::size_t bytes = 0;
  for (const Chunk& chunk : chunks_) {
    bytes += static_cast<std::size_t>(kChunkEntries) *
             (chunk.wide ? sizeof(std::int64_t) : sizeof(std::uint32_t));
  }
  return bytes;
}

}  // namespace lister
