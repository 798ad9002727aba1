// The text export (see export_list.h).
#include "lister/export_list.h"

#include "console/fast_write.h"
#include "dos/dos_file.h"
#include "lister/run_time_error.h"
#include "text/numbers.h"

namespace lister {

namespace {

// What the file named is, for the export that would write over it.
const char* namedFileItself(const list::OpenedList& opened) {
  if (!opened.source.memberName.empty())
    return "is the archive itself, which the export would empty";
  if (opened.source.plainText()) return "is the list itself, which the export would empty";
  return "is the list executable itself, which the export would empty";
}

// The export file made: never the file named (creating it would empty what
// is read), never through a symbolic link.
dos::DosFile createExportFile(const list::OpenedList& opened) {
  const std::string& name = opened.exportPath;
  if (dos::sameFile(opened.path, name)) {
    throw RunTimeError{dos::code(dos::DosError::accessDenied), dos::CheckSite::exportIntoList, name,
                       namedFileItself(opened)};
  }
  dos::DosFile output;
  createCheck(output.createNoLink(name), dos::CheckSite::exportCreate, name);
  return output;
}

}  // namespace

void ExportList(console::Console& console, const list::OpenedList& opened, std::size_t pieceSize,
                bool utf8) {
  console::Screen& screen = console.screen();
  list::ListFile input;
  ioCheck(input.open(opened.readPath()), dos::CheckSite::exportListOpen, opened.path);
  input.setKind(opened.source.kind);
  input.seek(opened.firstLineOffset);

  console::writeAt(screen, 1, 1, 7, 0,
                   "Exporting the list contained in " + opened.programNameExt + " to " +
                       opened.exportShownName() + ".");
  dos::DosFile output = createExportFile(opened);
  // The counter on row 3 shows the number of the line being copied (the
  // progress exportText tells).
  const auto showCounter = [&](std::int64_t line) {
    console::writeAt(screen, 1, 3, 7, 0, "Exporting line " + text::numberField(line, 5));
    console.presentThrottled();
  };
  ioCheck(list::exportText(input, opened.path, output, utf8 ? &console.listCodePage() : nullptr,
                           pieceSize, showCounter));
  ioCheck(output.close(), dos::CheckSite::exportClose, opened.exportPath);

  console::writeAt(screen, 1, 5, 7, 0,
                   "The list contained in " + opened.programNameExt + " has been exported to " +
                       opened.exportShownName() + ".");
  console.cursor() = console::Cursor{1, 6, true};
}

}  // namespace lister
