// Random-access reading and writing of one open file through a memory buffer,
// so that a whole message is put together in memory and reaches the disk in few
// large writes: data written goes to disk only when the buffer moves away from
// it, at close, or at an explicit flushBuffer.
//
// The valid bytes of the buffer are those from bufferStart on, bufferCount of
// them; bufferStart <= position <= bufferStart + bufferCount always holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "msgbase/shared_file.h"

namespace msgbase {

class BufferedFile {
 public:
  // A closed file with a buffer of `bufferSize` bytes (at least one). Retries and
  // errors go through `access`, which must outlive the object. When the buffer
  // cannot be had, hasBuffer() is false and every operation fails.
  BufferedFile(std::uint16_t bufferSize, SharedFileAccess& access);
  virtual ~BufferedFile();
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  [[nodiscard]] bool hasBuffer() const { return buffer_ != nullptr; }

  // Opens `name` with the DOS open mode, creating an empty file first when there
  // is none. A file already open is closed first.
  [[nodiscard]] virtual bool open(std::string_view name, std::uint8_t mode);
  // Writes back a modified buffer, then closes. On a failed write-back the file
  // stays open.
  [[nodiscard]] virtual bool close();
  // Reads up to `count` bytes at the current position; `got` tells how many
  // (fewer at the end of the file).
  [[nodiscard]] virtual bool read(void* dest, std::uint16_t count, std::uint16_t& got);
  [[nodiscard]] virtual bool write(const void* src, std::uint16_t count);
  // Moves the position; inside the valid bytes, or just past the end of the file
  // while the buffer holds that end, no disk access is made.
  [[nodiscard]] virtual bool seek(std::uint32_t position);
  [[nodiscard]] virtual bool flushBuffer();
  [[nodiscard]] virtual bool fillBuffer();
  // The size the system reports for the open file (0 when it is not open).
  [[nodiscard]] virtual std::uint32_t rawSize();
  [[nodiscard]] virtual std::uint32_t getPosition() const { return currentPosition_; }

  [[nodiscard]] bool isOpen() const { return isOpen_; }
  [[nodiscard]] bool isDirty() const { return dirty_; }

 private:
  SharedFileAccess& access_;
  BoundFile dosFile_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::uint32_t bufferStart_ = 0;
  std::uint32_t bufferSize_ = 0;
  std::uint16_t bufferCount_ = 0;
  std::uint32_t fileSize_ = 0;
  bool dirty_ = false;
  bool isOpen_ = false;
  std::uint32_t currentPosition_ = 0;

  void growValidBytes(std::int64_t count);
};

}  // namespace msgbase
