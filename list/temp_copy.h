// An unnamed temporary file: the copy of an archive member that the lister
// views. It has no name in any directory (O_TMPFILE, or a name removed the
// moment it is made), so nothing is left behind on any way out, and a name in
// the archive never becomes a path that is written.
#pragma once

#include <cstdint>
#include <string>

#include "dos/site_failure.h"

namespace list {

class TempCopy {
 public:
  TempCopy() = default;
  ~TempCopy();
  TempCopy(TempCopy&& other) noexcept;
  TempCopy& operator=(TempCopy&& other) noexcept;
  TempCopy(const TempCopy&) = delete;
  TempCopy& operator=(const TempCopy&) = delete;

  // Makes the file in $TMPDIR (else /tmp). A failure is at the check site
  // tempCopyCreate on the directory: 3 when it is missing or no directory, 5
  // when no file may be made there, each said with TMPDIR.
  [[nodiscard]] dos::SiteFailure make();
  // Appends bytes; a failed write (a full disk: 101) is at tempCopyWrite on
  // the directory.
  [[nodiscard]] dos::SiteFailure append(const void* bytes, std::size_t count);
  // Bytes that the directory's file system still has for this user.
  [[nodiscard]] std::uint64_t freeSpace() const;
  // A name under which the file can be opened again while this object lives.
  [[nodiscard]] std::string path() const;
  // The directory the file was made in.
  [[nodiscard]] const std::string& directory() const { return dir_; }
  // Whether the file is there (made, not yet closed or moved away).
  [[nodiscard]] bool made() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string dir_;
};

}  // namespace list
