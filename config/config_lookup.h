// Where the program's companion files are looked for: the configuration files
// (VIVOVERA.CFG, VIVOVERA.COL) in the current directory and then in the user's
// configuration directory, the list's area file in the current directory and
// then beside the list. Each place is a directory prefix, "" for the current one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace config {

// $XDG_CONFIG_HOME/quobrix/, or ~/.config/quobrix/ when that is unset, empty or
// not absolute; "" when not even HOME is known.
[[nodiscard]] std::string userConfigDirectory();

// The current directory, then the user's configuration directory (when known).
[[nodiscard]] std::vector<std::string> configPlaces();

// The current directory, then the directory of `listPath` when it names another
// one.
[[nodiscard]] std::vector<std::string> companionPlaces(std::string_view listPath);

// The name under which `fileName` exists (any case) in the first of `places`
// that holds it; none when no place does.
[[nodiscard]] std::optional<std::string> findInPlaces(std::string_view fileName,
                                                      const std::vector<std::string>& places);

// The configuration file to read and write: where configPlaces() first finds
// it, else the bare name in the current directory (which a loader then finds
// missing and a save creates).
[[nodiscard]] std::string configFilePath(std::string_view fileName);

// A place as a user reads it: "the current directory" or the directory itself.
[[nodiscard]] std::string describePlace(const std::string& place);

}  // namespace config
