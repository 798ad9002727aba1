// Each option's value read into the options (see options.h).
#include "tools/mklist/options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <limits>

#include "tools/mklist/failure.h"
#include "tools/mklist/settings_file.h"

namespace mklist {
namespace {

// Reads one option at a time into Options. applyOption tries the settings file, the path table,
// the switch table, the header texts and finally the values with rules of their own; the first
// that knows the name stores the value, and false means that none did. Bad values end in
// usageError, which must not return, since the callers have no fallback after it. For new-files
// lists, isNewFilesList tells whether a start was asked for and newFilesSince computes it.
bool parseBool(std::string_view text, const std::string& what) {
  if (text == "yes" || text == "true" || text == "on" || text == "1") return true;
  if (text == "no" || text == "false" || text == "off" || text == "0") return false;
  usageError(what + " must be yes or no, not '" + std::string(text) + "'");
}

// Joins without adding a separator, so a base that isn't empty must end in a slash: "lists/" and
// "a.txt" give "lists/a.txt". Empty and absolute paths stay as they are.
std::string relativeTo(const std::string& base, const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return base + path;
}

// The header texts: where each was given is kept for the code page's messages.
bool applyHeaderText(Options& o, std::string_view name, const std::string& value) {
  static const char* const kHeaderNames[6] = {"bbs", "sysop", "phone", "info1", "info2", "info3"};
  for (int i = 0; i < 6; ++i) {
    if (name == kHeaderNames[i]) {
      o.header[i] = value;
      o.headerFrom[i] = o.settingsLine.empty() ? "--" + std::string(name) : o.settingsLine;
      return true;
    }
  }
  return false;
}

// A table row ties an option name to a member of Options. All rows of a table share one field
// type, so applyOption can read the values of the whole table in one way.
template <typename Field>
struct Named {
  std::string_view name;
  Field Options::*field;
};

// The options naming a file, taken relative to the settings file's directory.
constexpr Named<std::string> kPaths[] = {{"areas", &Options::areasFile},
                                         {"out", &Options::out},
                                         {"inf", &Options::inf},
                                         {"listing", &Options::listing},
                                         {"file-base", &Options::fileBase}};
// The yes-or-no options: on the command line they take no value.
constexpr Named<bool> kSwitches[] = {{"no-inf", &Options::noInf},
                                     {"raw", &Options::raw},
                                     {"wrap", &Options::wrap},
                                     {"described-only", &Options::describedOnly},
                                     {"follow-links", &Options::followLinks},
                                     {"verbose", &Options::verbose}};

// The field of `o` the table names `name` for; none when it has no such row.
template <typename Field, std::size_t N>
Field* fieldNamed(Options& o, std::string_view name, const Named<Field> (&table)[N]) {
  for (const Named<Field>& row : table) {
    if (row.name == name) return &(o.*row.field);
  }
  return nullptr;
}

// The options with a number or a text of their own rules.
bool applyValue(Options& o, std::string_view name, const std::string& value) {
  const std::string opt = "--" + std::string(name);
  if (name == "kind") {
    o.kind = static_cast<int>(parseNumber(value, 0, 255, opt));
    o.kindGiven = true;
  } else if (name == "area-marker") {
    if (value.empty()) usageError("--area-marker must not be empty");
    o.areaMarker = value;
    o.haveAreaMarker = true;
  } else if (name == "image-pages") {
    o.imagePages = parseNumber(value, 1, 65535, opt);
    // The two size options exclude each other: each clears the other, so the later one wins.
    o.imageBytes = -1;
  } else if (name == "image-bytes") {
    o.imageBytes = parseNumber(value, 1, 65535LL * 512, opt);
    o.imagePages = -1;
  } else if (name == "generate") {
    o.generate = parseNumber(value, 0, kMaxGenerateLines, opt);
  } else if (name == "areas-every") {
    o.areasEvery = parseNumber(value, 0, kMaxGenerateLines, opt);
  } else if (name == "seed") {
    o.seed = static_cast<unsigned long long>(
        parseNumber(value, 0, std::numeric_limits<long long>::max(), opt));
  } else if (name == "wrap-indent") {
    // The lower limit of 0 keeps -1 free to mean an indent found per line; the upper one leaves at
    // least 20 of a row's 80 characters for text. Giving an indent also turns wrapping on.
    o.wrapIndent = static_cast<int>(parseNumber(value, 0, 60, opt));
    o.wrap = true;
  } else if (name == "codepage") {
    o.codePage = static_cast<int>(parseNumber(value, 0, 65535, opt));
    o.codePageGiven = true;
  } else if (name == "input-codepage") {
    // Starts at 1 because 0 in this field stands for UTF-8.
    o.inputCodePage = static_cast<int>(parseNumber(value, 1, 65535, opt));
  } else if (name == "since") {
    o.since = value;
  } else if (name == "days") {
    o.days = parseNumber(value, 0, 36500, opt);
  } else {
    return false;
  }
  return true;
}

}  // namespace

long long parseNumber(std::string_view text, long long lo, long long hi, const std::string& what) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that doesn't fit, so ptr must have reached the end:
  // "12x" is refused, as are a leading blank or plus sign. Overflow shows up in ec.
  if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) {
    usageError(what + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
               ", not '" + std::string(text) + "'");
  }
  return value;
}

bool applyOption(Options& o, std::string_view name, const std::string& value,
                 const std::string& base) {
  if (name == "settings") {
    applySettings(o, relativeTo(base, value));
    return true;
  }
  if (std::string* const path = fieldNamed(o, name, kPaths)) {
    *path = relativeTo(base, value);
    return true;
  }
  if (bool* const on = fieldNamed(o, name, kSwitches)) {
    *on = parseBool(value, "--" + std::string(name));
    return true;
  }
  // The order matters only for speed of finding the name, as no name is known to both;
  // applyValue's false is what reports an unknown option.
  return applyHeaderText(o, name, value) || applyValue(o, name, value);
}

bool isFlag(std::string_view name) {
  // Looks in the same table as applyOption, so a new row there also becomes an option without a
  // value on the command line.
  return std::any_of(std::begin(kSwitches), std::end(kSwitches),
                     [&](const Named<bool>& row) { return row.name == name; });
}

// 0 days counts as given and means from today's midnight; only the default of -1 means that the
// option is absent.
bool isNewFilesList(const Options& o) { return !o.since.empty() || o.days >= 0; }

// A --since date takes precedence over --days. Call it only when isNewFilesList is true: with days
// still at -1 the subtraction below would give tomorrow.
std::time_t newFilesSince(const Options& o) {
  std::tm tm{};
  if (!o.since.empty()) {
    int y = 0;
    int m = 0;
    int d = 0;
    char end = '\0';
    // Exactly three conversions must succeed; a fourth means that something follows the day. The
    // length check refuses short forms: "2024-3-5" converts three numbers but has only 8
    // characters.
    if (std::sscanf(o.since.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &end) != 3 || y < 1980 || m < 1 ||
        m > 12 || d < 1 || d > 31 || o.since.size() != 10) {
      usageError("--since must be a date YYYY-MM-DD, not '" + o.since + "'");
    }
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
  } else {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &tm);
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    // The day may drop to zero or below, and mktime carries it into earlier months: 3 March 2023
    // less 5 days is day -2, which becomes 26 February.
    tm.tm_mday -= static_cast<int>(o.days);
  }
  // Lets mktime work out whether daylight saving time holds on that day, so the result is local
  // midnight even when the clocks have changed since.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

}  // namespace mklist
