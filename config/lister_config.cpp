// Reading VIVOVERA.CFG into ListerConfig; see lister_config.h. The file is read
// by line position: outbound and netmail directory, own zone, net, node and
// point, then BBS lines of the form "ALLFILES.EXE 2:281/527 C" (bbs_line.h).
// The paths are taken whole: a cut path names another directory.
#include "config/lister_config.h"

#include <cstddef>

#include "config/bbs_line.h"
#include "config/text_line_reader.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "text/ascii_case.h"
#include "text/numbers.h"

namespace config {

namespace {

constexpr std::size_t kOutboundSkip = 9;
constexpr std::size_t kNetmailSkip = 8;

bool isGap(char c) { return c == ' ' || c == '\t'; }

// The text without the blanks and tabs around it: no DOS path begins or ends
// with a blank, and a number with one after it is still that number.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isGap(text.front())) text.remove_prefix(1);
  while (!text.empty() && isGap(text.back())) text.remove_suffix(1);
  return text;
}

std::uint16_t number(std::string_view text) {
  return static_cast<std::uint16_t>(text::textToInt16Wrapped(trimmed(text)));
}

// The path after the first `skip` characters (the label), whole, without the
// blanks around it.
std::string pathAfter(std::string_view line, std::size_t skip) {
  return std::string(trimmed(skip >= line.size() ? std::string_view() : line.substr(skip)));
}

// Removes one trailing separator (a backslash, or a slash as Linux paths end),
// and blanks that then end the path.
void dropTrailingSeparator(std::string& path) {
  if (path.empty() || !dos::isSeparator(path.back())) return;
  path.pop_back();
  while (!path.empty() && isGap(path.back())) path.pop_back();
}

// The separator the user wrote last in a path, so that the names built on it
// keep the user's style; a path without one gets the DOS backslash.
char separatorOf(std::string_view path) {
  for (std::size_t i = path.size(); i-- > 0;)
    if (dos::isSeparator(path[i])) return path[i];
  return '\\';
}

}  // namespace

dos::DosError LoadConfig(const std::string& exePath, ListerConfig& config,
                         std::string_view fileName, std::string* refusal) {
  config = ListerConfig{};
  TextLineReader reader;
  // Nothing is taken from a file that cannot be read whole.
  const auto refused = [&](dos::DosError err) {
    if (err != dos::DosError::ok) config = ListerConfig{};
    if (refusal != nullptr) *refusal = reader.refusal();
    return err;
  };
  bool found = false;
  if (const dos::DosError err = reader.openIfThere(fileName, found);
      !found || err != dos::DosError::ok)
    return refused(err);
  std::string line;
  bool atEnd = false;
  const auto next = [&] { return reader.readLine(line, kMaxConfigLine, atEnd); };

  // Lines 1 and 2: the paths are taken whole.
  if (const dos::DosError err = next(); err != dos::DosError::ok) return refused(err);
  config.outboundPath = pathAfter(line, kOutboundSkip);
  const char separator = separatorOf(config.outboundPath);
  dropTrailingSeparator(config.outboundPath);
  config.outboundConfigured = !config.outboundPath.empty();

  if (const dos::DosError err = next(); err != dos::DosError::ok) return refused(err);
  config.netmailPath = pathAfter(line, kNetmailSkip);
  dropTrailingSeparator(config.netmailPath);
  config.netmailConfigured = !config.netmailPath.empty();

  std::uint16_t* const own[] = {&config.ownAddress.zone, &config.ownAddress.net,
                                &config.ownAddress.node, &config.ownAddress.point};
  for (std::uint16_t* field : own) {
    if (const dos::DosError err = next(); err != dos::DosError::ok) return refused(err);
    *field = number(line);
  }

  // The executable's file name with its extension, upper-cased; a Linux path's
  // slash separates like a backslash.
  const std::string exeName = text::upperCase(dos::lastComponent(exePath));
  for (int lineNumber = 7;; ++lineNumber) {
    if (const dos::DosError err = next(); err != dos::DosError::ok) return refused(err);
    if (atEnd) break;
    // Only the first matching line counts; another one for the same executable
    // would otherwise be appended to the first one's names.
    if (isBbsLineFor(line, exeName)) {
      config.bbsLineNumber = lineNumber;
      config.bbsLineError = parseBbsLine(line, exeName, separator, config);
      break;
    }
  }
  return reader.close();
}

}  // namespace config
