// The run-time error report: an unchecked file failure (or a heap that cannot
// supply a block) ends the program at once with "Runtime error N at XXXX:YYYY."
// and exit code N, followed by a line in plain words that names the file it
// happened on and why ("quobrix: ALLFILES.EXE: no such file"). Inside the
// lister it travels as a RunTimeError; only the program's outer edge turns it
// into the report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/check_site.h"
#include "dos/dos_error.h"
#include "dos/site_failure.h"

namespace lister {

struct RunTimeError {
  std::uint16_t code = 0;
  // The place that failed; the report names it by its fixed text.
  dos::CheckSite site{};
  // The file or directory being worked on when the failure came (empty when
  // there was none, as for a heap that ran out).
  std::string path;
  // What the failure means at its site, where the code alone says too little
  // (a read past the end of the list's header); empty: said by the code.
  std::string reason;

  // "Runtime error " + code + " at " + the site's "XXXX:YYYY" text + "."
  [[nodiscard]] std::string report() const;
  // "quobrix: " + path + ": " + the reason in plain words (without a path,
  // "quobrix: " + the reason), control bytes shown as escapes (\e, \x07).
  [[nodiscard]] std::string plainWords() const;
};

// The reason for a DOS code in plain words; `path` refines it where the code
// covers several causes (5 on a directory is "is a directory"; 3 names the
// directory on the way that is missing or is no directory).
[[nodiscard]] std::string plainReason(std::uint16_t code, std::string_view path);

// The general input and output check: does nothing for ok, otherwise throws
// RunTimeError{code, site, path}. `pastEnd` (when given) says what a read
// past the end (code 100) means at this site.
void ioCheck(dos::DosError error, dos::CheckSite site, std::string_view path,
             const char* pastEnd = nullptr);
// The same for a failure handed up as a value (the list's reading): the one
// place where one becomes the run-time error.
void ioCheck(const dos::SiteFailure& failure);

// ioCheck for the create of a file written beside the list (dos::createNoLink):
// a symbolic link refused in its place is said as such.
void createCheck(dos::DosError error, dos::CheckSite site, std::string_view path);

}  // namespace lister
