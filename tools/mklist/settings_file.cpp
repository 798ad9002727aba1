// Settings files applied line by line (see settings_file.h).
#include "tools/mklist/settings_file.h"

#include <optional>
#include <string_view>

#include "text/pad_trim.h"
#include "tools/mklist/failure.h"
#include "tools/mklist/text_file.h"

namespace mklist {
namespace {

// Applies a settings file to the options one line at a time. readSetting cuts a line into a key
// and a value, both views into the file's text, and applySettings hands them to applyOption with
// the file's directory as base. The depth counter and the current line's name are kept in the
// shared Options.
struct Setting {
  std::string_view key;
  std::string_view value;
};

// The key and value of a line; none for a blank or a comment line. `where`
// is "path:N: ".
std::optional<Setting> readSetting(std::string_view whole, const std::string& where) {
  const std::string_view line = text::trimBlanks(whole);
  if (line.empty() || line.front() == '#') return std::nullopt;
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) inputError(where + "expected key=value");
  std::string_view value = text::trimBlanks(line.substr(eq + 1));
  // Blanks outside the quotes are already trimmed, those inside stay: key = " a " gives " a ". A
  // lone quote character is kept as the value.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return Setting{text::trimBlanks(line.substr(0, eq)), value};
}

}  // namespace

void applySettings(Options& o, const std::string& path) {
  if (o.settingsDepth > 8) usageError("settings files include each other too deeply: " + path);
  const std::string base = directoryOf(path);
  ++o.settingsDepth;
  forEachFileLine(path, [&](std::string_view whole, const std::string& where) {
    const std::optional<Setting> setting = readSetting(whole, where);
    if (!setting) return;
    try {
      // Drops the closing ": ", so "demo.cfg:3: " becomes "demo.cfg:3".
      o.settingsLine = where.substr(0, where.size() - 2);
      if (!applyOption(o, setting->key, std::string(setting->value), base)) {
        usageError("unknown key '" + std::string(setting->key) + "'");
      }
      o.settingsLine.clear();
    } catch (const Failure& f) {
      --o.settingsDepth;
      o.settingsLine.clear();
      // Rethrown with this line's place in front.
      throw Failure{f.status, where + f.message, f.pointToHelp};
    }
  });
  --o.settingsDepth;
}

}  // namespace mklist
