// What the lister views (see list_source.h).
#include "list/list_source.h"

#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "text/ascii_case.h"
#include "text/escaped_text.h"

namespace list {

namespace {

constexpr std::size_t kTitleMax = 78;

bool beginsWithMz(const std::string& path, bool& opened) {
  dos::DosFile file;
  opened = file.open(path, dos::Access::readOnly) == dos::DosError::ok;
  if (!opened) return false;
  char front[2] = {};
  std::size_t got = 0;
  if (file.read(front, 2, got) != dos::DosError::ok) return false;
  (void)file.close();
  return got == 2 && front[0] == 'M' && front[1] == 'Z';
}

std::string cut(std::string s, std::size_t max) {
  if (s.size() > max) s.resize(max);
  return s;
}

}  // namespace

ListSourceError refusal(const std::string& path, std::string_view why) {
  // The path is the user's own, in the terminal's UTF-8: only its controls
  // are escaped.
  return ListSourceError{1, "quobrix: " + text::escapeControls(path) + ": " + std::string(why)};
}

FoundList findList(const std::string& path) {
  FoundList found;
  found.path = path;
  bool opened = false;
  if (beginsWithMz(path, opened) || !opened) return found;

  found.archivePath = dos::toPosix(dos::resolveName(path));
  found.scan = scanArchive(found.archivePath);
  if (!found.scan.libraryFault.empty()) {
    // Without the library an archive cannot be told from a text list.
    found.refused = refusal(path,
                            "libarchive, which tells an archive from a text list, "
                            "cannot be loaded: " +
                                printableName(found.scan.libraryFault));
    return found;
  }
  if (!found.scan.isArchive) {
    found.source.kind = ListKind::plainText;
    found.source.title = cut(dos::lastComponent(path), kTitleMax);
    return found;
  }
  if (!found.scan.error.empty()) {
    found.refused = refusal(path, "the archive cannot be read: " + found.scan.error);
    return found;
  }
  found.candidates =
      !found.scan.executables.empty() ? found.scan.executables : found.scan.textLists;
  if (found.candidates.empty()) {
    found.refused = refusal(
        path, "the archive holds no list (no list executable, no *.TXT, *.LST or FILES.BBS)");
  }
  return found;
}

std::optional<ListSourceError> openMember(const FoundList& found, std::size_t chosen,
                                          ListSource& source) {
  const ArchiveMember& member = found.candidates[chosen];
  const bool executable = !found.scan.executables.empty();
  std::vector<ArchiveMember> members = {member};
  const ArchiveMember* area = executable ? areaFileFor(found.scan, member) : nullptr;
  if (area != nullptr) members.push_back(*area);
  source = ListSource{};
  const std::string failed =
      copyMembers(found.archivePath, members, memberSizeLimit(), source.copies);
  if (!failed.empty()) return refusal(found.path, failed);

  source.kind = executable ? ListKind::listExecutable : ListKind::plainText;
  source.readPath = source.copies[0].path();
  if (area != nullptr) source.infReadPath = source.copies[1].path();
  source.memberName = member.name;
  if (!executable) {
    source.title =
        cut(dos::lastComponent(member.name) + " in " + dos::lastComponent(found.path), kTitleMax);
  }
  return std::nullopt;
}

std::string archiveExportName(const std::string& archivePath) {
  std::string stem = dos::lastComponent(archivePath);
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  if (stem.size() > 4 &&
      text::upperCase(std::string_view(stem).substr(stem.size() - 4)) == ".TAR") {
    stem.resize(stem.size() - 4);
  }
  return dos::directoryPart(archivePath) + stem + ".TXT";
}

}  // namespace list
