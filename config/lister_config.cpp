// Reading VIVOVERA.CFG into ListerConfig; see lister_config.h. The file is read
// by line position: outbound and netmail directory, own zone, net, node and
// point, then BBS lines of the form "ALLFILES.EXE 2:281/527 C" (bbs_line.h).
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

constexpr std::size_t kMaxText = 255;
constexpr std::size_t kMaxPath = 79;
constexpr std::size_t kOutboundSkip = 9;
constexpr std::size_t kNetmailSkip = 8;

std::uint16_t number(std::string_view text) {
  return static_cast<std::uint16_t>(text::textToInt16Wrapped(text));
}

// The text after the first `count` characters (empty when it is shorter).
std::string dropFront(std::string_view text, std::size_t count) {
  return count >= text.size() ? std::string() : std::string(text.substr(count));
}

// Removes one trailing separator (a backslash, or a slash as Linux paths end).
void dropTrailingSeparator(std::string& path) {
  if (!path.empty() && dos::isSeparator(path.back())) path.pop_back();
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
                         std::string_view fileName) {
  config = ListerConfig{};
  TextLineReader reader;
  bool found = false;
  if (const dos::DosError err = reader.openIfThere(fileName, found);
      !found || err != dos::DosError::ok)
    return err;
  std::string line;
  bool atEnd = false;
  const auto next = [&](std::size_t maxLength) { return reader.readLine(line, maxLength, atEnd); };

  // Line 1: only its first 79 characters count.
  if (const dos::DosError err = next(kMaxPath); err != dos::DosError::ok) return err;
  config.outboundPath = dropFront(line, kOutboundSkip);
  const char separator = separatorOf(config.outboundPath);
  dropTrailingSeparator(config.outboundPath);
  config.outboundConfigured = !config.outboundPath.empty();

  if (const dos::DosError err = next(kMaxText); err != dos::DosError::ok) return err;
  config.netmailPath = dropFront(line, kNetmailSkip);
  if (config.netmailPath.size() > kMaxPath) config.netmailPath.resize(kMaxPath);
  dropTrailingSeparator(config.netmailPath);
  config.netmailConfigured = !config.netmailPath.empty();

  if (const dos::DosError err = next(kMaxText); err != dos::DosError::ok) return err;
  config.ownZoneText = line;
  config.ownAddress.zone = number(line);
  std::uint16_t* const rest[] = {&config.ownAddress.net, &config.ownAddress.node,
                                 &config.ownAddress.point};
  for (std::uint16_t* field : rest) {
    if (const dos::DosError err = next(kMaxText); err != dos::DosError::ok) return err;
    *field = number(line);
  }

  // The executable's file name with its extension, upper-cased; a Linux path's
  // slash separates like a backslash.
  const std::string exeName = text::upperCase(dos::lastComponent(exePath));
  for (int lineNumber = 7;; ++lineNumber) {
    if (const dos::DosError err = next(kMaxText); err != dos::DosError::ok) return err;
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
