// What the console asks of the terminal description database: how many
// colours a terminal type can show, and whether it can place the cursor. Read
// straight from the compiled terminfo entry (both the classic 16-bit and the
// 32-bit number format), without a terminal library.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// The max_colors number of a compiled terminfo entry: 0 when the entry does not
// have it (or cancels it); empty when the bytes are no well-formed entry.
[[nodiscard]] std::optional<int> terminfoColours(std::string_view entry);

// Whether a compiled terminfo entry has cursor_address (cup); empty when the
// bytes are no well-formed entry.
[[nodiscard]] std::optional<bool> terminfoCursorAddress(std::string_view entry);

// Whether a terminal of type `term` (TERM's value, null when unset) can place
// the cursor: not when TERM is unset, empty or "dumb", nor when its entry in
// `dirs` lacks cursor_address; a type without an entry (or with a broken one)
// is taken to, as the screen's sequences are the common ANSI ones.
[[nodiscard]] bool placesCursor(const char* term, const std::vector<std::string>& dirs);

// The directories searched for a terminal's entry, in the order of the terminal
// library: $TERMINFO, ~/.terminfo, the entries of $TERMINFO_DIRS (an empty one
// standing for the system's directories), then /etc/terminfo, /lib/terminfo and
// /usr/share/terminfo. The arguments are those variables' values (null: not set).
[[nodiscard]] std::vector<std::string> terminfoDirectories(const char* terminfo, const char* home,
                                                           const char* terminfoDirs);

// The compiled entry of terminal type `term` from the first of `dirs` that
// holds it (as dir/x/xterm or dir/78/xterm); empty when none does, and for a
// name that could reach outside the directories (a '/', or "." or "..").
[[nodiscard]] std::optional<std::string> findTerminfoEntry(std::string_view term,
                                                           const std::vector<std::string>& dirs);

}  // namespace console
