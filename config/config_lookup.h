// Where the program's companion files are looked for: the configuration files
// (VIVOVERA.CFG, VIVOVERA.COL) in the current directory and then in the user's
// configuration directory, the list's area file in the current directory and
// then beside the list. Each place is a directory prefix, "" for the current one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_error.h"

namespace config {

// $XDG_CONFIG_HOME/quobrix/, or ~/.config/quobrix/ when that is unset, empty or
// not absolute; "" when not even HOME is known.
[[nodiscard]] std::string userConfigDirectory();

// The current directory, then the user's configuration directory (when known).
[[nodiscard]] std::vector<std::string> configPlaces();

// The current directory, then the directory of `listPath` when it names another
// one.
[[nodiscard]] std::vector<std::string> companionPlaces(std::string_view listPath);

// Looks for `fileName` (any case) in `places`, in order: `found` becomes the
// name under which it stands in the first place that holds it, empty when no
// place does. A file that is there but cannot be opened ends the search with
// the existence test's code (dos::fileExists) and `found` naming it, for the
// caller's report: it is no missing file, and no later place stands in for it.
// A place other than the current directory that cannot be entered is passed
// over.
[[nodiscard]] dos::DosError findInPlaces(std::string_view fileName,
                                         const std::vector<std::string>& places,
                                         std::string& found);

// The configuration file to read and write, in `path`: where configPlaces()
// first finds it, else the bare name in the current directory (which a loader
// then finds missing and a save creates). The code is findInPlaces'.
[[nodiscard]] dos::DosError configFilePath(std::string_view fileName, std::string& path);

// A place as a user reads it: "the current directory" or the directory itself.
[[nodiscard]] std::string describePlace(const std::string& place);

}  // namespace config
