// `quobrix --find TEXT PATH...`: the shelf's search without a screen. Every
// line of the lists under the paths that S would find the text in is printed
// as PATH:LINE:TEXT (the list as found, ARCHIVE{MEMBER} for one in an archive;
// the line's number as the lister numbers it; the line in UTF-8 from the
// list's code page, control bytes escaped), in the order of the paths, a
// directory's lists in the byte order of their paths, and each list's hits in
// line order.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "lister/command_line.h"
#include "text/code_page.h"

namespace lister {

// The exit status of a search in which a list could not be read (as grep's).
inline constexpr int kFindTrouble = 2;

// The search text as the list's bytes in `codePage`: the UTF-8 of the command
// line turned character by character into the code page's bytes; none when
// it is no UTF-8 or holds a character the code page lacks (or a control).
[[nodiscard]] std::optional<std::string> findTextBytes(const std::string& utf8,
                                                       const text::CodePage& codePage);

// Runs the search of `line` (its findText and paths) on every processor,
// the hits to `out` and the lists that could not be read, named with their
// reason, to `err`. Returns the exit status: 0 when a line was found, 1 when
// none was, 2 when a list could not be read (found or not), the text cannot
// be searched for in the code page, or `out` could not be written.
[[nodiscard]] int RunFind(const CommandLine& line, const text::CodePage& codePage, std::FILE* out,
                          std::FILE* err);

}  // namespace lister
