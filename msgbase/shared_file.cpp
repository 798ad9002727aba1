// Retried primitives and whole-file routines of the message base (see
// shared_file.h).
#include "msgbase/shared_file.h"

#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "dos/dir_scan.h"
#include "dos/dos_path.h"
#include "text/ascii_case.h"
#include "text/pad_trim.h"

namespace msgbase {

namespace {

// Reads, writes, grows and tests files that other programs may hold open at the same moment. The
// whole-file routines bind a name to a local BoundFile, open it, seek, transfer and close, and
// hand back the first error code met. Opening and block transfer go through the retried
// primitives, which leave their code in lastFileError, so a caller must pick it up before the next
// retried call or bindFileName replaces it.
constexpr std::uint16_t kAccessDenied = dos::code(dos::DosError::accessDenied);
constexpr std::uint32_t kGrowBlock = 8000;

// DOS access bits 0 (read) and 1 or 2 (write, read and write).
dos::Access accessOf(std::uint8_t mode) {
  // Only the low three bits count, so the sharing bits are dropped: 0x40 gives 0 and read only,
  // 0x42 gives 2 and read and write.
  return (mode & 0x07) == 0 ? dos::Access::readOnly : dos::Access::readWrite;
}

bool isNulName(std::string_view leaf) { return leaf.size() == 3 && text::upperCase(leaf) == "NUL"; }

}  // namespace

// The open mode is left as it was, so callers set it between this call and resetRetry.
bool SharedFileAccess::bindFileName(BoundFile& file, std::string_view name) {
  if (file.handle.isOpen()) (void)file.handle.close();
  file.name.assign(name);
  lastFileError = 0;
  return true;
}

// Starting from access denied lets the loop run its first try; any other code, success included,
// ends it at once. With a retryCount of 0 nothing is tried and the call fails with access denied.
// The tries follow each other without a pause.
bool SharedFileAccess::resetRetry(BoundFile& file) {
  std::uint16_t err = kAccessDenied;
  for (std::uint16_t left = retryCount; left > 0 && err == kAccessDenied; --left) {
    ++tries;
    err = dos::code(file.handle.open(file.name, accessOf(file.openMode)));
  }
  lastFileError = err;
  return err == 0;
}

bool SharedFileAccess::readBlockRetry(BoundFile& file, void* dest, std::uint16_t count,
                                      std::uint16_t& got) {
  got = 0;
  const std::int64_t start = file.handle.position();
  std::uint16_t err = kAccessDenied;
  for (std::uint16_t left = retryCount; left > 0 && err == kAccessDenied; --left) {
    ++tries;
    std::size_t n = 0;
    if (file.handle.isOpen()) (void)file.handle.seek(start);  // a failed try starts again
    err = dos::code(file.handle.read(dest, count, n));
    // Fits 16 bits because count does.
    got = static_cast<std::uint16_t>(n);
  }
  lastFileError = err;
  return err == 0;
}

bool SharedFileAccess::writeBlockRetry(BoundFile& file, const void* src, std::uint16_t count) {
  const std::int64_t start = file.handle.position();
  std::uint16_t err = kAccessDenied;
  for (std::uint16_t left = retryCount; left > 0 && err == kAccessDenied; --left) {
    ++tries;
    // A failed try may have moved the position, so the next one goes back to the start and
    // overwrites the same bytes instead of adding them further on.
    if (file.handle.isOpen()) (void)file.handle.seek(start);
    err = dos::code(file.handle.write(src, count));
  }
  // Counted once per finished block, however many tries it took.
  if (err == 0) ++blockWrites;
  lastFileError = err;
  return err == 0;
}

bool SharedFileAccess::seekFile(BoundFile& file, std::uint32_t position) {
  return file.handle.seek(position) == dos::DosError::ok;
}

bool SharedFileAccess::fileExists(std::string_view name) {
  std::size_t sep = name.size();
  while (sep > 0 && !dos::isSeparator(name[sep - 1])) --sep;
  const std::string_view leaf = name.substr(sep);
  if (leaf.empty()) return false;
  if (isNulName(leaf)) {
    // The NUL device is visible in every existing directory.
    std::string dir(name.substr(0, sep));
    // A bare "Nul" has no directory part and asks about the current directory.
    if (dir.empty()) dir = ".";
    return dos::isDirectory(dir);
  }
  std::vector<dos::DirEntry> found;
  return dos::findAll(name, dos::attr::readOnly | dos::attr::hidden | dos::attr::archive, found) ==
         dos::DosError::ok;
}

std::int32_t SharedFileAccess::fileSizeByName(std::string_view name) {
  std::vector<dos::DirEntry> found;
  if (dos::findAll(name, 0x3F, found) != dos::DosError::ok) return -1;
  const std::int64_t size = found.front().size;
  if (size > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(size);
}

std::uint16_t SharedFileAccess::readAt(std::string_view name, void* dest, std::uint16_t count,
                                       std::uint32_t position, std::uint16_t* got) {
  std::uint16_t n = 0;
  if (got != nullptr) *got = 0;
  // Tested before opening so that a missing file gives kCodeNotFound, not the DOS code of a failed
  // open.
  if (!fileExists(name)) return kCodeNotFound;
  BoundFile f;
  if (!bindFileName(f, name)) return lastFileError;
  f.openMode = kOpenReadDenyNone;
  if (!resetRetry(f)) return lastFileError;
  std::uint16_t code = dos::code(f.handle.seek(position));
  if (code == 0 && !readBlockRetry(f, dest, count, n)) code = lastFileError;
  if (got != nullptr) *got = n;
  const std::uint16_t closed = dos::code(f.handle.close());
  // An error from the seek or read outranks one from closing.
  return code != 0 ? code : closed;
}

std::uint16_t SharedFileAccess::openForWriting(BoundFile& file, std::string_view name) {
  if (!bindFileName(file, name)) return lastFileError;
  file.openMode = kOpenReadWriteDenyNone;
  if (fileExists(name)) return resetRetry(file) ? 0 : lastFileError;
  // Made only when no entry of the name exists, so that a file another program
  // has just created is opened rather than emptied.
  const std::uint16_t made = dos::code(file.handle.createNew(name));
  // Success and every other failure are final here. Access denied falls through to the retried
  // open, which takes the name as an existing file.
  if (made != kAccessDenied) return made;
  return resetRetry(file) ? 0 : lastFileError;
}

std::uint16_t SharedFileAccess::writeAt(std::string_view name, const void* src, std::uint16_t count,
                                        std::uint32_t position) {
  BoundFile f;
  std::uint16_t code = openForWriting(f, name);
  if (code == 0) code = dos::code(f.handle.seek(position));
  // A count of 0 skips the write but not the open, which is how createFile makes an empty file.
  if (code == 0 && count > 0 && !writeBlockRetry(f, src, count)) code = lastFileError;
  if (f.handle.isOpen()) {
    // Closing happens on the error path too, and its code is reported only when nothing failed
    // earlier.
    const std::uint16_t closed = dos::code(f.handle.close());
    if (code == 0) code = closed;
  }
  return code;
}

std::uint16_t SharedFileAccess::createFile(std::string_view name, const void* src,
                                           std::uint16_t count) {
  // Nothing is cut off: in a longer existing file the bytes after the first count stay.
  return writeAt(name, src, count, 0);
}

std::uint16_t SharedFileAccess::growFile(std::string_view name, std::uint32_t newSize) {
  std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[kGrowBlock]());
  if (!block) return kCodeNoMemory;
  BoundFile f;
  std::uint16_t code = openForWriting(f, name);
  std::int64_t size = 0;
  if (code == 0) code = dos::code(f.handle.size(size));
  if (code == 0) code = dos::code(f.handle.seek(size));
  // Signed 64 bits, so that target - kGrowBlock goes below zero for a small newSize instead of
  // wrapping to a huge value.
  const std::int64_t target = newSize;
  // Writes whole blocks while more than one block is lacking. Growing 3000 bytes to 20000 goes to
  // 11000, then 19000, and stops because 19000 is not below 12000; the last 1000 bytes are written
  // after the loop.
  while (code == 0 && size < target - kGrowBlock) {
    if (!writeBlockRetry(f, block.get(), static_cast<std::uint16_t>(kGrowBlock))) {
      code = lastFileError;
    }
    size += kGrowBlock;
  }
  if (code == 0 && size < target) {
    // At most kGrowBlock bytes remain here, so the cast to 16 bits loses nothing.
    if (!writeBlockRetry(f, block.get(), static_cast<std::uint16_t>(target - size))) {
      code = lastFileError;
    }
  }
  if (f.handle.isOpen()) {
    const std::uint16_t closed = dos::code(f.handle.close());
    if (code == 0) code = closed;
  }
  return code;
}

std::string SharedFileAccess::makeUniqueName(std::string_view directory) {
  std::string d(directory);
  text::appendBackslash(d);
  std::string created;
  if (dos::createUniqueFile(d, created) != dos::DosError::ok) return {};
  if (dos::erase(created) != dos::DosError::ok) return {};
  // Joined from the caller's directory and the last component alone, so the result keeps the
  // directory as the caller spelled it.
  return d + dos::lastComponent(created);
}

bool SharedFileAccess::makeDirectories(std::string_view path) {
  std::string p(path);
  // The closing separator makes the loop below reach the last level too, and lets "Nul" be
  // appended directly. For "C:\MAIL\IN" the separator after the colon is skipped, then "C:\MAIL"
  // and "C:\MAIL\IN" are made.
  if (p.empty() || !dos::isSeparator(p.back())) p += '\\';
  if (!fileExists(p + "Nul")) {
    // Every level in turn; one that exists already fails harmlessly. A drive
    // root (the separator after "C:") and the leading root are not made.
    for (std::size_t j = 1; j < p.size(); ++j) {
      if (dos::isSeparator(p[j]) && p[j - 1] != ':') (void)dos::makeDirectory(p.substr(0, j));
    }
  }
  // The results of the single steps are ignored, so this test alone decides the outcome.
  return fileExists(p + "Nul");
}

}  // namespace msgbase
