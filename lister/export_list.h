// The text export: the list's text copied into a plain text file beside the
// list executable, with the progress on the screen.
#pragma once

#include <string>
#include <vector>

#include "list/export_text.h"
#include "lister/lister.h"

namespace lister {

// The export file's name: the executable's path with its last three
// characters replaced by "TXT" (ALLFILES.EXE gives ALLFILES.TXT).
[[nodiscard]] std::string exportFileName(const std::string& exePath);

// The export file of the list being viewed: exportFileName, or beside the
// archive for a list kept in one.
[[nodiscard]] std::string listExportName(const Lister& lister);

// The export file as the messages name it: the last component of
// listExportName. For a DOS name (eight characters and a three-letter
// extension) this is the program name followed by ".TXT"; a longer Linux name
// keeps every character, so the messages name the file that is really written.
[[nodiscard]] std::string exportShownName(const Lister& lister);

// Copies the list text (from the first-line offset) line by line: a line ends
// at CR (an LF right after it belongs to the line end), a Ctrl-Z ends the
// text, the first 255 characters of a line are kept; each line is written with
// CR LF. Shows the three messages on rows 1, 3 and 5 and leaves the cursor
// shown on row 6. Run-time error when a file operation fails, and (5) when the
// export file would be the executable itself or a symbolic link stands in its
// place (nothing is written through it). The input is read `pieceSize`
// bytes at a time (tests take small pieces to put piece edges everywhere).
// With `utf8` the text is written in UTF-8 by the list's code page (bytes 0 to
// 127 as they are), the lines cut as in the byte-for-byte export. The copy
// is list::exportText's; the screen is this.
void ExportList(Lister& lister, std::size_t pieceSize = list::kExportPiece, bool utf8 = false);

// Whether the export is asked for in UTF-8: "--utf8" (any case) after "/X".
[[nodiscard]] bool isUtf8Export(const std::vector<std::string>& args);

}  // namespace lister
