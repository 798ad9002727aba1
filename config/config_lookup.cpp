// The places the companion files are looked for; see config_lookup.h.
#include "config/config_lookup.h"

#include <sys/stat.h>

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
bool isCurrentDirectory(const std::string& dir) {
  struct stat here {};
  struct stat there {};
  if (::stat(".", &here) != 0) return false;
  if (::stat(dos::toPosix(dos::resolveName(dir)).c_str(), &there) != 0) return false;
  return here.st_dev == there.st_dev && here.st_ino == there.st_ino;
}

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

std::optional<std::string> findInPlaces(std::string_view fileName,
                                        const std::vector<std::string>& places) {
  for (const std::string& place : places) {
    const std::string name = place + std::string(fileName);
    if (dos::fileExists(name)) return dos::resolveName(name);
  }
  return std::nullopt;
}

std::string configFilePath(std::string_view fileName) {
  return findInPlaces(fileName, configPlaces()).value_or(std::string(fileName));
}

std::string describePlace(const std::string& place) {
  return place.empty() ? "the current directory" : place;
}

}  // namespace config
