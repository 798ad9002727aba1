// Words of a line, as the kludge lines of a message are taken apart: runs of
// characters other than blank, tab and ";".
#pragma once

#include <string>
#include <string_view>

namespace text {

// The n-th word (counting from 1) of `s`. A word that directly follows a ";"
// is returned with that ";" in front. Fewer than n words (or n below 1) give
// the empty text.
[[nodiscard]] std::string nthWord(std::string_view s, int n);

}  // namespace text
