// The buffered random-access file of the message base (see buffered_file.h).
//
// Positions are compared in 64 bits: "the last valid byte" of an empty buffer is
// bufferStart - 1, which must not wrap round.
#include "msgbase/buffered_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace msgbase {

BufferedFile::BufferedFile(std::uint16_t bufferSize, SharedFileAccess& access) : access_(access) {
  // A buffer of no bytes could never take a byte and would stall every write.
  bufferSize_ = std::max<std::uint32_t>(bufferSize, 1);
  buffer_.reset(new (std::nothrow) std::uint8_t[bufferSize_]());
}

BufferedFile::~BufferedFile() {
  if (isOpen_) (void)BufferedFile::close();
}

bool BufferedFile::open(std::string_view name, std::uint8_t mode) {
  if (!hasBuffer()) return false;
  bool result = true;
  if (isOpen_) result = close();
  if (result && !access_.fileExists(name)) result = access_.createFile(name, nullptr, 0) == 0;
  if (result) {
    result = access_.bindFileName(dosFile_, name);
    dosFile_.openMode = mode;
    if (result) result = access_.resetRetry(dosFile_);
    isOpen_ = result;
    currentPosition_ = bufferStart_ = 0;
    bufferCount_ = 0;
    dirty_ = false;
    fileSize_ = rawSize();
  }
  return result;
}

bool BufferedFile::close() {
  bool result = true;
  if (dirty_) result = flushBuffer();
  if (result) {
    result = dosFile_.handle.close() == dos::DosError::ok;
    if (result) isOpen_ = false;
  }
  return result;
}

void BufferedFile::growValidBytes(std::int64_t count) {
  if (count <= bufferCount_) return;
  const auto newCount = static_cast<std::uint16_t>(std::min<std::int64_t>(count, bufferSize_));
  // Bytes that become valid without being written read as zeros.
  std::memset(buffer_.get() + bufferCount_, 0, newCount - bufferCount_);
  bufferCount_ = newCount;
}

bool BufferedFile::seek(std::uint32_t position) {
  bool result = isOpen_ && hasBuffer();
  if (!hasBuffer()) return false;
  const std::int64_t p = position;
  const std::int64_t start = bufferStart_;
  const std::int64_t count = bufferCount_;
  const std::int64_t size = fileSize_;
  if (start <= p && p <= start + count - 1) {
    currentPosition_ = position;
  } else if (p >= size && p >= start && p < start + bufferSize_ - 1 && start + count >= size) {
    // Just past the end while the buffer holds the end: appending needs no disk.
    currentPosition_ = position;
    growValidBytes(p - start);
  } else {
    if (dirty_ && bufferCount_ > 0) result = flushBuffer() && result;
    bufferStart_ = currentPosition_ = position;
    bufferCount_ = 0;
  }
  return result;
}

bool BufferedFile::flushBuffer() {
  if (!hasBuffer()) return false;
  bool ok = access_.seekFile(dosFile_, bufferStart_);
  if (ok) ok = access_.writeBlockRetry(dosFile_, buffer_.get(), bufferCount_);
  if (ok) {
    fileSize_ = std::max<std::uint32_t>(fileSize_, bufferStart_ + bufferCount_);
    dirty_ = false;
  }
  return ok;
}

bool BufferedFile::fillBuffer() {
  if (!hasBuffer()) return false;
  // Refilling over bytes that could not be written would lose them silently.
  if (dirty_ && !flushBuffer()) return false;
  if (!access_.seekFile(dosFile_, bufferStart_)) return false;
  // Everything of ours is on disk now, so the disk knows the size best (another
  // program may have shortened the file).
  fileSize_ = rawSize();
  if (fileSize_ <= bufferStart_) {
    bufferCount_ = 0;
    return true;
  }
  std::uint16_t got = 0;
  const bool ok =
      access_.readBlockRetry(dosFile_, buffer_.get(), static_cast<std::uint16_t>(bufferSize_), got);
  bufferCount_ = ok ? got : 0;
  return ok;
}

bool BufferedFile::read(void* dest, std::uint16_t count, std::uint16_t& got) {
  got = 0;
  bool result = isOpen_ && hasBuffer();
  if (result) result = seek(currentPosition_);
  auto* out = static_cast<std::uint8_t*>(dest);
  while (got < count && result) {
    if (bufferCount_ == 0) {
      result = fillBuffer();
      if (!result || bufferCount_ == 0) break;  // nothing more on disk
    }
    const std::int64_t available =
        static_cast<std::int64_t>(bufferCount_) - (currentPosition_ - bufferStart_);
    const auto n = static_cast<std::uint16_t>(std::min<std::int64_t>(count - got, available));
    std::memcpy(out + got, buffer_.get() + (currentPosition_ - bufferStart_), n);
    got = static_cast<std::uint16_t>(got + n);
    result = seek(currentPosition_ + n);
    if (currentPosition_ >= fileSize_) break;  // the end of the file
  }
  return result;
}

bool BufferedFile::write(const void* src, std::uint16_t count) {
  std::uint16_t written = 0;
  bool result = isOpen_ && hasBuffer();
  const auto* in = static_cast<const std::uint8_t*>(src);
  while (written < count && result) {
    const std::uint16_t r = static_cast<std::uint16_t>(count - written);
    const std::int64_t offset = currentPosition_ - bufferStart_;
    if (currentPosition_ >= fileSize_) growValidBytes(offset + r);
    const auto n = static_cast<std::uint16_t>(
        std::min<std::int64_t>(r, static_cast<std::int64_t>(bufferCount_) - offset));
    if (n > 0) {
      std::memcpy(buffer_.get() + offset, in + written, n);
      written = static_cast<std::uint16_t>(written + n);
      dirty_ = true;
    }
    result = seek(currentPosition_ + n);
    if (result && bufferCount_ == 0) {
      // The buffer moved: the bytes around the new data are needed unless the
      // rest of the data covers the whole buffer.
      if (static_cast<std::uint32_t>(count - written) < bufferSize_) {
        result = fillBuffer();
      } else {
        bufferCount_ = static_cast<std::uint16_t>(bufferSize_);
      }
    }
  }
  return result;
}

std::uint32_t BufferedFile::rawSize() {
  if (!dosFile_.handle.isOpen()) return 0;
  std::int64_t size = 0;
  if (dosFile_.handle.size(size) != dos::DosError::ok) return 0;
  return static_cast<std::uint32_t>(
      std::min<std::int64_t>(size, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace msgbase
