// The file named on the command line, opened once before anything else is
// done, so that a list that is missing or cannot be read is said as such
// whatever the terminal. A regular file is read where it lies, as often as
// the program likes; anything else that is no directory (a FIFO, the shell's
// <(...), a device such as /dev/stdin) gives its bytes only once, so they are
// read into an unnamed temporary copy that everything reads from after.
#pragma once

#include <optional>
#include <string>

#include "dos/site_failure.h"
#include "list/list_source.h"
#include "list/temp_copy.h"

namespace list {

enum class NamedKind {
  regular,    // read where it lies (also a name with nothing there: its open says so)
  directory,  // no list
  stream,     // read once, into the copy
};

// What the name (resolved, links followed) stands for, without opening it:
// a stream's bytes are not touched.
[[nodiscard]] NamedKind namedKind(const std::string& path);

struct NamedList {
  // As the user named it: what the messages and the reports say.
  std::string path;
  NamedKind kind = NamedKind::regular;
  // A stream's bytes, for as long as the list is viewed.
  std::optional<TempCopy> copy;

  // Where the list's bytes are read from: the name, or the stream's copy.
  [[nodiscard]] std::string readPath() const { return copy ? copy->path() : path; }
};

// What opening the named file gives: the list to read, a file failure at the
// list's open check site (missing, no permission, a directory), or a stream
// that cannot be copied (no temporary file, a full disk, more than a list may
// hold) refused in one line.
struct NamedOpen {
  dos::SiteFailure failure;
  std::optional<ListSourceError> refused;
  [[nodiscard]] bool ok() const { return failure.ok() && !refused; }
};

// Opens `path` into `named`, a stream read to its end into the copy, at most
// `limit` bytes (and no more than the temporary directory has free).
[[nodiscard]] NamedOpen openNamedList(const std::string& path, NamedList& named,
                                      std::uint64_t limit);

}  // namespace list
