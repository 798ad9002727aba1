// The text export: the list's text copied into a plain text file beside the
// list, with the progress on the screen.
#pragma once

#include <cstddef>

#include "console/console.h"
#include "list/export_text.h"
#include "list/opened_list.h"

namespace lister {

// The one check of where the export goes, before anything is shown or
// written: never over the file named, whatever it holds (a list executable,
// a plain-text list or an archive named LIST.TXT, or --output naming it), and
// a stream needs --output. Throws the refusal in one line, exit code 2.
void CheckExportTarget(const list::OpenedList& opened);

// The refusal of an export of the stream `path` that names no file.
[[nodiscard]] list::ListSourceError noPlaceForExport(const std::string& path);

// Copies the text of the opened list (from its first-line offset) into its
// export file line by line: a line ends at CR (an LF right after it belongs to
// the line end), a Ctrl-Z ends the text, the first 255 characters of a line
// are kept; each line is written with CR LF. The list is opened a second time
// for it. Shows the three messages on rows 1, 3 and 5 and leaves the cursor
// shown on row 6. First CheckExportTarget; then a run-time error when a file
// operation fails, and (5) when a symbolic link stands in the export file's
// place: nothing is written through it. The input is
// read `pieceSize` bytes at a time (tests take small pieces to put piece edges
// everywhere). With `utf8` the text is written in UTF-8 by the console's list
// code page (bytes 0 to 127 as they are), the lines cut as in the
// byte-for-byte export. The copy is list::exportText's; the screen is this.
void ExportList(console::Console& console, const list::OpenedList& opened,
                std::size_t pieceSize = list::kExportPiece, bool utf8 = false);

}  // namespace lister
