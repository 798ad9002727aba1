// Text for a terminal's plain line output (standard error: the run-time
// error's line in plain words, the usage errors): names that come from outside
// may hold control bytes, which must show as text instead of driving the
// user's terminal.
#pragma once

#include <string>
#include <string_view>

namespace text {

// `text` with every byte that a terminal could take as a control shown as an
// escape: ESC as \e, the other C0 controls and DEL as \xNN (\x07 for BEL), and
// so is every byte that is not part of a valid UTF-8 character, and both bytes
// of the C1 controls U+0080 to U+009F (\xc2\x9b). Valid UTF-8 stays as it is.
[[nodiscard]] std::string escapeControls(std::string_view text);

// A path as a message names it: in double quotes when it holds a blank or a
// tab (or is empty), so that blanks at its ends or inside it can be seen.
[[nodiscard]] std::string quotedPath(std::string_view path);

}  // namespace text
