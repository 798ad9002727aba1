// The header of the list that is appended to a list executable, read from the
// list file: where it starts (from the executable's DOS header), and the BBS's
// name, sysop, phone number, three information lines and the kind of list
// (their bytes as list_format.h gives them).
#pragma once

#include <string>

#include "dos/site_failure.h"
#include "list/list_format.h"

namespace list {

class ListFile;

// Reads the DOS header at the start of `list`, then the list header at the
// list start into `header` (decodeListHeader). Leaves the read position at the
// first line of the list text. A file that ends inside either header is a
// failure of code 100 at the check site of the field it ends in, with its
// reason in plain words; `path` is the file the failure names.
[[nodiscard]] dos::SiteFailure readListHeader(ListFile& list, const std::string& path,
                                              ListHeader& header);

// What precedes the text of the list of `kind` open in `list`: a list
// executable's headers (readListHeader); nothing for a plain-text list, all
// text from offset 0 (`header` empty). Leaves the read position at the first
// line.
[[nodiscard]] dos::SiteFailure readListStart(ListFile& list, ListKind kind, const std::string& path,
                                             ListHeader& header);

}  // namespace list
