// A BBS's file base turned into list text: an areas file names each area and
// its directory; each directory's FILES.BBS describes its files; the sizes and
// dates come from the disk. The text is in the chosen code page with CR LF
// lines, every area starting with its heading.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "tools/mklist/code_page.h"

namespace mklist {

struct FileBaseOptions {
  bool describedOnly = false;                    // leave out files FILES.BBS does not describe
  std::optional<std::time_t> since;              // a new-files list: only files dated since then
  bool followLinks = false;                      // list what the links in the areas point to
  const InputCodePage* inputCodePage = nullptr;  // the file base's text, when not UTF-8
};

struct FileBaseArea {
  int number = 0;       // its place in the areas file, from 1
  std::string name;     // in the code page
  long long firstLine;  // the line (from 1) of its heading in the text
};

struct FileBaseList {
  std::string text;
  std::vector<FileBaseArea> areas;
};

// Reads the areas file and every area's directory. Bad lines are usage errors
// naming the file and line; a directory that cannot be read is an I/O error.
// Warnings (an area without FILES.BBS, a link not followed, a file whose name
// the list cannot hold, left out) go to standard error.
[[nodiscard]] FileBaseList readFileBase(const std::string& areasPath,
                                        const FileBaseOptions& options, const CodePage& codePage);

// The columns of a file's line: the name in 12, a blank, the size right-aligned
// in 9, a blank, the date MM-DD-YY, two blanks, then the description. A longer
// name stands on a line of its own before them.
inline constexpr std::size_t kNameWidth = 12;
inline constexpr std::size_t kDescriptionColumn = 33;  // blanks in front of a description

}  // namespace mklist
