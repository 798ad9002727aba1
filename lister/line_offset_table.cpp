// The growing line-offset table (see line_offset_table.h).
#include "lister/line_offset_table.h"

namespace lister {

std::int64_t LineOffsetTable::get(std::int64_t k) const {
  if (k < 1) return 0;
  const auto chunk = static_cast<std::size_t>((k - 1) / kChunkEntries);
  if (chunk >= chunks_.size()) return 0;
  return chunks_[chunk][static_cast<std::size_t>((k - 1) % kChunkEntries)];
}

void LineOffsetTable::set(std::int64_t k, std::int64_t offset) {
  if (k < 1) return;
  const auto chunk = static_cast<std::size_t>((k - 1) / kChunkEntries);
  while (chunks_.size() <= chunk) {
    // Value-initialised: entries never set read as 0.
    chunks_.push_back(std::make_unique<std::int64_t[]>(static_cast<std::size_t>(kChunkEntries)));
  }
  chunks_[chunk][static_cast<std::size_t>((k - 1) % kChunkEntries)] = offset;
}

void LineOffsetTable::clear() {
  chunks_.clear();
  chunks_.shrink_to_fit();
}

std::int64_t LineOffsetTable::capacity() const {
  return static_cast<std::int64_t>(chunks_.size()) * kChunkEntries;
}

}  // namespace lister
