// An area's directory as the generator reads it: its regular files with their
// sizes and dates, and its FILES.BBS (found in any case). Anyone who can put a
// file into an area can put a symbolic link there, so links are not followed
// unless the sysop asks for it (--follow-links): a link in an area (the
// directory itself, FILES.BBS, a file) is skipped with a warning. What is read
// is opened without following a link and checked through its descriptor.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace mklist {

struct DiskFile {
  std::string name;  // as on the disk
  std::string key;   // the name in ASCII lower case, for ordering and matching
  long long size = 0;
  std::time_t modified = 0;
  bool described = false;
};

struct AreaDirectory {
  bool leftOut = false;          // the directory is a link not followed
  std::vector<DiskFile> files;   // without regard to ASCII case, then byte by byte
  std::string descriptionsPath;  // FILES.BBS's path, empty when there is none
  std::string descriptions;      // its bytes
};

// The directory `dir` of the area that `where` ("areas.txt:3") names. Dot
// files and FILES.BBS are no files of the area; neither is anything but a
// regular file. A directory or a FILES.BBS that cannot be read is an I/O error.
[[nodiscard]] AreaDirectory readAreaDirectory(const std::string& dir, const std::string& where,
                                              bool followLinks);

}  // namespace mklist
