// The text export (see export_list.h).
#include "lister/export_list.h"

#include "console/fast_write.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "list/export_text.h"
#include "text/ascii_case.h"
#include "text/numbers.h"

namespace lister {

std::string exportFileName(const std::string& exePath) {
  const std::size_t keep = exePath.size() >= 3 ? exePath.size() - 3 : 0;
  return exePath.substr(0, keep) + "TXT";
}

bool isUtf8Export(const std::vector<std::string>& args) {
  return args.size() >= 2 && text::upperCase(args[1]) == "--UTF8";
}

std::string listExportName(const Lister& lister) {
  const std::string& beside = lister.source().exportPath;
  return beside.empty() ? exportFileName(lister.exePath()) : beside;
}

std::string exportShownName(const Lister& lister) {
  return dos::lastComponent(listExportName(lister));
}

void ExportList(Lister& lister, std::size_t pieceSize, bool utf8) {
  console::Console& console = lister.console();
  console::Screen& screen = console.screen();
  const std::string outputName = listExportName(lister);
  const std::string txtName = exportShownName(lister);

  list::ListFile input;
  ioCheck(input.open(lister.source().pathToRead(lister.exePath())), dos::CheckSite::exportListOpen,
          lister.exePath());
  input.seek(lister.page().firstLineOffset());

  console::writeAt(
      screen, 1, 1, 7, 0,
      "Exporting the list contained in " + lister.programNameExt() + " to " + txtName + ".");
  // Creating the export file would empty the executable it is read from.
  if (dos::sameFile(lister.exePath(), outputName)) {
    throw RunTimeError{dos::code(dos::DosError::accessDenied), dos::CheckSite::exportIntoList,
                       outputName, "is the list executable itself, which the export would empty"};
  }
  dos::DosFile output;
  createCheck(output.createNoLink(outputName), dos::CheckSite::exportCreate, outputName);
  // The counter on row 3 shows the number of the line being copied (the
  // progress exportText tells).
  const auto showCounter = [&](std::int64_t line) {
    console::writeAt(screen, 1, 3, 7, 0, "Exporting line " + text::numberField(line, 5));
    console.presentThrottled();
  };
  ioCheck(list::exportText(input, lister.exePath(), output,
                           utf8 ? &console.listCodePage() : nullptr, pieceSize, showCounter));
  ioCheck(output.close(), dos::CheckSite::exportClose, outputName);

  console::writeAt(screen, 1, 5, 7, 0,
                   "The list contained in " + lister.programNameExt() + " has been exported to " +
                       txtName + ".");
  console.cursor().col = 1;
  console.cursor().row = 6;
  console.cursor().visible = true;
}

}  // namespace lister
