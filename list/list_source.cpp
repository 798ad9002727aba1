// What the lister views (see list_source.h).
#include "list/list_source.h"

#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "text/ascii_case.h"
#include "text/escaped_text.h"

namespace list {

namespace {

constexpr std::size_t kTitleMax = 78;

// The first bytes of the file, up to 8; `opened` false when it cannot be
// opened (the list's own open reports why).
std::string frontOf(const std::string& path, bool& opened) {
  dos::DosFile file;
  opened = file.open(path, dos::Access::readOnly) == dos::DosError::ok;
  if (!opened) return {};
  char front[8] = {};
  std::size_t got = 0;
  if (file.read(front, sizeof front, got) != dos::DosError::ok) got = 0;
  (void)file.close();
  return std::string(front, got);
}

// The signatures of archive formats that are text, which a text list may
// begin with: cpio's ASCII headers and WARC's.
bool beginsWithTextSignature(std::string_view front) {
  for (const std::string_view signature : {"070707", "070701", "070702", "070727", "WARC/"}) {
    if (front.starts_with(signature)) return true;
  }
  return false;
}

std::string cut(std::string s, std::size_t max) {
  if (s.size() > max) s.resize(max);
  return s;
}

}  // namespace

ListSourceError refusal(const std::string& path, std::string_view why) {
  // The path is the user's own, in the terminal's UTF-8: only its controls
  // are escaped.
  return ListSourceError{1, "quobrix: " + text::escapeControls(path) + ": " + std::string(why), {}};
}

ListSourceError refusal(const std::string& path, const ArchiveFailure& failure) {
  if (!failure.tempFailure.ok()) return ListSourceError{1, {}, failure.tempFailure};
  return refusal(path, failure.refusal);
}

FoundList findList(const std::string& path, const std::string& readPath, ArchiveWatch* watch,
                   bool copyAhead) {
  FoundList found;
  found.path = path;
  const std::string& bytes = readPath.empty() ? path : readPath;
  bool opened = false;
  const std::string front = frontOf(bytes, opened);
  if (!opened || front.starts_with("MZ")) return found;

  found.archivePath = dos::toPosix(dos::resolveName(bytes));
  found.scan = scanArchive(found.archivePath, memberSizeLimit(), watch, copyAhead);
  if (!found.scan.libraryFault.empty()) {
    // Without the library an archive cannot be told from a text list.
    found.refused = refusal(path,
                            "libarchive, which tells an archive from a text list, "
                            "cannot be loaded: " +
                                printableName(found.scan.libraryFault));
    return found;
  }
  const bool textAfterAll =
      found.scan.entries == 0 && !found.scan.compressed && beginsWithTextSignature(front);
  if (!found.scan.isArchive || textAfterAll) {
    found.scan = ArchiveScan{};
    found.source.kind = ListKind::plainText;
    found.source.title = cut(dos::lastComponent(path), kTitleMax);
    return found;
  }
  if (found.scan.failure.failed()) {
    found.refused = refusal(path, found.scan.failure);
    return found;
  }
  found.candidatesAreExecutables = !found.scan.executables.empty();
  found.candidates =
      std::move(found.candidatesAreExecutables ? found.scan.executables : found.scan.textLists);
  found.scan.executables.clear();
  found.scan.textLists.clear();
  if (found.candidates.empty()) {
    found.refused = refusal(
        path, "the archive holds no list (no list executable, no *.TXT, *.LST or FILES.BBS)");
  }
  return found;
}

std::optional<ListSourceError> openMember(FoundList& found, std::size_t chosen, ListSource& source,
                                          ArchiveWatch* watch) {
  const ArchiveMember& member = found.candidates[chosen];
  const bool executable = found.candidatesAreExecutables;
  std::vector<ArchiveMember> members = {member};
  const ArchiveMember* area = executable ? areaFileFor(found.scan, member) : nullptr;
  if (area != nullptr) members.push_back(*area);
  source = ListSource{};
  source.copies.resize(members.size());
  // What the archive's first reading copied already is taken as it is; the
  // rest is copied in a reading of its own.
  std::vector<ArchiveMember> missing;
  std::vector<std::size_t> slots;
  for (std::size_t i = 0; i < members.size(); ++i) {
    MemberCopy* made = copyOf(found.scan, members[i].index);
    if (made == nullptr) {
      missing.push_back(members[i]);
      slots.push_back(i);
    } else if (made->failure.failed()) {
      return refusal(found.path, made->failure);
    } else {
      source.copies[i] = std::move(made->copy);
    }
  }
  if (!missing.empty()) {
    std::vector<TempCopy> copies;
    const ArchiveFailure failed =
        copyMembers(found.archivePath, missing, memberSizeLimit(), copies, watch);
    if (failed.failed()) return refusal(found.path, failed);
    for (std::size_t k = 0; k < slots.size(); ++k) source.copies[slots[k]] = std::move(copies[k]);
  }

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

std::optional<std::size_t> candidateNamed(const FoundList& found, std::string_view name) {
  const std::string wanted = text::upperCase(name);
  for (std::size_t i = 0; i < found.candidates.size(); ++i) {
    if (text::upperCase(found.candidates[i].name) == wanted) return i;
  }
  return std::nullopt;
}

}  // namespace list
