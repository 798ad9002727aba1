// What the lister views (see list_source.h).
#include "lister/list_source.h"

#include <algorithm>

#include "console/pick_list.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "lister/archive_member.h"
#include "text/ascii_case.h"
#include "text/escaped_text.h"

namespace lister {

namespace {

constexpr std::size_t kTitleMax = 78;
constexpr std::size_t kPickWidthMin = 12;
constexpr std::size_t kPickWidthMax = 60;

// Throws and so never returns; callers go straight on after it as if the tested condition no
// longer held, which is why no return follows a call. The code is 1 unless the caller passes
// another.
[[noreturn]] void refuse(const std::string& path, const std::string& why, int code = 1) {
  // The path is the user's own, in the terminal's UTF-8: only its controls
  // are escaped.
  throw ListSourceError{code, "quobrix: " + text::escapeControls(path) + ": " + why};
}

// Two answers in one call: the result says whether the first two bytes are "MZ", `opened` whether
// the file could be opened at all. A failed read gives false with `opened` true.
bool beginsWithMz(const std::string& path, bool& opened) {
  dos::DosFile file;
  opened = file.open(path, dos::Access::readOnly) == dos::DosError::ok;
  if (!opened) return false;
  char front[2] = {};
  std::size_t got = 0;
  if (file.read(front, 2, got) != dos::DosError::ok) return false;
  (void)file.close();
  // A file of 0 or 1 bytes leaves `got` below 2 and counts as not beginning with "MZ".
  return got == 2 && front[0] == 'M' && front[1] == 'Z';
}

std::string cut(std::string s, std::size_t max) {
  if (s.size() > max) s.resize(max);
  return s;
}

// The result refers to an element of `candidates`, so that vector must outlive its use.
// `candidates` must not be empty.
const ArchiveMember& chooseMember(console::Console& console, const std::string& path,
                                  const std::vector<ArchiveMember>& candidates) {
  if (candidates.size() == 1) return candidates.front();
  std::size_t width = kPickWidthMin;
  std::vector<std::string> items;
  for (const ArchiveMember& m : candidates) {
    items.push_back(m.name);
    width = std::max(width, m.name.size());
  }
  // The longest name sets the width within 12 to 60: names of 8 and 20 bytes give 20, a longest
  // one of 75 gives 60.
  width = std::min(width, kPickWidthMax);
  const console::PickResult picked =
      console::pickList(console, items, static_cast<int>(width), false);
  // Any end key but these two counts as no choice and throws, so `highlighted` is used as an index
  // only after a choice.
  if (picked.endKey != 13 && picked.endKey != 133) refuse(path, "no list was chosen");
  return candidates[picked.highlighted];
}

}  // namespace

ListSource OpenListSource(console::Console& console, const std::string& path) {
  ListSource source;
  bool opened = false;
  // beginsWithMz has to run first, as it sets `opened`. The untouched source returned here means a
  // list executable read from the named path.
  if (beginsWithMz(path, opened) || !opened) return source;

  const std::string resolved = dos::toPosix(dos::resolveName(path));
  const ArchiveScan scan = scanArchive(resolved);
  if (!scan.isArchive) {
    source.kind = ListKind::plainText;
    source.title = cut(dos::lastComponent(path), kTitleMax);
    return source;
  }
  if (!scan.error.empty()) refuse(path, "the archive cannot be read: " + scan.error);
  const bool executable = !scan.executables.empty();
  // One list executable is enough to leave the text lists out of the choice.
  const std::vector<ArchiveMember>& candidates = executable ? scan.executables : scan.textLists;
  if (candidates.empty()) {
    refuse(path, "the archive holds no list (no list executable, no *.TXT, *.LST or FILES.BBS)");
  }
  const ArchiveMember& chosen = chooseMember(console, path, candidates);
  // The order matters: the chosen list goes first and the area file second, because copies[0] and
  // copies[1] are read back by position below.
  std::vector<ArchiveMember> members = {chosen};
  const ArchiveMember* area = executable ? areaFileFor(scan, chosen) : nullptr;
  if (area != nullptr) members.push_back(*area);
  const std::string failed = copyMembers(resolved, members, memberSizeLimit(), source.copies);
  if (!failed.empty()) refuse(path, failed);

  source.kind = executable ? ListKind::listExecutable : ListKind::plainText;
  source.readPath = source.copies[0].path();
  if (area != nullptr) source.infReadPath = source.copies[1].path();
  source.memberName = chosen.name;
  if (!executable) {
    source.title =
        cut(dos::lastComponent(chosen.name) + " in " + dos::lastComponent(path), kTitleMax);
  }
  source.exportPath = archiveExportName(path);
  return source;
}

std::string archiveExportName(const std::string& archivePath) {
  std::string stem = dos::lastComponent(archivePath);
  const std::size_t dot = stem.rfind('.');
  // A dot in first place is no extension: ".zip" stays whole and gives ".zip.TXT".
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  // The size must exceed 4 so that something is left of the name: "a.tar" becomes "a", but ".tar"
  // stays.
  if (stem.size() > 4 &&
      text::upperCase(std::string_view(stem).substr(stem.size() - 4)) == ".TAR") {
    stem.resize(stem.size() - 4);
  }
  return dos::directoryPart(archivePath) + stem + ".TXT";
}

void CheckExportTarget(const ListSource& source, const std::string& namedPath,
                       const std::string& exportPath) {
  // A list executable named directly is not checked here.
  if (!source.plainText() && source.memberName.empty()) return;
  if (!dos::sameFile(namedPath, exportPath)) return;
  refuse(namedPath,
         "the export to " + text::escapeControls(dos::lastComponent(exportPath)) +
             " would overwrite the " + (source.memberName.empty() ? "list" : "archive") + " itself",
         2);
}

dos::DosError LoadConfigFor(const ListSource& source, const std::string& namedPath,
                            config::ListerConfig& config, std::string_view fileName) {
  const dos::DosError loaded = config::LoadConfig(namedPath, config, fileName);
  // The member's name is tried only after a first load that succeeded and left bbsLineNumber at 0;
  // the second load goes into the same `config`.
  if (loaded != dos::DosError::ok || source.memberName.empty()) return loaded;
  // A line for the archive, even one that is refused, is the archive's line.
  if (config.bbsLineNumber != 0) return loaded;
  return config::LoadConfig(source.memberName, config, fileName);
}

}  // namespace lister
