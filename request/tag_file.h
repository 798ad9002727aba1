// The tag route: the tag list written to <program name>.TAG in the current
// directory, one name per line ended by CR LF, replacing an older file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "request/request_outcome.h"
#include "request/tag_list.h"

namespace request {

// The program file's name without directory and extension (at most 8
// characters) followed by ".TAG": no directory, so it lies in the current one.
[[nodiscard]] std::string tagFileName(std::string_view exePath);

// A name as a request asks for it: the name, and " !" and the BBS's password
// when it asks for one ("FOO.ZIP !secret"); a request line and a netmail
// subject both carry it.
[[nodiscard]] std::string requestText(std::string_view name, std::string_view password);

// The names, in order, each as requestText gives it and followed by CR LF.
[[nodiscard]] std::string requestLines(const std::vector<std::string>& names,
                                       std::string_view password = {});

// Writes the tag file. A failure is a run-time error with the DOS code (that
// of the create, or 101 for a write that did not go through); a file that
// could not be written whole is removed rather than left cut short. A
// symbolic link in its place is refused (5), and nothing is written through it.
[[nodiscard]] RequestOutcome WriteTagFile(const TagList& tagList, std::string_view exePath);

}  // namespace request
