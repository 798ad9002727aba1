// The list as opened at the program's start, for the export and the lister
// alike: the names it goes by, what the named file holds (the list source,
// with the temporary copies of a list kept in an archive), its header, where
// its first line starts, the export file, and the list file itself, open and
// read up to the first line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/site_failure.h"
#include "list/list_file.h"
#include "list/list_header.h"
#include "list/list_source.h"

namespace list {

struct OpenedList {
  // The path as the user named it: the program's own path of the messages,
  // the status line, the .TAG file and VIVOVERA.CFG's BBS line.
  std::string path;
  // Its last component, at most 79 characters ("ALLFILES.EXE").
  std::string programNameExt;
  // Without the extension, at most 8 characters ("ALLFILES").
  std::string programName;
  ListSource source;
  // Empty for a plain-text list.
  ListHeader header;
  // Where line 1 starts: the lower bound of every line start.
  std::int64_t firstLineOffset = 0;
  // The file the export writes: the path with "TXT" for its last three
  // characters, or beside the archive for a list kept in one.
  std::string exportPath;
  // Open read only, the read position at the first line once opened.
  ListFile file;

  // Where the list's bytes are read from: the path, or the copy out of the archive.
  [[nodiscard]] const std::string& readPath() const { return source.pathToRead(path); }
  // The export file as the messages name it: its last component.
  [[nodiscard]] std::string exportShownName() const;
  // Nothing after the header: no line to show or to export.
  [[nodiscard]] bool empty() const { return firstLineOffset >= file.size(); }
};

// The export file of a list executable or a plain-text list: `path` with its
// last three characters replaced by "TXT" (ALLFILES.EXE gives ALLFILES.TXT).
[[nodiscard]] std::string exportFileName(const std::string& path);

// Opens the list `source` found in the file named `path` into `opened`: the
// names, the export file, the list file (through a read buffer of
// `bufferSize` bytes) and what precedes its text (readListStart). A failure to
// open the file is handed up at the list's open check site, one inside its
// header as readListStart gives it; `opened` is then not to be used.
[[nodiscard]] dos::SiteFailure openList(ListSource source, const std::string& path,
                                        OpenedList& opened,
                                        std::size_t bufferSize = ListFile::kBufferSize);

}  // namespace list
