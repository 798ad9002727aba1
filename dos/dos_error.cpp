// The one place where errno values become DOS codes. Everything in the file
// layer that fails goes through fromErrno, so the codes the program reports are
// the same whichever call failed.
#include "dos/dos_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "dos/dos_path.h"

namespace dos {

namespace {

// True when the directory part of `name` exists as a directory (or there is
// none): an ENOENT for such a name means the last component is missing.
bool directoryOnTheWayExists(const char* name) {
  const std::string dir = directoryPart(name);
  if (dir.empty()) return true;
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

DosError fromErrno(int err, const char* pathHint) {
  switch (err) {
    case 0:
      return DosError::ok;
    case ENOENT:
      if (pathHint != nullptr && !directoryOnTheWayExists(pathHint)) {
        return DosError::pathNotFound;
      }
      return DosError::fileNotFound;
    case ELOOP:
      // A link in the last place that leads round to itself is there but
      // cannot be opened; a loop on the way hides the directory.
      if (pathHint != nullptr && directoryOnTheWayExists(pathHint)) return DosError::accessDenied;
      return DosError::pathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return DosError::pathNotFound;
    case EMFILE:
    case ENFILE:
      return DosError::tooManyOpenFiles;
    case EBADF:
      return DosError::invalidHandle;
    case ENOMEM:
      return DosError::outOfMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DosError::writeFailed;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
    case EISDIR:
    case EEXIST:
    default:
      // The refusals above, and whatever DOS has no better code for
      // (sharing conflicts, network trouble, a rename across drives), are
      // "access denied".
      return DosError::accessDenied;
  }
}

}  // namespace dos
