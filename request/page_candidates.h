// The page candidates: the file names a page of the list offers for picking.
// A line offers the word it begins with in column 1 (the text up to its first
// blank), whole, when that holds a full stop and has at most 71 characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace request {

// The candidate of one page line, or an empty text when the line offers none:
// it begins with a blank, has no blank in it at all, its first word holds no
// full stop, is longer than 71 characters (a name is never cut: cut, it would
// name another file) or holds a control byte (below 32, or 127).
// A list comes from a stranger: a carriage return in a name would add a line
// of the stranger's choosing to a request file, a Ctrl-Z would end it early
// and a NUL would cut a message's subject.
[[nodiscard]] std::string candidateOf(std::string_view line);

// The candidates of the page's lines, top row first; a name that begins two
// lines is offered twice.
[[nodiscard]] std::vector<std::string> pageCandidates(const std::vector<std::string>& pageRows);

}  // namespace request
