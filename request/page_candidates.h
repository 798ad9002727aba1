// The page candidates: the file names a page of the list offers for picking.
// A line offers the word it begins with in column 1 (the text up to its first
// blank), cut to 12 characters, when that holds a full stop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace request {

// The candidate of one page line, or an empty text when the line offers none:
// it begins with a blank, has no blank in it at all, its first 12 characters
// hold no full stop, or its first word holds a control byte (below 32, or 127).
// A list comes from a stranger: a carriage return in a name would add a line
// of the stranger's choosing to a request file, a Ctrl-Z would end it early
// and a NUL would cut a message's subject.
[[nodiscard]] std::string candidateOf(std::string_view line);

// The candidates of the page's lines, top row first; a name that begins two
// lines is offered twice.
[[nodiscard]] std::vector<std::string> pageCandidates(const std::vector<std::string>& pageRows);

}  // namespace request
