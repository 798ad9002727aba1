// The list as opened at the program's start (see opened_list.h).
#include "list/opened_list.h"

#include "dos/dos_path.h"
#include "text/pad_trim.h"

namespace list {

std::string OpenedList::exportShownName() const { return dos::lastComponent(exportPath); }

std::string exportFileName(const std::string& path) {
  const std::size_t keep = path.size() >= 3 ? path.size() - 3 : 0;
  return path.substr(0, keep) + "TXT";
}

dos::SiteFailure openList(ListSource source, const std::string& path, OpenedList& opened,
                          std::size_t bufferSize) {
  opened.path = path;
  opened.programNameExt = text::leftPart(dos::lastComponent(path), 79);
  opened.programName = text::leftPart(dos::baseName(path), 8);
  opened.source = std::move(source);
  opened.exportPath =
      opened.source.memberName.empty() ? exportFileName(path) : archiveExportName(path);
  // Failures name the file as the user named it, not its copy.
  if (const dos::SiteFailure failed = dos::failureAt(
          opened.file.open(opened.readPath(), bufferSize), dos::CheckSite::listOpen, path);
      !failed.ok()) {
    return failed;
  }
  opened.file.setKind(opened.source.kind);
  if (dos::SiteFailure failed = readListStart(opened.file, opened.source.kind, path, opened.header);
      !failed.ok()) {
    return failed;
  }
  opened.firstLineOffset = opened.file.position();
  return {};
}

}  // namespace list
