// The lister's side of what it views (see open_list_source.h).
#include "lister/open_list_source.h"

#include <optional>

#include "dos/dos_path.h"
#include "lister/archive_screen.h"
#include "lister/run_time_error.h"

namespace lister {

namespace {

// A list that cannot be viewed ends the program: a temporary copy that failed
// as the run-time error, anything else as the refusal's line.
[[noreturn]] void refuse(const list::ListSourceError& error) {
  ioCheck(error.failure);
  throw error;
}

}  // namespace

list::ListSource OpenListSource(console::Console& console, const std::string& path) {
  const std::string archiveName = dos::lastComponent(path);
  ArchiveProgressLine looking(console, "Looking for the lists in " + archiveName);
  list::FoundList found = list::findList(path, &looking);
  if (found.refused) refuse(*found.refused);
  if (!found.inArchive()) return std::move(found.source);
  const std::optional<std::size_t> chosen = PickArchiveList(console, path, found.candidates);
  if (!chosen) throw list::refusal(path, "no list was chosen");
  ArchiveProgressLine copying(
      console,
      "Taking " + dos::lastComponent(found.candidates[*chosen].name) + " out of " + archiveName);
  list::ListSource source;
  if (const std::optional<list::ListSourceError> refused =
          list::openMember(found, *chosen, source, &copying)) {
    refuse(*refused);
  }
  return source;
}

list::OpenedList OpenList(console::Console& console, const std::string& path,
                          std::size_t bufferSize) {
  list::OpenedList opened;
  ioCheck(list::openList(OpenListSource(console, path), path, opened, bufferSize));
  return opened;
}

dos::DosError LoadConfigFor(const list::ListSource& source, const std::string& namedPath,
                            config::ListerConfig& config, std::string_view fileName) {
  const dos::DosError loaded = config::LoadConfig(namedPath, config, fileName);
  if (loaded != dos::DosError::ok || source.memberName.empty()) return loaded;
  // A line for the archive, even one that is refused, is the archive's line.
  if (config.bbsLineNumber != 0) return loaded;
  return config::LoadConfig(source.memberName, config, fileName);
}

}  // namespace lister
