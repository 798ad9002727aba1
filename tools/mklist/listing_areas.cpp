// A prepared listing's areas (see listing_areas.h).
#include "tools/mklist/listing_areas.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "text/pad_trim.h"
#include "tools/mklist/failure.h"
#include "tools/mklist/listing_lines.h"
#include "tools/mklist/options.h"
#include "tools/mklist/text_file.h"

namespace mklist {
namespace {

// One "number|name|first-line-number" line; `where` is "path:N: ".
Area readAreaLine(std::string_view line, const std::string& where, long long lineCount,
                  const CodePage* codePage) {
  const auto first = line.find('|');
  const auto last = line.rfind('|');
  if (first == std::string_view::npos || first == last) {
    inputError(where + "expected number|name|first-line-number");
  }
  Area a;
  a.name = std::string(line.substr(first + 1, last - first - 1));
  // The code page's message names the file and line itself.
  if (codePage != nullptr) a.name = codePage->convert(a.name, where.substr(0, where.size() - 2));
  try {
    a.number = static_cast<std::int16_t>(
        parseNumber(text::trimBlanks(line.substr(0, first)), -32768, 32767, "the area number"));
    // Without this check an empty listing would be reported with the senseless range 1 to 0.
    if (lineCount == 0) usageError("the listing has no lines, so it has no areas");
    a.firstLine =
        parseNumber(text::trimBlanks(line.substr(last + 1)), 1, lineCount, "the first line");
    return a;
  } catch (const Failure& f) {
    // The number checks don't know where the text came from, so the place is put in front here and
    // the status and help hint are kept.
    throw Failure{f.status, where + f.message, f.pointToHelp};
  }
}

// What may stand between a heading's area number and its name.
bool isNumberEnd(char c) { return std::strchr(" \t:-.)|", c) != nullptr; }

}  // namespace

std::vector<Area> readAreasFile(const std::string& path, long long lineCount,
                                const CodePage* codePage) {
  std::vector<Area> areas;
  forEachFileLine(path, [&](std::string_view line, const std::string& where) {
    const std::string_view trimmed = text::trimBlanks(line);
    // Tested on the trimmed line, so an indented # also starts a comment; the untrimmed line is
    // what gets parsed.
    if (trimmed.empty() || trimmed.front() == '#') return;
    areas.push_back(readAreaLine(line, where, lineCount, codePage));
  });
  return areas;
}

std::vector<Area> findMarkedAreas(const std::string& text, const std::vector<std::size_t>& starts,
                                  const std::string& marker) {
  std::vector<Area> areas;
  int next = 1;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::string_view line = lineAt(text, starts, i);
    if (line.substr(0, marker.size()) != marker) continue;
    std::string_view rest = text::trimBlanks(line.substr(marker.size()));
    Area a;
    std::size_t digits = 0;
    // Counts up to six digits although five are the most a number may have: the sixth shows that
    // the run is too long, and the digits then stay part of the name.
    while (digits < rest.size() && digits < 6 && rest[digits] >= '0' && rest[digits] <= '9') {
      ++digits;
    }
    long long number = 0;
    if (digits > 0 && digits < 6) std::from_chars(rest.data(), rest.data() + digits, number);
    // The digits must end the heading or be followed by a separator: "12 - Games" gives area 12,
    // "Games", while "3D Games" keeps its full name and takes the next number.
    if (digits > 0 && digits < 6 && number <= 32767 &&
        (digits == rest.size() || isNumberEnd(rest[digits]))) {
      a.number = static_cast<std::int16_t>(number);
      rest.remove_prefix(digits);
      while (!rest.empty() && isNumberEnd(rest.front())) rest.remove_prefix(1);
    } else {
      a.number = static_cast<std::int16_t>(next);
    }
    // Numbering goes on from the last area, given or counted: an unnumbered heading after area 12
    // becomes 13. After 32767 it restarts at 1 to stay within 16 bits.
    next = a.number >= 32767 ? 1 : a.number + 1;
    a.name = std::string(text::trimBlanks(rest));
    a.firstLine = static_cast<long long>(i) + 1;
    areas.push_back(std::move(a));
  }
  return areas;
}

}  // namespace mklist
