// The outbound route: the tag list appended to the request file (.REQ) of this
// list's BBS in the mailer's outbound directory, and an empty flow file made
// for that BBS when it has none, so that the mailer calls and asks for them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "config/lister_config.h"
#include "console/console.h"
#include "request/request_outcome.h"
#include "request/tag_list.h"

namespace request {

// The flow file's name with its last component upper-cased: DOS names are
// upper case, so a flavour written as c gives 0119020F.CLO, not 0119020F.cLO.
[[nodiscard]] std::string flowFileNameAsWritten(std::string_view flowFileName);

// Writes the request, in these steps, each checked, none after a failure:
// 1. Without a BBS line for this executable, or with a refused one, no request
//    can be addressed: the names go to the .TAG file and a console line says
//    so (stop, exit code 1).
// 2. A zone outbound or a point directory is always the exact lower-case name
//    binkd opens (a directory of another case beside it is left alone); one
//    that does not exist yet beside an existing outbound directory is made,
//    as mailers make them on demand. The node's files lie in it.
// 3. The node's busy flag is taken, waiting while another program holds it
//    (`layOut` as for waitForBusyFlag); when the wait is given up, the names
//    go to the .TAG file and a console line says so (stop, exit code 5). The
//    flag is removed on every way out.
// 4. The names not in the request file yet (the first word of one of its
//    lines, the same bytes) are appended to it, or to a new one, each with the
//    BBS's password when it asks for one ("FOO.ZIP !secret"); an end mark
//    (Ctrl-Z) in the last 128 bytes cuts the file before it first, and a last
//    line without its end gets one. A write that fails leaves the file as it
//    was before (a new one is removed).
// 5. When no flow file exists (in any case), an empty one is made; an existing
//    one is left byte for byte as it was.
// Failures are run-time errors with the DOS code: 3 for a missing outbound
// directory, 5 for one that cannot be written, 101 for a write that failed; one
// before the names stand in the request file puts them in the .TAG file first.
// Done says how many names were added where (and how many were there already),
// for the exit line.
[[nodiscard]] RequestOutcome WriteOutboundRequest(console::Console& console, const TagList& tagList,
                                                  const config::ListerConfig& config,
                                                  std::string_view exePath,
                                                  const std::function<void()>& layOut = {});

}  // namespace request
