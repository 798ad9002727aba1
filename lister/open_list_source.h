// The lister's side of what it views: the file found at start (by --member,
// or the pick list when an archive holds several lists), the list opened from
// it at the program's edge, and VIVOVERA.CFG's BBS line by the archive's name
// or the list's inside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/lister_config.h"
#include "console/console.h"
#include "dos/dos_error.h"
#include "list/list_source.h"
#include "list/named_list.h"
#include "list/opened_list.h"

namespace lister {

// Finds what the file `named` holds (findList); an archive's list is the one
// `member` names (its path inside the archive, any case), else the only one,
// else the one chosen in the console's pick list (without a keyboard to
// choose with, a refusal that names the lists and --member). Throws
// ListSourceError for a damaged archive or member, an archive without a list
// or without the list named, --member for a file that is no archive (exit
// code 2), a member too large to copy, a reading stopped, or no choice made;
// and the run-time error of a temporary copy that cannot be made or written
// (3, 5, 101). While the archive is read, its progress is shown and Esc or
// Ctrl-C stops it (ArchiveProgressLine).
[[nodiscard]] list::ListSource OpenListSource(console::Console& console,
                                              const list::NamedList& named,
                                              const std::optional<std::string>& member);
// The same for the regular file `path`, its list chosen in the pick list.
[[nodiscard]] list::ListSource OpenListSource(console::Console& console, const std::string& path);

// The list in the file `named`, found (OpenListSource) and opened
// (list::openList) with a read buffer of `bufferSize` bytes (tests and
// fuzzing take small ones to put buffer edges everywhere in a short list).
// Throws ListSourceError as OpenListSource does, and the run-time error of a
// list that cannot be opened (2, 3, 5) or ends inside its header (100).
[[nodiscard]] list::OpenedList OpenList(console::Console& console, list::NamedList named,
                                        const std::optional<std::string>& member,
                                        std::size_t bufferSize = list::ListFile::kBufferSize);
// The same for the regular file `path`.
[[nodiscard]] list::OpenedList OpenList(console::Console& console, const std::string& path,
                                        std::size_t bufferSize = list::ListFile::kBufferSize);

// VIVOVERA.CFG (the file `fileName`) for the list: its BBS line is looked for
// by the named file's name, and for a list in an archive, when no line names
// the archive, then by the list's own name inside it. `refusal` as for
// config::LoadConfig.
[[nodiscard]] dos::DosError LoadConfigFor(const list::ListSource& source,
                                          const std::string& namedPath,
                                          config::ListerConfig& config,
                                          std::string_view fileName = config::kConfigFileName,
                                          std::string* refusal = nullptr);

}  // namespace lister
