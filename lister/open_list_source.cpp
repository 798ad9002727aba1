// The lister's side of what it views (see open_list_source.h).
#include "lister/open_list_source.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "console/pick_list.h"

namespace lister {

namespace {

constexpr std::size_t kPickWidthMin = 12;
constexpr std::size_t kPickWidthMax = 60;

// The candidate the user picks (the only one without asking).
std::size_t chooseMember(console::Console& console, const std::string& path,
                         const std::vector<list::ArchiveMember>& candidates) {
  if (candidates.size() == 1) return 0;
  std::size_t width = kPickWidthMin;
  std::vector<std::string> items;
  for (const list::ArchiveMember& m : candidates) {
    items.push_back(m.name);
    width = std::max(width, m.name.size());
  }
  width = std::min(width, kPickWidthMax);
  const console::PickResult picked =
      console::pickList(console, items, static_cast<int>(width), false);
  // Enter or the left button choose; Esc and the right button choose nothing.
  if (picked.end != console::PickEnd::enter && picked.end != console::PickEnd::leftButton)
    throw list::refusal(path, "no list was chosen");
  return picked.highlighted;
}

}  // namespace

list::ListSource OpenListSource(console::Console& console, const std::string& path) {
  list::FoundList found = list::findList(path);
  if (found.refused) throw *found.refused;
  if (!found.inArchive()) return std::move(found.source);
  const std::size_t chosen = chooseMember(console, path, found.candidates);
  list::ListSource source;
  if (const std::optional<list::ListSourceError> refused =
          list::openMember(found, chosen, source)) {
    throw *refused;
  }
  return source;
}

void CheckExportTarget(const list::ListSource& source, const std::string& namedPath,
                       const std::string& exportPath) {
  if (const std::optional<list::ListSourceError> refused =
          list::exportRefusal(source, namedPath, exportPath)) {
    throw *refused;
  }
}

dos::DosError LoadConfigFor(const list::ListSource& source, const std::string& namedPath,
                            config::ListerConfig& config, std::string_view fileName,
                            std::string* refusal) {
  const dos::DosError loaded = config::LoadConfig(namedPath, config, fileName, refusal);
  if (loaded != dos::DosError::ok || source.memberName.empty()) return loaded;
  // A line for the archive, even one that is refused, is the archive's line.
  if (config.bbsLineNumber != 0) return loaded;
  return config::LoadConfig(source.memberName, config, fileName, refusal);
}

}  // namespace lister
