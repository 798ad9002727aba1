// The run-time error report, its line in plain words, and the general input
// and output check.
#include "lister/run_time_error.h"

#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "text/escaped_text.h"

namespace lister {

namespace {

// The last character is kept even if it is a separator, so "/" stays "/" and does not become an
// empty path.
std::string withoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && dos::isSeparator(path.back())) path.pop_back();
  return path;
}

// For a name whose directory part cannot be reached: the first directory on
// the way, from the top, that is missing or is something else.
std::string unreachableDirectory(std::string_view path) {
  std::string dir = withoutTrailingSeparator(dos::directoryPart(path));
  std::string culprit;
  std::string culpritReason;
  // Climbs from the deepest directory towards the top, overwriting the culprit at each step, so
  // the topmost bad one is left. For a/b/c/x with only a present, it notes a/b/c, then a/b, and
  // stops at a: a/b is reported.
  while (!dir.empty() && !dos::isDirectory(dir)) {
    std::int64_t size = 0;
    // Only whether the query succeeds matters here; the size itself is not used.
    const bool exists = dos::fileSize(dir, size) == dos::DosError::ok;
    culprit = dir;
    culpritReason = exists ? " is not a directory" : " does not exist";
    const std::string parent = withoutTrailingSeparator(dos::directoryPart(dir));
    // A root is its own parent, so without this the loop would never end.
    if (parent == dir) break;
    dir = parent;
  }
  if (culprit.empty()) return "its directory cannot be reached";
  // The comparison is with the text set in the loop, so a change of wording there must be made
  // here too.
  return (culpritReason == " does not exist" ? "the directory " : "") + text::quotedPath(culprit) +
         culpritReason;
}

}  // namespace

std::string plainReason(std::uint16_t code, std::string_view path) {
  switch (static_cast<dos::DosError>(code)) {
    case dos::DosError::ok:
      return "no error";
    case dos::DosError::fileNotFound:
      return "no such file";
    case dos::DosError::pathNotFound:
      return unreachableDirectory(path);
    case dos::DosError::tooManyOpenFiles:
      return "too many files open";
    case dos::DosError::accessDenied:
      // The path is looked at only now, after the failure, to narrow down the cause; an empty path
      // goes straight to the general answer.
      if (!path.empty() && dos::isDirectory(path)) return "is a directory";
      if (!path.empty() && dos::isLinkLoop(path))
        return "is a symbolic link that leads round to itself";
      return "permission denied";
    case dos::DosError::invalidHandle:
      return "the file was not open";
    case dos::DosError::noMoreFiles:
      return "no more files";
    case dos::DosError::readPastEnd:
      return "read past the end of the file";
    case dos::DosError::writeFailed:
      return "could not be written (the disk may be full)";
    case dos::DosError::outOfMemory:
      return "out of memory";
  }
  // Reached by codes that match no case above; the number is then all there is to say.
  return "DOS error " + std::to_string(code);
}

std::string RunTimeError::report() const {
  return "Runtime error " + std::to_string(code) + " at " + std::string(dos::checkSiteText(site)) +
         ".";
}

std::string RunTimeError::plainWords() const {
  // A reason set where the error was thrown wins over the one derived from the code.
  const std::string why = reason.empty() ? plainReason(code, path) : reason;
  // A name from a downloaded archive may carry escape sequences for the terminal.
  return text::escapeControls("quobrix: " +
                              (path.empty() ? why : text::quotedPath(path) + ": " + why));
}

void ioCheck(const dos::SiteFailure& failure) {
  if (failure.ok()) return;
  throw RunTimeError{dos::code(failure.error), failure.site, failure.path, failure.reason};
}

void ioCheck(dos::DosError error, dos::CheckSite site, std::string_view path, const char* pastEnd) {
  if (error == dos::DosError::ok) return;
  ioCheck(dos::failureAt(error, site, path, pastEnd));
}

void createCheck(dos::DosError error, dos::CheckSite site, std::string_view path) {
  // Has to come before the general check, which would throw without this reason. The code stays
  // that of accessDenied, so the exit code is the same.
  if (error == dos::DosError::accessDenied && dos::isSymbolicLink(path))
    throw RunTimeError{dos::code(error), site, std::string(path), dos::kSymbolicLinkRefused};
  ioCheck(error, site, path);
}

}  // namespace lister
