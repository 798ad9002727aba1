// Which lists the shelf holds: every path named, a directory standing for
// every list under it (recursively; hidden entries skipped, symbolic links to
// directories not followed). A list executable is a file beginning with "MZ"
// that holds a list header; a plain-text list goes by its name (*.TXT, *.LST,
// FILES.BBS, any case), unless it is the export of a list beside it (the
// ALLFILES.TXT of ALLFILES.EXE); an archive is known by its content and gives
// each list it holds. Area files, tag files, VIVOVERA.* and other files are
// no lists. A list or archive that cannot be read stays on the shelf with
// its reason. Only the headers are read, in parallel.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos_error.h"
#include "list/archive_member.h"
#include "list/list_format.h"
#include "list/work_pool.h"

namespace list {

struct ShelfList {
  // The file as found: the path named, or it joined with the path below it.
  std::string path;
  ListKind kind = ListKind::plainText;
  // A list kept in the archive `path`: the member, and its place among the
  // lists the archive offers (findList's candidates).
  std::optional<ArchiveMember> member;
  std::size_t candidate = 0;
  // A list executable's header.
  ListHeader header;
  // A plain-text list's name as its title bar shows it ("FILES.TXT in
  // LISTS.ZIP").
  std::string title;
  // Why it cannot be read: a DOS code (said by the code and the path), or a
  // reason in plain words (which wins); neither when it can be read.
  dos::DosError error = dos::DosError::ok;
  std::string reason;

  [[nodiscard]] bool readable() const { return error == dos::DosError::ok && reason.empty(); }
  // The list as a search names it: the path, and for a list in an archive
  // "ARCHIVE{MEMBER}" (the member's name made printable).
  [[nodiscard]] std::string shownPath() const;
};

// The lists under `paths`, in the order of the paths given, a directory's in
// the byte order of their paths (an archive's in its own order), the headers
// read by up to `workers` threads. A path that is neither a directory nor a
// list is on the shelf with its reason.
[[nodiscard]] std::vector<ShelfList> findShelfLists(const std::vector<std::string>& paths,
                                                    unsigned workers);
// The same on the threads of `pool`.
[[nodiscard]] std::vector<ShelfList> findShelfLists(const std::vector<std::string>& paths,
                                                    WorkPool& pool);

// Whether `path` names a directory (a symbolic link to one included: the
// user named it).
[[nodiscard]] bool isShelfDirectory(const std::string& path);

}  // namespace list
