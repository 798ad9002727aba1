// The lister's side of what it views: the file found at start (the pick list
// when an archive holds several lists), the refusal of an export over the
// file itself, and VIVOVERA.CFG's BBS line by the archive's name or the
// list's inside.
#pragma once

#include <string>
#include <string_view>

#include "config/lister_config.h"
#include "console/console.h"
#include "dos/dos_error.h"
#include "list/list_source.h"

namespace lister {

// Finds what `path` holds (findList); with several lists in an archive the
// console's pick list asks which. Throws ListSourceError for a damaged archive
// or member, an archive without a list, a member too large to copy, or no
// choice made.
[[nodiscard]] list::ListSource OpenListSource(console::Console& console, const std::string& path);

// Throws the refusal of an export over the file named (exportRefusal).
void CheckExportTarget(const list::ListSource& source, const std::string& namedPath,
                       const std::string& exportPath);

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
