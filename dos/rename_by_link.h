// The no-replace rename for file systems whose rename cannot refuse an
// existing target: a hard link (which never replaces) followed by removing the
// old name. Used by renameNoReplace; declared apart so it can be tested on any
// file system.
#pragma once

#include <string>

#include "dos/dos_error.h"

namespace dos::detail {

// Renames `source` to `target` (both already resolved); an existing target is
// 5 and stays untouched. When the old name cannot be removed, the new one is
// taken back, so the file never ends up under two names.
[[nodiscard]] DosError renameByLink(const std::string& source, const std::string& target);

}  // namespace dos::detail
