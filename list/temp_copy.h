// An unnamed temporary file: the copy of an archive member that the lister
// views. It has no name in any directory (O_TMPFILE, or a name removed the
// moment it is made), so nothing is left behind on any way out, and a name in
// the archive never becomes a path that is written.
#pragma once

#include <cstdint>
#include <string>

namespace list {

class TempCopy {
 public:
  TempCopy() = default;
  ~TempCopy();
  TempCopy(TempCopy&& other) noexcept;
  TempCopy& operator=(TempCopy&& other) noexcept;
  TempCopy(const TempCopy&) = delete;
  TempCopy& operator=(const TempCopy&) = delete;

  // Makes the file in $TMPDIR (else /tmp). False with `why` (the system's
  // reason) when it cannot be made.
  [[nodiscard]] bool make(std::string& why);
  // Appends bytes; false with `why` on a failed write (a full disk).
  [[nodiscard]] bool append(const void* bytes, std::size_t count, std::string& why);
  // Bytes that the directory's file system still has for this user.
  [[nodiscard]] std::uint64_t freeSpace() const;
  // A name under which the file can be opened again while this object lives.
  [[nodiscard]] std::string path() const;
  // The directory the file was made in.
  [[nodiscard]] const std::string& directory() const { return dir_; }

 private:
  int fd_ = -1;
  std::string dir_;
};

}  // namespace list
