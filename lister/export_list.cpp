// The text export (see export_list.h).
#include "lister/export_list.h"

#include "console/fast_write.h"
#include "dos/dos_file.h"
#include "lister/command_line.h"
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

// The export file made: never through a symbolic link; standard output as it is.
dos::DosFile createExportFile(const list::OpenedList& opened) {
  dos::DosFile output;
  if (opened.exportToStandardOutput) {
    ioCheck(output.openStandardOutput(), dos::CheckSite::exportCreate, "standard output");
  } else {
    createCheck(output.createNoLink(opened.exportPath), dos::CheckSite::exportCreate,
                opened.exportPath);
  }
  return output;
}

}  // namespace

list::ListSourceError noPlaceForExport(const std::string& path) {
  list::ListSourceError refused = list::refusal(
      path,
      "is no regular file, so its export has no place beside it: name the export's file with "
      "--output FILE (--output - for standard output)");
  refused.code = kUsageError;
  return refused;
}

void CheckExportTarget(const list::OpenedList& opened) {
  if (opened.exportToStandardOutput) return;
  if (opened.exportPath.empty()) throw noPlaceForExport(opened.path);
  // Creating it would empty what is read, whatever it holds.
  if (dos::sameFile(opened.path, opened.exportPath)) {
    list::ListSourceError refused =
        list::refusal(opened.exportPath,
                      namedFileItself(opened) + std::string("; --output FILE exports elsewhere"));
    refused.code = kUsageError;
    throw refused;
  }
}

void ExportList(console::Console& console, const list::OpenedList& opened, std::size_t pieceSize,
                bool utf8) {
  CheckExportTarget(opened);
  console::Screen& screen = console.screen();
  list::ListFile input;
  ioCheck(input.open(opened.readPath()), dos::CheckSite::exportListOpen, opened.path);
  input.setKind(opened.source.kind);
  input.seek(opened.firstLineOffset);

  const std::string shown = opened.exportShownName();
  console::writeAt(
      screen, 1, 1, 7, 0,
      "Exporting the list contained in " + opened.programNameExt + " to " + shown + ".");
  dos::DosFile output = createExportFile(opened);
  // The counter on row 3 shows the number of the line being copied (the
  // progress exportText tells).
  const auto showCounter = [&](std::int64_t line) {
    console::writeAt(screen, 1, 3, 7, 0, "Exporting line " + text::numberField(line, 5));
    console.presentThrottled();
  };
  ioCheck(list::exportText(input, opened.path, output, utf8 ? &console.listCodePage() : nullptr,
                           pieceSize, showCounter));
  ioCheck(output.close(), dos::CheckSite::exportClose,
          opened.exportToStandardOutput ? "standard output" : opened.exportPath);

  console::writeAt(
      screen, 1, 5, 7, 0,
      "The list contained in " + opened.programNameExt + " has been exported to " + shown + ".");
  console.cursor() = console::Cursor{1, 6, true};
}

}  // namespace lister
