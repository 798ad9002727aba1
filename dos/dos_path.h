// Names as the program builds them (either separator, any case) turned into
// names the Linux file system knows, and the pieces of a name the program shows.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// True for both separators a built name may use.
constexpr bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The name with every backslash made a slash (what open() is given).
[[nodiscard]] std::string toPosix(std::string_view name);

// The name an existing file or directory is found under: each component that is
// missing under its exact spelling is replaced by the entry of its directory that
// matches it without regard to case. A name with no such match comes back with
// the components found so far resolved and the rest as given (the caller's
// create then makes the new entry under the name as built).
[[nodiscard]] std::string resolveName(std::string_view name);

// The name a new entry is made under: the directories on the way resolved as by
// resolveName, the last component as built (one trailing separator dropped).
[[nodiscard]] std::string resolveDirectories(std::string_view name);

// The last path component; one trailing separator is removed first.
[[nodiscard]] std::string lastComponent(std::string_view path);

// The last component without its extension (the text from the last full stop on).
[[nodiscard]] std::string baseName(std::string_view path);

// The directory part including its final separator ("" when there is none).
[[nodiscard]] std::string directoryPart(std::string_view path);

}  // namespace dos
