// The lister's side of what it views: the file found at start (the pick list
// when an archive holds several lists), the list opened from it at the
// program's edge, and VIVOVERA.CFG's BBS line by the archive's name or the
// list's inside.
#pragma once

#include <string>
#include <string_view>

#include "config/lister_config.h"
#include "console/console.h"
#include "dos/dos_error.h"
#include "list/list_source.h"
#include "list/opened_list.h"

namespace lister {

// Finds what `path` holds (findList); with several lists in an archive the
// console's pick list asks which. While the archive is read, its progress is
// shown and Esc or Ctrl-C stops it (ArchiveProgressLine). Throws
// ListSourceError for a damaged archive or member, an archive without a list,
// a member too large to copy, a reading stopped, or no choice made; and the
// run-time error of a temporary copy that cannot be made or written (3, 5,
// 101).
[[nodiscard]] list::ListSource OpenListSource(console::Console& console, const std::string& path);

// The list named `path`, found (OpenListSource) and opened (list::openList)
// with a read buffer of `bufferSize` bytes (tests and fuzzing take small ones
// to put buffer edges everywhere in a short list). Throws ListSourceError as
// OpenListSource does, and the run-time error of a list that cannot be opened
// (2, 3, 5) or ends inside its header (100).
[[nodiscard]] list::OpenedList OpenList(console::Console& console, const std::string& path,
                                        std::size_t bufferSize = list::ListFile::kBufferSize);

// VIVOVERA.CFG (the file `fileName`) for the list: its BBS line is looked for
// by the named file's name, and for a list in an archive, when no line names
// the archive, then by the list's own name inside it.
[[nodiscard]] dos::DosError LoadConfigFor(const list::ListSource& source,
                                          const std::string& namedPath,
                                          config::ListerConfig& config,
                                          std::string_view fileName = config::kConfigFileName);

}  // namespace lister
