// The list as opened at the program's start (see opened_list.h).
#include "list/opened_list.h"

#include "dos/dos_path.h"
#include "text/ascii_case.h"
#include "text/pad_trim.h"

namespace list {

namespace {

// Turns a list source and the file it was found in into an OpenedList, and derives the names its
// export is written and announced under. openList stores the names first, then opens the file,
// sets its kind and reads past the header; a failure returns at once. The two export methods read
// the fields stored that way and share the placeholder below.
constexpr const char* kFileToName = "FILE";

}  // namespace

std::string OpenedList::exportShownName() const {
  if (exportToStandardOutput) return "standard output";
  if (exportPath.empty()) return kFileToName;
  // A name the command line gave is shown as given.
  return exportNamed ? exportPath : dos::lastComponent(exportPath);
}

std::string OpenedList::exportParameters() const {
  if (named.kind == NamedKind::stream) return std::string(" /x --output ") + kFileToName;
  return " /x";
}

std::string exportFileName(const std::string& path, bool archive) {
  std::string stem = dos::lastComponent(path);
  const std::size_t dot = stem.rfind('.');
  // A dot at index 0 stays, so ".bbs" gives ".bbs.TXT" rather than a bare ".TXT".
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  // The strict size test keeps a stem that is just ".tar" from ending up empty.
  if (archive && stem.size() > 4 &&
      text::upperCase(std::string_view(stem).substr(stem.size() - 4)) == ".TAR") {
    stem.resize(stem.size() - 4);
  }
  return dos::directoryPart(path) + stem + ".TXT";
}

dos::SiteFailure openList(ListSource source, NamedList named, OpenedList& opened,
                          std::size_t bufferSize) {
  // Copied before `named` is moved from below.
  opened.path = named.path;
  opened.programNameExt = text::leftPart(dos::lastComponent(opened.path), 79);
  opened.programName = text::leftPart(dos::baseName(opened.path), 8);
  opened.named = std::move(named);
  opened.source = std::move(source);
  if (opened.named.kind != NamedKind::stream)
    opened.exportPath = exportFileName(opened.path, !opened.source.memberName.empty());
  // Failures name the file as the user named it, not its copy.
  if (const dos::SiteFailure failed = dos::failureAt(
          opened.file.open(opened.readPath(), bufferSize), dos::CheckSite::listOpen, opened.path);
      !failed.ok()) {
    return failed;
  }
  opened.file.setKind(opened.source.kind);
  if (dos::SiteFailure failed =
          readListStart(opened.file, opened.source.kind, opened.path, opened.header);
      !failed.ok()) {
    return failed;
  }
  // readListStart leaves the position just past the header, so this must be taken before any
  // further read.
  opened.firstLineOffset = opened.file.position();
  return {};
}

dos::SiteFailure openList(ListSource source, const std::string& path, OpenedList& opened,
                          std::size_t bufferSize) {
  // The default kind is regular and there is no copy, so readPath falls back to the name.
  NamedList named;
  named.path = path;
  return openList(std::move(source), std::move(named), opened, bufferSize);
}

}  // namespace list
