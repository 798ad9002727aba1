// The BBS line of VIVOVERA.CFG: the list executable's name, then the BBS's
// address, the mail flavour and, when the BBS asks for one, its file request
// password after a "!", separated by blanks or tabs
// ("ALLFILES.EXE 2:281/527@fidonet C !secret"). The line is parsed as an
// address or refused with the reason: a request addressed from a guess would
// go to another system. A reason never shows the password.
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
// whose outbound path and own address are already set: the address
// zone:net/node, the zone optional (the own zone then), an optional .point and
// @domain, then one flavour letter of N, F, C, I, D or H in either case, then
// optionally "!" and the password (one word). The outbound path becomes the
// stem of the two outbound file names (in the zone outbound when the zone is
// another number than the own one, in the boss's point directory for a point)
// and the flow and request file names, the BBS address, the crash marker, the
// hold mark and the password are set. With an outbound directory, a zone
// outbound for a zone above 4095 (more than its three hexadecimal digits hold)
// is refused. A line that does not parse sets none of them and gives the
// reason (empty when the line is good).
[[nodiscard]] std::string parseBbsLine(std::string_view line, std::string_view exeName,
                                       char separator, ListerConfig& config);

}  // namespace config
