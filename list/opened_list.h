// The list as opened at the program's start, for the export and the lister
// alike: the names it goes by, the file named (with a stream's copy), what it
// holds (the list source, with the temporary copies of a list kept in an
// archive), its header, where its first line starts, the export file, and the
// list file itself, open and read up to the first line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/site_failure.h"
#include "list/list_file.h"
#include "list/list_header.h"
#include "list/list_source.h"
#include "list/named_list.h"

namespace list {

struct OpenedList {
  // The path as the user named it: the program's own path of the messages,
  // the status line, the .TAG file and VIVOVERA.CFG's BBS line.
  std::string path;
  // Its last component, at most 79 characters ("ALLFILES.EXE").
  std::string programNameExt;
  // Without the extension, at most 8 characters ("ALLFILES").
  std::string programName;
  // The file named; a stream's bytes in its copy.
  NamedList named;
  ListSource source;
  // Empty for a plain-text list.
  ListHeader header;
  // Where line 1 starts: the lower bound of every line start.
  std::int64_t firstLineOffset = 0;
  // The file the export writes: beside the list (exportFileName), or the one
  // the command line names; empty for a stream, which has no place beside it.
  std::string exportPath;
  // The command line named the export's file (exportPath), or standard output.
  bool exportNamed = false;
  bool exportToStandardOutput = false;
  // Open read only, the read position at the first line once opened.
  ListFile file;

  // Where the list's bytes are read from: the path, the stream's copy, or the
  // copy out of the archive.
  [[nodiscard]] std::string readPath() const {
    return source.readPath.empty() ? named.readPath() : source.readPath;
  }
  // The export file as the messages name it: the last component of the file
  // beside the list, the file the command line named as named, "standard
  // output", or "FILE" for a stream's export yet to be named.
  [[nodiscard]] std::string exportShownName() const;
  // What follows the program's name in the command that exports the list:
  // " /x", and for a stream " /x --output FILE".
  [[nodiscard]] std::string exportParameters() const;
  // Nothing after the header: no line to show or to export.
  [[nodiscard]] bool empty() const { return firstLineOffset >= file.size(); }
};

// The export file of a list: beside it, its name without its extension (the
// text from its last full stop, when that is not its first character; for an
// archive a ".tar" before it too) followed by ".TXT": ALLFILES.EXE gives
// ALLFILES.TXT, lists/ab lists/ab.TXT, lists.tar.gz (an archive) lists.TXT.
[[nodiscard]] std::string exportFileName(const std::string& path, bool archive = false);

// Opens the list `source` found in the file `named` into `opened`: the names,
// the export file, the list file (through a read buffer of `bufferSize` bytes)
// and what precedes its text (readListStart). A failure to open the file is
// handed up at the list's open check site, one inside its header as
// readListStart gives it; `opened` is then not to be used.
[[nodiscard]] dos::SiteFailure openList(ListSource source, NamedList named, OpenedList& opened,
                                        std::size_t bufferSize = ListFile::kBufferSize);
// The same for a regular file named `path`.
[[nodiscard]] dos::SiteFailure openList(ListSource source, const std::string& path,
                                        OpenedList& opened,
                                        std::size_t bufferSize = ListFile::kBufferSize);

}  // namespace list
