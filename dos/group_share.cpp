// Files shared with another user through their directory; see group_share.h.
#include "dos/group_share.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dos/dos_path.h"

namespace dos {

void shareLikeItsDirectory(std::string_view name, std::string_view like) {
  const std::string entry = dos::resolveName(name);
  std::string dir = like.empty() ? dos::directoryPart(entry) : dos::resolveName(like);
  // stat fails on an empty path, so the current directory stands in for it.
  if (dir.empty()) dir = ".";
  struct stat dirStat {};
  struct stat entryStat {};
  if (::stat(dir.c_str(), &dirStat) != 0 || (dirStat.st_mode & S_IWGRP) == 0) return;
  if (::lstat(entry.c_str(), &entryStat) != 0) return;
  // lstat does not follow a symbolic link, so a link is turned away here; chmod below would follow
  // it and change its target.
  if (!S_ISREG(entryStat.st_mode) && !S_ISDIR(entryStat.st_mode)) return;
  // The -1 keeps the owner. The group goes first because changing it can clear the setgid bit that
  // chmod sets.
  if (entryStat.st_gid != dirStat.st_gid) (void)::lchown(entry.c_str(), -1, dirStat.st_gid);
  // A file of 0600 becomes 0660; a directory of 0755 under one of 2775 becomes 2775.
  mode_t mode = (entryStat.st_mode & 07777) | S_IRGRP | S_IWGRP;
  if (S_ISDIR(entryStat.st_mode)) mode |= S_IXGRP | (dirStat.st_mode & S_ISGID);
  (void)::chmod(entry.c_str(), mode);
}

}  // namespace dos
