// What a run of the generator is asked to do: every option's value, from the
// command line and the settings files alike, read and checked one at a time.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace mklist {

inline constexpr long long kMaxGenerateLines = 20'000'000;

struct Options {
  std::string header[6];  // bbs, sysop, phone, info1..3
  int kind = 1;
  std::string areasFile;
  std::string areaMarker;
  bool haveAreaMarker = false;
  std::string out;
  std::string inf;
  bool noInf = false;
  bool raw = false;
  bool wrap = false;
  int wrapIndent = -1;  // -1: found per line
  long long imagePages = -1;
  long long imageBytes = -1;
  long long generate = -1;
  long long areasEvery = 500;
  unsigned long long seed = 1;
  std::string listing;
  bool verbose = false;
  int settingsDepth = 0;      // settings files opened within each other
  std::string headerFrom[6];  // where each header text was given, for messages
  std::string settingsLine;   // "FILE:N" while a settings line is applied
  bool kindGiven = false;
  std::string fileBase;  // the areas file of a file base
  int codePage = 437;
  bool codePageGiven = false;
  bool describedOnly = false;
  std::string since;  // YYYY-MM-DD
  long long days = -1;
  bool followLinks = false;
  int inputCodePage = 0;  // the file base's code page; 0: UTF-8
};

// Applies one option (its name without the leading "--"). `base` is the
// directory that relative paths refer to (empty on the command line). A bad
// value is a usage error; an unknown name returns false.
bool applyOption(Options& o, std::string_view name, const std::string& value,
                 const std::string& base);

// Whether the option takes no value on the command line.
[[nodiscard]] bool isFlag(std::string_view name);

// A whole decimal number within [lo, hi]; anything else is a usage error
// naming `what`.
long long parseNumber(std::string_view text, long long lo, long long hi, const std::string& what);

// Whether the list is a new-files list (--since or --days).
[[nodiscard]] bool isNewFilesList(const Options& o);

// The moment a new-files list starts from: --since's day or the day --days
// before today, at midnight local time. A --since that is no date is a usage
// error.
[[nodiscard]] std::time_t newFilesSince(const Options& o);

}  // namespace mklist
