// What the lister views: a list executable, a plain-text list (a file that
// does not begin with the DOS header's "MZ": ALLFILES.TXT, FILES.BBS), or
// either of them kept in an archive; where its bytes are read from and the
// names it goes by. The path the user named keeps standing for "the program's
// own path" (the status line, the .TAG file, VIVOVERA.CFG's BBS line); an
// archive's member is read from an unnamed temporary copy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/lister_config.h"
#include "console/console.h"
#include "dos/dos_error.h"
#include "lister/temp_copy.h"

namespace lister {

enum class ListKind { listExecutable, plainText };

struct ListSource {
  ListKind kind = ListKind::listExecutable;
  // Where the list's bytes are read from; empty: the named path itself.
  std::string readPath;
  // The area file copied out of the archive; empty: looked up by its name.
  std::string infReadPath;
  // The list's path inside the archive; empty when there is no archive.
  std::string memberName;
  // The title bar of a plain-text list (its name, and the archive's).
  std::string title;
  // The export file; empty: the named path with "TXT" for its last three
  // characters.
  std::string exportPath;
  // The temporary copies, open for as long as the list is viewed.
  std::vector<TempCopy> copies;

  [[nodiscard]] bool plainText() const { return kind == ListKind::plainText; }
  [[nodiscard]] const std::string& pathToRead(const std::string& named) const {
    return readPath.empty() ? named : readPath;
  }
};

// A list that cannot be viewed, said in one line for standard error
// ("quobrix: ALLFILES.ZIP: ..."), with the exit code: 1, or 2 for a command
// line that asks for something that cannot be done.
struct ListSourceError {
  int code = 1;
  std::string line;
};

// Finds what `path` holds. A file that cannot be opened is left to the list's
// own open, which reports it. An archive's candidates are its list executables
// (each with the area file of the same name when it holds one), or when there
// is none its plain-text lists; with several the console's pick list asks
// which. Throws ListSourceError for a damaged archive or member, an archive
// without a list, a member too large to copy, or no choice made.
[[nodiscard]] ListSource OpenListSource(console::Console& console, const std::string& path);

// The export file of a list kept in an archive: beside the archive, named by
// it with ".TXT" for its extension (and for a ".tar" before that):
// LISTS.ZIP gives LISTS.TXT, lists.tar.gz lists.TXT.
[[nodiscard]] std::string archiveExportName(const std::string& archivePath);

// The export of a plain-text list or of a list in an archive would write over
// the file named (ALLFILES.TXT exported to ALLFILES.TXT): ListSourceError 2.
void CheckExportTarget(const ListSource& source, const std::string& namedPath,
                       const std::string& exportPath);

// VIVOVERA.CFG (the file `fileName`) for the list: its BBS line is looked for
// by the named file's name, and for a list in an archive, when no line names
// the archive, then by the list's own name inside it.
[[nodiscard]] dos::DosError LoadConfigFor(const ListSource& source, const std::string& namedPath,
                                          config::ListerConfig& config,
                                          std::string_view fileName = config::kConfigFileName);

}  // namespace lister
