// The buffered list file and the rule that turns the bytes at a line start into
// one 80-column row (see list_file.h).
#include "lister/list_file.h"

#include <algorithm>
#include <cstring>

namespace lister {

namespace {

// The text length of the line at `bytes` (without a final CR LF) and the bytes
// it takes (with it).
struct LineExtent {
  std::size_t text;
  std::size_t taken;
};

LineExtent lineExtent(const std::uint8_t* bytes, std::size_t count) {
  const std::size_t limit = std::min(count, kRawLineBytes);
  // Only the pair CR LF ends a line; a lone CR or LF is an ordinary byte.
  const std::uint8_t* from = bytes;
  const std::uint8_t* const stop = bytes + limit;
  while (from < stop) {
    const auto* cr = static_cast<const std::uint8_t*>(
        std::memchr(from, '\r', static_cast<std::size_t>(stop - from)));
    if (cr == nullptr || cr + 1 >= stop) break;
    if (cr[1] == '\n') {
      const auto text = static_cast<std::size_t>(cr - bytes);
      return {text, text + 2};
    }
    from = cr + 1;
  }
  return {limit, limit};
}

}  // namespace

std::size_t takeListLine(const std::uint8_t* bytes, std::size_t count, std::string& row) {
  const LineExtent e = lineExtent(bytes, count);
  row.assign(reinterpret_cast<const char*>(bytes), std::min(e.text, kRowWidth));
  row.resize(kRowWidth, ' ');
  return e.taken;
}

std::size_t listLineLength(const std::uint8_t* bytes, std::size_t count) {
  return lineExtent(bytes, count).taken;
}

dos::DosError ListFile::open(std::string_view path) {
  if (const dos::DosError e = file_.open(path, dos::Access::readOnly); e != dos::DosError::ok) {
    return e;
  }
  if (const dos::DosError e = file_.size(size_); e != dos::DosError::ok) return e;
  buffer_.resize(kBufferSize);
  bufferStart_ = 0;
  bufferLength_ = 0;
  pos_ = 0;
  return dos::DosError::ok;
}

dos::DosError ListFile::window(std::int64_t p, std::size_t count, const std::uint8_t*& out) {
  const auto length = static_cast<std::int64_t>(bufferLength_);
  if (p >= bufferStart_ && p + static_cast<std::int64_t>(count) <= bufferStart_ + length) {
    out = buffer_.data() + (p - bufferStart_);
    return dos::DosError::ok;
  }
  if (count > buffer_.size()) buffer_.resize(count);
  // Moving back (one line up, page up) keeps reading backwards: start the
  // refill half a buffer before p so that the lines above are in it too.
  std::int64_t start = p;
  if (p < bufferStart_ && count <= buffer_.size() / 2) {
    start = std::max<std::int64_t>(0, p - static_cast<std::int64_t>(buffer_.size() / 2));
  }
  bufferLength_ = 0;
  if (const dos::DosError e = file_.seek(start); e != dos::DosError::ok) return e;
  std::size_t got = 0;
  while (got < buffer_.size()) {
    std::size_t part = 0;
    if (const dos::DosError e = file_.read(buffer_.data() + got, buffer_.size() - got, part);
        e != dos::DosError::ok) {
      return e;
    }
    if (part == 0) break;
    got += part;
  }
  bufferStart_ = start;
  bufferLength_ = got;
  const auto skip = static_cast<std::size_t>(p - start);
  if (got < skip + count) return dos::DosError::readPastEnd;
  out = buffer_.data() + skip;
  return dos::DosError::ok;
}

dos::DosError ListFile::read(void* dest, std::size_t count) {
  if (count == 0) return dos::DosError::ok;
  if (pos_ < 0 || pos_ + static_cast<std::int64_t>(count) > size_) {
    return dos::DosError::readPastEnd;
  }
  const std::uint8_t* bytes = nullptr;
  if (const dos::DosError e = window(pos_, count, bytes); e != dos::DosError::ok) return e;
  std::memcpy(dest, bytes, count);
  pos_ += static_cast<std::int64_t>(count);
  return dos::DosError::ok;
}

dos::DosError ListFile::lineWindow(const std::uint8_t*& bytes, std::size_t& count) {
  count = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(kRawLineBytes), size_ - pos_));
  return window(pos_, count, bytes);
}

dos::DosError ListFile::readLine(std::string& row) {
  if (atEnd()) {
    row.assign(kRowWidth, ' ');
    return dos::DosError::ok;
  }
  const std::uint8_t* bytes = nullptr;
  std::size_t count = 0;
  if (const dos::DosError e = lineWindow(bytes, count); e != dos::DosError::ok) return e;
  pos_ += static_cast<std::int64_t>(takeListLine(bytes, count, row));
  return dos::DosError::ok;
}

dos::DosError ListFile::skipLine() {
  if (atEnd()) return dos::DosError::ok;
  const std::uint8_t* bytes = nullptr;
  std::size_t count = 0;
  if (const dos::DosError e = lineWindow(bytes, count); e != dos::DosError::ok) return e;
  pos_ += static_cast<std::int64_t>(listLineLength(bytes, count));
  return dos::DosError::ok;
}

dos::DosError ListFile::nextChunk(const std::uint8_t*& bytes, std::size_t& count) {
  count = 0;
  if (atEnd()) return dos::DosError::ok;
  const std::int64_t end = bufferStart_ + static_cast<std::int64_t>(bufferLength_);
  if (pos_ < bufferStart_ || pos_ >= end) {
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(buffer_.size()), size_ - pos_));
    if (const dos::DosError e = window(pos_, want, bytes); e != dos::DosError::ok) return e;
    count = want;
  } else {
    bytes = buffer_.data() + (pos_ - bufferStart_);
    count = static_cast<std::size_t>(std::min(end, size_) - pos_);
  }
  pos_ += static_cast<std::int64_t>(count);
  return dos::DosError::ok;
}

}  // namespace lister
