// The lister's side of what it views (see open_list_source.h).
#include "lister/open_list_source.h"

#include <optional>

#include "dos/dos_path.h"
#include "lister/archive_screen.h"
#include "lister/command_line.h"
#include "lister/run_time_error.h"
#include "text/escaped_text.h"

namespace lister {

namespace {

// The most lists a refusal names; a hostile archive may hold thousands.
constexpr std::size_t kNamesShown = 10;

// A list that cannot be viewed ends the program: a temporary copy that failed
// as the run-time error, anything else as the refusal's line.
[[noreturn]] void refuse(const list::ListSourceError& error) {
  ioCheck(error.failure);
  throw error;
}

// The candidates' names for a line on standard error, as the pick list shows them.
std::string candidateNames(const std::vector<list::ArchiveMember>& candidates) {
  std::string names;
  for (std::size_t i = 0; i < candidates.size() && i < kNamesShown; ++i)
    names += (i == 0 ? "" : ", ") + list::printableName(candidates[i].name);
  if (candidates.size() > kNamesShown)
    names += ", and " + std::to_string(candidates.size() - kNamesShown) + " more";
  return names;
}

// The candidate named, else the one the user picks (the only one without
// asking).
std::size_t chooseMember(console::Console& console, const list::FoundList& found,
                         const std::optional<std::string>& member) {
  const std::string& path = found.path;
  const std::vector<list::ArchiveMember>& candidates = found.candidates;
  if (member) {
    if (const std::optional<std::size_t> named = list::candidateNamed(found, *member))
      return *named;
    throw list::refusal(path, "holds no list named " + text::escapeControls(*member) +
                                  " (its lists: " + candidateNames(candidates) + ")");
  }
  if (candidates.size() == 1) return 0;
  if (!console.hasKeyboard()) {
    throw list::refusal(path, "holds several lists (" + candidateNames(candidates) +
                                  "): name one with --member NAME");
  }
  const std::optional<std::size_t> chosen = PickArchiveList(console, path, candidates);
  if (!chosen) throw list::refusal(path, "no list was chosen");
  return *chosen;
}

}  // namespace

list::ListSource OpenListSource(console::Console& console, const list::NamedList& named,
                                const std::optional<std::string>& member) {
  const std::string archiveName = dos::lastComponent(named.path);
  ArchiveProgressLine looking(console, "Looking for the lists in " + archiveName);
  list::FoundList found =
      list::findList(named.path, named.copy ? named.readPath() : "", &looking);
  if (found.refused) refuse(*found.refused);
  if (!found.inArchive()) {
    if (member) {
      list::ListSourceError notArchive =
          list::refusal(named.path, "is no archive, and --member names a list in one");
      notArchive.code = kUsageError;
      throw notArchive;
    }
    return std::move(found.source);
  }
  const std::size_t chosen = chooseMember(console, found, member);
  ArchiveProgressLine copying(
      console,
      "Taking " + dos::lastComponent(found.candidates[chosen].name) + " out of " + archiveName);
  list::ListSource source;
  if (const std::optional<list::ListSourceError> refused =
          list::openMember(found, chosen, source, &copying)) {
    refuse(*refused);
  }
  return source;
}

list::ListSource OpenListSource(console::Console& console, const std::string& path) {
  list::NamedList named;
  named.path = path;
  return OpenListSource(console, named, std::nullopt);
}

list::OpenedList OpenList(console::Console& console, list::NamedList named,
                          const std::optional<std::string>& member, std::size_t bufferSize) {
  list::OpenedList opened;
  list::ListSource source = OpenListSource(console, named, member);
  ioCheck(list::openList(std::move(source), std::move(named), opened, bufferSize));
  return opened;
}

list::OpenedList OpenList(console::Console& console, const std::string& path,
                          std::size_t bufferSize) {
  list::NamedList named;
  named.path = path;
  return OpenList(console, std::move(named), std::nullopt, bufferSize);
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
