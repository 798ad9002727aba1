// The BBS line of VIVOVERA.CFG: the list executable's name, then the BBS's
// address and the mail flavour, separated by blanks or tabs
// ("ALLFILES.EXE 2:281/527@fidonet C"). The line is parsed as an address or
// refused with the reason: a request addressed from a guess would go to
// another system.
#pragma once

#include <string>
#include <string_view>

namespace config {

struct ListerConfig;

// Whether `line`, after blanks or tabs, starts with `exeName` (upper-cased,
// with its extension) followed by a blank, a tab or the line's end; case is
// not compared.
[[nodiscard]] bool isBbsLineFor(std::string_view line, std::string_view exeName);

// Parses the BBS line `line` (one that isBbsLineFor `exeName`) into `config`,
// whose outbound path, own zone text and own address are already set: the
// address zone:net/node, the zone optional (the own zone then), an optional
// .point and @domain, then one flavour letter of N, F, C, I, D or H in either
// case. The outbound path becomes the stem of the two outbound file names (in
// the zone outbound when the zone text differs from the own one, in the
// boss's point directory for a point) and the flow and request file names,
// the BBS address and the crash marker are set. A line that does not parse
// sets none of them and gives the reason (empty when the line is good).
[[nodiscard]] std::string parseBbsLine(std::string_view line, std::string_view exeName,
                                       char separator, ListerConfig& config);

}  // namespace config
