// Files shared with a program that runs as another user (Debian's binkd and
// its tosser run as ftn): what the viewer makes in the mailer's directories (the
// request file, the flow file, the busy flag, a zone or point directory, a
// netmail message) is group-writable when the directory it is made in is,
// whatever the umask, and takes that directory's group, so that the mailer can
// remove the files, mark a message sent and make its own flags in the
// directories. In a directory that is not group-writable the umask rules.
#pragma once

#include <string_view>

namespace dos {

// Gives the entry `name`, just made, the group and the group write permission
// of the directory `like` (by default the one it lies in), when that directory
// is group-writable; a directory made also takes its setgid bit. A zone
// outbound, made beside the outbound directory, is made like that one.
// Failures change nothing and are not reported: the entry then stays as the
// umask made it.
void shareLikeItsDirectory(std::string_view name, std::string_view like = {});

}  // namespace dos
