// The places the companion files are looked for; see config_lookup.h.
#include "config/config_lookup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "dos/dos_file.h"
#include "dos/dos_path.h"

namespace config {

namespace {

std::string withSeparator(std::string dir) {
  if (!dir.empty() && !dos::isSeparator(dir.back())) dir += '/';
  return dir;
}

// Whether `dir` is the current directory under another name ("./", the
// absolute path, a link to it), so that it is not looked in twice.
bool isCurrentDirectory(const std::string& dir) { return dos::sameFile(".", dir); }

}  // namespace

std::string userConfigDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return withSeparator(xdg) + "quobrix/";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return withSeparator(home) + ".config/quobrix/";
  return "";
}

std::vector<std::string> configPlaces() {
  std::vector<std::string> places{""};
  if (std::string user = userConfigDirectory(); !user.empty()) places.push_back(std::move(user));
  return places;
}

std::vector<std::string> companionPlaces(std::string_view listPath) {
  std::vector<std::string> places{""};
  const std::string dir = dos::directoryPart(listPath);
  if (!dir.empty() && !isCurrentDirectory(dir)) places.push_back(dir);
  return places;
}

dos::DosError findInPlaces(std::string_view fileName, const std::vector<std::string>& places,
                           std::string& found) {
  found.clear();
  for (const std::string& place : places) {
    // A place that cannot be entered (HOME kept by sudo for another user, a
    // directory of no permission) holds nothing that could be read.
    if (!place.empty() &&
        ::faccessat(AT_FDCWD, dos::toPosix(dos::resolveName(place)).c_str(), X_OK, AT_EACCESS) != 0)
      continue;
    const std::string name = dos::resolveName(place + std::string(fileName));
    bool exists = false;
    const dos::DosError err = dos::fileExists(name, exists);
    if (err != dos::DosError::ok || exists) {
      found = name;
      return err;
    }
  }
  return dos::DosError::ok;
}

dos::DosError configFilePath(std::string_view fileName, std::string& path) {
  const dos::DosError err = findInPlaces(fileName, configPlaces(), path);
  if (path.empty()) path = fileName;
  return err;
}

std::string describePlace(const std::string& place) {
  return place.empty() ? "the current directory" : place;
}

}  // namespace config
