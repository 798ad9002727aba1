// mklist: builds a list executable and its area file. The executable is a small DOS
// program (an MZ header and a stub that says it needs the viewer) whose declared
// image is followed by the list header (six length-prefixed strings and the kind
// byte) and the list text with CR LF lines; the .INF beside it holds one 49-byte
// record per area (number, name, offset of the area's first line in the file).
// The viewer shows 80 characters of a line per row: a longer line is warned about,
// or, with --wrap, continued on indented lines. A generator mode writes a large
// synthetic BBS-like list for tests and benchmarks.
// Standard C++ and POSIX (iconv for the code pages); of the product's
// libraries the build gives this tool only the list's formats
// (list/list_format.h), through which it writes them. A file base
// (tools/mklist/file_base.h) is another source of the list text.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "list/list_format.h"
#include "tools/mklist/code_page.h"
#include "tools/mklist/failure.h"
#include "tools/mklist/file_base.h"
#include "tools/mklist/line_wrap.h"
#include "tools/mklist/text_file.h"

namespace {

using mklist::appendWrapped;
using mklist::fail;
using mklist::Failure;
using mklist::kIoError;
using mklist::kRowWidth;
using mklist::kUsageError;
using mklist::readWholeFile;
using mklist::trim;
using mklist::usageError;

constexpr std::int64_t kMaxOffset = std::numeric_limits<std::int32_t>::max();
constexpr long long kMaxGenerateLines = 20'000'000;

const char kUsage[] =
    "Usage: mklist [options] --out FILE.EXE --file-base AREAS\n"
    "       mklist [options] --out FILE.EXE LISTING.TXT\n"
    "       mklist [options] --out FILE.EXE --generate LINES [--areas-every K]\n"
    "\n"
    "Builds a list executable: a small DOS program whose image is followed by the\n"
    "list header and the list text, and the area file FILE.INF beside it.\n"
    "\n"
    "File base:\n"
    "  --file-base AREAS     the list made from a file base: AREAS has one line per\n"
    "                        area, its name, a tab, its directory (relative to AREAS;\n"
    "                        # starts a comment line); areas are numbered and listed\n"
    "                        in that order. Each directory's FILES.BBS (any case)\n"
    "                        describes its files: 'NAME.EXT [n] description', the\n"
    "                        download counter [n] optional; lines starting with\n"
    "                        blanks, | or + go on with the description; lines\n"
    "                        starting with - or ; are comments. Each file's line\n"
    "                        shows its size and date (MM-DD-YY) from the disk;\n"
    "                        described files come in FILES.BBS's order, a missing\n"
    "                        one marked 'missing', then the files it does not\n"
    "                        describe by name, without a description; long lines\n"
    "                        are wrapped. All text is read as UTF-8.\n"
    "  --described-only      leave out the files FILES.BBS does not describe\n"
    "  --since YYYY-MM-DD    a new-files list (kind 2 unless --kind is given): only\n"
    "                        files dated that day or later; areas without any are\n"
    "                        left out, and so are missing files\n"
    "  --days N              the same for the files of the last N days (0: today)\n"
    "  --codepage N          the list's code page: 437 (default), 850, 852, 857, 860,\n"
    "                        861, 863, 865, 866 or 1125. Text is converted from\n"
    "                        UTF-8 (a listing and the header texts too, when it is\n"
    "                        given); a character the code page lacks is an error\n"
    "                        naming its file and line\n"
    "\n"
    "Header:\n"
    "  --bbs TEXT            BBS name            --sysop TEXT   sysop name\n"
    "  --phone TEXT          phone number\n"
    "  --info1/--info2/--info3 TEXT   the three information lines\n"
    "  --kind N              1 all-files (default), 2 new-files; 0-255 written as given\n"
    "  Texts are bytes as given (code page 437) unless --codepage or --file-base\n"
    "  is given (then UTF-8), written whole up to 255 bytes (the format's limit);\n"
    "  longer ones are cut.\n"
    "\n"
    "Areas (without either option the .INF holds no record):\n"
    "  --areas FILE          lines 'number|name|first-line-number' (lines counted from 1;\n"
    "                        blank lines and lines starting with # are skipped)\n"
    "  --area-marker TEXT    every listing line starting with TEXT is an area heading;\n"
    "                        its name is the rest of the line; a leading number there\n"
    "                        is the area number, otherwise areas are numbered on\n"
    "  Area names are cut to 40 bytes; area numbers are signed 16-bit.\n"
    "\n"
    "Output:\n"
    "  --out FILE            the list executable to write (required)\n"
    "  --inf FILE            the area file (default: the first 8 characters of the\n"
    "                        executable's name without extension, then .INF, beside it)\n"
    "  --no-inf              write no area file\n"
    "  --raw                 write the listing bytes as given (default: LF-only line\n"
    "                        ends become CR LF)\n"
    "\n"
    "Long lines (the viewer shows 80 characters of a line per row; a longer line shows\n"
    "as several rows with two characters lost between them):\n"
    "  Every listing line longer than 80 characters is named on standard error.\n"
    "  --wrap                wrap such lines instead: the line is broken at a blank\n"
    "                        (or at column 80 when there is none) and goes on in\n"
    "                        continuation lines, indented to where the line's last\n"
    "                        column of text begins (the first character after the\n"
    "                        last two blanks in its first 80), else by 2; --areas\n"
    "                        line numbers still count the lines as given\n"
    "  --wrap-indent N       indent continuation lines by N blanks (0-60); implies --wrap\n"
    "  --image-pages N       pad the DOS image to N 512-byte pages (list start N*512)\n"
    "  --image-bytes N       pad the DOS image to exactly N bytes\n"
    "\n"
    "Generator:\n"
    "  --generate LINES      write a synthetic list of LINES lines instead of a listing\n"
    "  --areas-every K       an area heading every K lines (default 500; 0 = none);\n"
    "                        area numbers run 1..32767 and then start again at 1\n"
    "  --seed N              seed of the synthetic list (default 1); the synthetic list\n"
    "                        has a few lines longer than 80 characters on purpose\n"
    "\n"
    "Other:\n"
    "  --settings FILE       key=value lines with the long option names as keys\n"
    "                        (bbs=..., kind=2, area-marker=..., raw=yes, listing=FILE);\n"
    "                        paths in it are relative to its directory; options after\n"
    "                        it override it. A value in double quotes is kept exactly.\n"
    "  --verbose             print where the list starts and what was written\n"
    "  --help                this text\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 bad usage or\n"
    "input.\n";

struct Area {
  std::int16_t number = 0;
  std::string name;
  long long firstLine = 0;  // 1-based line of the listing text
  std::int64_t offset = 0;  // from the start of the executable
};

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
};

std::string ioMessage(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Parses a whole decimal number within [lo, hi]; anything else is a usage error.
long long parseNumber(std::string_view text, long long lo, long long hi, const std::string& what) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) {
    usageError(what + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
               ", not '" + std::string(text) + "'");
  }
  return value;
}

bool parseBool(std::string_view text, const std::string& what) {
  if (text == "yes" || text == "true" || text == "on" || text == "1") return true;
  if (text == "no" || text == "false" || text == "off" || text == "0") return false;
  usageError(what + " must be yes or no, not '" + std::string(text) + "'");
}

std::string dirOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string relativeTo(const std::string& base, const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return base + path;
}

void applySettings(Options& o, const std::string& path);

// Applies one option (name without the leading "--"). `base` is the directory that
// relative paths refer to (empty on the command line). Returns false for an
// unknown name.
bool applyOption(Options& o, std::string_view name, const std::string& value,
                 const std::string& base) {
  static const char* const kHeaderNames[6] = {"bbs", "sysop", "phone", "info1", "info2", "info3"};
  for (int i = 0; i < 6; ++i) {
    if (name == kHeaderNames[i]) {
      o.header[i] = value;
      o.headerFrom[i] = o.settingsLine.empty() ? "--" + std::string(name) : o.settingsLine;
      return true;
    }
  }
  const std::string opt = "--" + std::string(name);
  if (name == "kind") {
    o.kind = static_cast<int>(parseNumber(value, 0, 255, opt));
    o.kindGiven = true;
  } else if (name == "areas") {
    o.areasFile = relativeTo(base, value);
  } else if (name == "area-marker") {
    if (value.empty()) usageError("--area-marker must not be empty");
    o.areaMarker = value;
    o.haveAreaMarker = true;
  } else if (name == "out") {
    o.out = relativeTo(base, value);
  } else if (name == "inf") {
    o.inf = relativeTo(base, value);
  } else if (name == "listing") {
    o.listing = relativeTo(base, value);
  } else if (name == "image-pages") {
    o.imagePages = parseNumber(value, 1, 65535, opt);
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
  } else if (name == "no-inf") {
    o.noInf = parseBool(value, opt);
  } else if (name == "raw") {
    o.raw = parseBool(value, opt);
  } else if (name == "wrap") {
    o.wrap = parseBool(value, opt);
  } else if (name == "wrap-indent") {
    o.wrapIndent = static_cast<int>(parseNumber(value, 0, 60, opt));
    o.wrap = true;
  } else if (name == "file-base") {
    o.fileBase = relativeTo(base, value);
  } else if (name == "codepage") {
    o.codePage = static_cast<int>(parseNumber(value, 0, 65535, opt));
    o.codePageGiven = true;
  } else if (name == "described-only") {
    o.describedOnly = parseBool(value, opt);
  } else if (name == "since") {
    o.since = value;
  } else if (name == "days") {
    o.days = parseNumber(value, 0, 36500, opt);
  } else if (name == "verbose") {
    o.verbose = parseBool(value, opt);
  } else if (name == "settings") {
    applySettings(o, relativeTo(base, value));
  } else {
    return false;
  }
  return true;
}

bool isFlag(std::string_view name) {
  return name == "no-inf" || name == "raw" || name == "verbose" || name == "wrap" ||
         name == "described-only";
}

// Calls `each(line, where)` for every line of the file `path` (LF-separated, a
// CR before the LF taken off); `where` is "path:N: ", to begin messages about it.
template <typename Each>
void forEachLine(const std::string& path, Each each) {
  mklist::forEachTextLine(readWholeFile(path), [&](std::string_view line, long number) {
    each(line, path + ":" + std::to_string(number) + ": ");
  });
}

void applySettings(Options& o, const std::string& path) {
  if (o.settingsDepth > 8) usageError("settings files include each other too deeply: " + path);
  const std::string base = dirOf(path);
  ++o.settingsDepth;
  forEachLine(path, [&](std::string_view whole, const std::string& where) {
    const std::string_view line = trim(whole);
    if (line.empty() || line.front() == '#') return;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) mklist::inputError(where + "expected key=value");
    const std::string_view key = trim(line.substr(0, eq));
    std::string_view value = trim(line.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    try {
      o.settingsLine = where.substr(0, where.size() - 2);
      if (!applyOption(o, key, std::string(value), base)) {
        usageError("unknown key '" + std::string(key) + "'");
      }
      o.settingsLine.clear();
    } catch (const Failure& f) {
      --o.settingsDepth;
      o.settingsLine.clear();
      throw Failure{f.status, where + f.message, f.pointToHelp};
    }
  });
  --o.settingsDepth;
}

Options parseCommandLine(int argc, char** argv) {
  Options o;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::string usage = kUsage;
      for (std::size_t at = 0; (at = usage.find("mklist [options]", at)) != std::string::npos;) {
        usage.replace(at, 6, mklist::programName);
        at += mklist::programName.size();
      }
      std::fputs(usage.c_str(), stdout);
      std::exit(0);
    }
    if (arg == "--") {
      for (++i; i < argc; ++i) positional.emplace_back(argv[i]);
      break;
    }
    if (arg.size() < 3 || arg.substr(0, 2) != "--") {
      if (!arg.empty() && arg[0] == '-' && arg != "-")
        usageError("unknown option " + std::string(arg));
      positional.emplace_back(arg);
      continue;
    }
    std::string_view name = arg.substr(2);
    std::string value;
    const auto eq = name.find('=');
    if (eq != std::string_view::npos) {
      value = std::string(name.substr(eq + 1));
      name = name.substr(0, eq);
    } else if (isFlag(name)) {
      value = "yes";
    } else {
      if (i + 1 >= argc) usageError("option --" + std::string(name) + " needs a value");
      value = argv[++i];
    }
    if (!applyOption(o, name, value, std::string())) {
      usageError("unknown option --" + std::string(name));
    }
  }
  if (positional.size() > 1) usageError("more than one listing given");
  if (positional.size() == 1) o.listing = positional[0];
  if (o.out.empty()) usageError("no output file given (--out FILE.EXE)");
  if (o.generate >= 0 && !o.listing.empty()) {
    usageError("give either a listing or --generate, not both");
  }
  if (!o.fileBase.empty()) {
    if (!o.listing.empty() || o.generate >= 0) {
      usageError("give either a listing, --generate or --file-base, not two of them");
    }
    if (!o.areasFile.empty() || o.haveAreaMarker || o.wrap || o.raw) {
      usageError(
          "--file-base makes its own areas and lines; --areas, --area-marker, --wrap and "
          "--raw do not apply");
    }
  } else if (!o.since.empty() || o.days >= 0 || o.describedOnly) {
    usageError("--since, --days and --described-only need --file-base");
  }
  if (!o.since.empty() && o.days >= 0) usageError("give either --since or --days, not both");
  if (o.generate >= 0 && o.codePageGiven) {
    usageError("--generate writes its own lines; --codepage does not apply to it");
  }
  if (o.generate < 0 && o.listing.empty() && o.fileBase.empty()) usageError("no listing given");
  if (o.generate >= 0 && (!o.areasFile.empty() || o.haveAreaMarker)) {
    usageError("--generate makes its own areas; --areas and --area-marker do not apply");
  }
  if (o.generate >= 0 && o.wrap) {
    usageError("--generate writes its own lines; --wrap does not apply to it");
  }
  if (!o.areasFile.empty() && o.haveAreaMarker) {
    usageError("give either --areas or --area-marker, not both");
  }
  return o;
}

// ---- the executable ----------------------------------------------------------------

// The DOS image (list_format.h): the MZ header and a stub program that says
// the list needs the viewer. The header declares the image size, which is
// where the list header starts.
std::string buildImage(const Options& o) {
  const std::size_t minimal = list::minimalImageSize();
  std::size_t size = minimal;
  if (o.imagePages > 0) size = static_cast<std::size_t>(o.imagePages) * 512;
  if (o.imageBytes > 0) size = static_cast<std::size_t>(o.imageBytes);
  if (size < minimal) {
    usageError("the DOS image needs at least " + std::to_string(minimal) + " bytes (" +
               std::to_string((minimal + 511) / 512) + " page)");
  }
  return list::listImage(size);
}

std::string buildListHeader(const Options& o) {
  return list::encodeListHeader({o.header[0],
                                 o.header[1],
                                 o.header[2],
                                 {o.header[3], o.header[4], o.header[5]},
                                 static_cast<std::uint8_t>(o.kind)});
}

// LF-only line ends become CR LF; CR LF pairs and lone CRs stay.
std::string toCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  char prev = '\0';
  for (const char c : text) {
    if (c == '\n' && prev != '\r') out.push_back('\r');
    out.push_back(c);
    prev = c;
  }
  return out;
}

// Start offsets (within the text) of each line; only CR LF ends a line, as in the
// viewer. A text ending in CR LF has no empty line after it.
std::vector<std::size_t> lineStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  if (text.empty()) return starts;
  starts.push_back(0);
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\r' && text[i + 1] == '\n' && i + 2 < text.size()) starts.push_back(i + 2);
  }
  return starts;
}

// The bytes of line i (without its CR LF) of a text whose lines start at `starts`.
std::string_view lineAt(const std::string& text, const std::vector<std::size_t>& starts,
                        std::size_t i) {
  std::size_t end = i + 1 < starts.size() ? starts[i + 1] - 2 : text.size();
  if (i + 1 == starts.size() && end >= starts[i] + 2 && text.compare(end - 2, 2, "\r\n") == 0) {
    end -= 2;
  }
  return std::string_view(text).substr(starts[i], end - starts[i]);
}

// Names every line longer than a row on standard error, and how many there are.
void warnLongLines(const std::string& text, const std::vector<std::size_t>& starts,
                   const std::string& listing) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t length = lineAt(text, starts, i).size();
    if (length <= kRowWidth) continue;
    ++count;
    std::fprintf(stderr,
                 "%s: warning: %s:%zu: a line of %zu characters; the viewer shows %zu per "
                 "row\n",
                 mklist::programName.c_str(), listing.c_str(), i + 1, length, kRowWidth);
  }
  if (count > 0) {
    std::fprintf(stderr,
                 "%s: warning: %zu line%s longer than %zu characters (--wrap wraps "
                 "them into continuation lines)\n",
                 mklist::programName.c_str(), count, count == 1 ? "" : "s", kRowWidth);
  }
}

// Where the continuation lines of `line` begin: the first character after its
// last two blanks within a row, when that leaves 20 columns or more; else 2.
std::size_t continuationIndent(std::string_view line) {
  const std::string_view row = line.substr(0, kRowWidth);
  std::size_t indent = 0;
  for (std::size_t i = 2; i < row.size(); ++i) {
    if (row[i] != ' ' && row[i - 1] == ' ' && row[i - 2] == ' ') indent = i;
  }
  return indent == 0 || indent > kRowWidth - 20 ? 2 : indent;
}

// The text with every line longer than a row wrapped into continuation lines.
// newLine[i] becomes the number (from 1) of the line that line i + 1 of the
// text as given begins in the result.
std::string wrapLongLines(const std::string& text, const std::vector<std::size_t>& starts,
                          int fixedIndent, std::vector<long long>& newLine) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  newLine.clear();
  long long next = 1;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    newLine.push_back(next);
    const std::string_view line = lineAt(text, starts, i);
    const bool ended = i + 1 < starts.size() || line.size() < text.size() - starts[i];
    if (line.size() <= kRowWidth) {
      out.append(line);
      if (ended) out += "\r\n";
      ++next;
      continue;
    }
    const std::size_t indent =
        fixedIndent >= 0 ? static_cast<std::size_t>(fixedIndent) : continuationIndent(line);
    next += static_cast<long long>(appendWrapped(out, line, indent));
    if (!ended) out.resize(out.size() - 2);  // the text's last line had no CR LF
  }
  return out;
}

std::vector<Area> readAreasFile(const std::string& path, long long lineCount,
                                const mklist::CodePage* codePage) {
  std::vector<Area> areas;
  forEachLine(path, [&](std::string_view line, const std::string& where) {
    if (trim(line).empty() || trim(line).front() == '#') return;
    const auto first = line.find('|');
    const auto last = line.rfind('|');
    if (first == std::string_view::npos || first == last) {
      mklist::inputError(where + "expected number|name|first-line-number");
    }
    try {
      Area a;
      a.number = static_cast<std::int16_t>(
          parseNumber(trim(line.substr(0, first)), -32768, 32767, "the area number"));
      a.name = std::string(line.substr(first + 1, last - first - 1));
      if (codePage != nullptr)
        a.name = codePage->convert(a.name, where.substr(0, where.size() - 2));
      if (lineCount == 0) usageError("the listing has no lines, so it has no areas");
      a.firstLine = parseNumber(trim(line.substr(last + 1)), 1, lineCount, "the first line");
      areas.push_back(std::move(a));
    } catch (const Failure& f) {
      throw Failure{f.status, where + f.message, f.pointToHelp};
    }
  });
  return areas;
}

// Area headings are the lines that start with the marker. "12 Name", "12: Name" or
// "12 - Name" after the marker give area 12; otherwise the areas are numbered on.
std::vector<Area> findMarkedAreas(const std::string& text, const std::vector<std::size_t>& starts,
                                  const std::string& marker) {
  std::vector<Area> areas;
  int next = 1;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::string_view line = lineAt(text, starts, i);
    if (line.substr(0, marker.size()) != marker) continue;
    std::string_view rest = trim(line.substr(marker.size()));
    Area a;
    std::size_t digits = 0;
    while (digits < rest.size() && digits < 6 && rest[digits] >= '0' && rest[digits] <= '9') {
      ++digits;
    }
    long long number = 0;
    if (digits > 0 && digits < 6) std::from_chars(rest.data(), rest.data() + digits, number);
    if (digits > 0 && digits < 6 && number <= 32767 &&
        (digits == rest.size() || std::strchr(" \t:-.)|", rest[digits]) != nullptr)) {
      a.number = static_cast<std::int16_t>(number);
      rest.remove_prefix(digits);
      while (!rest.empty() && std::strchr(" \t:-.)|", rest.front()) != nullptr)
        rest.remove_prefix(1);
    } else {
      a.number = static_cast<std::int16_t>(next);
    }
    next = a.number >= 32767 ? 1 : a.number + 1;
    a.name = std::string(trim(rest));
    a.firstLine = static_cast<long long>(i) + 1;
    areas.push_back(std::move(a));
  }
  return areas;
}

std::string infRecord(const Area& a) {
  const list::OverviewRecord record =
      list::encodeOverviewRecord({a.number, a.name, static_cast<std::int32_t>(a.offset)});
  return std::string(record.begin(), record.end());
}

std::string defaultInfPath(const std::string& out) {
  const std::string dir = dirOf(out);
  std::string name = out.substr(dir.size());
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.size() > 8) name.resize(8);
  if (name.empty()) usageError("the output name '" + out + "' has no name part for the .INF");
  return dir + name + ".INF";
}

// A file written in one go; a failure anywhere is an I/O failure naming the path.
class OutFile {
 public:
  explicit OutFile(std::string path) : path_(std::move(path)) {
    f_ = std::fopen(path_.c_str(), "wb");
    if (f_ == nullptr) fail(kIoError, ioMessage("cannot create", path_));
  }
  ~OutFile() {
    if (f_ != nullptr) std::fclose(f_);
  }
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;
  void write(std::string_view data) {
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), f_) != data.size()) {
      fail(kIoError, ioMessage("cannot write", path_));
    }
    written_ += static_cast<std::int64_t>(data.size());
  }
  void close() {
    const int rc = std::fclose(f_);
    f_ = nullptr;
    if (rc != 0) fail(kIoError, ioMessage("cannot write", path_));
  }
  [[nodiscard]] std::int64_t written() const { return written_; }

 private:
  std::string path_;
  std::FILE* f_ = nullptr;
  std::int64_t written_ = 0;
};

std::string infPath(const Options& o) {
  const std::string path = o.inf.empty() ? defaultInfPath(o.out) : o.inf;
  const auto same = [](const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::absolute(a, ec).lexically_normal() ==
           std::filesystem::absolute(b, ec).lexically_normal();
  };
  if (same(path, o.out)) usageError("the area file would overwrite the list executable " + o.out);
  return path;
}

void writeInf(const Options& o, const std::vector<Area>& areas) {
  if (o.noInf) return;
  OutFile inf(infPath(o));
  std::string data;
  data.reserve(areas.size() * 49);
  for (const Area& a : areas) data += infRecord(a);
  inf.write(data);
  inf.close();
}

// ---- the synthetic list ------------------------------------------------------------

// Words of the synthetic list. None of them, alone or joined, spells "XYZZY", which
// the search benchmark relies on to miss.
const char* const kNameParts[] = {"NODE", "FD",   "BINK", "MAIL", "TOSS", "ZIP",  "ARC", "GAME",
                                  "DOOR", "TREK", "LORD", "ANSI", "GIF",  "UTIL", "DOC", "NET",
                                  "FIDO", "SQ",   "DRAW", "PIC",  "VGA",  "SND",  "MOD", "TERM",
                                  "COMM", "LIST", "BBS",  "EDIT", "CHK",  "DSK",  "QWK", "ECHO"};
const char* const kExtensions[] = {"ZIP", "ARJ", "LZH", "ARC", "TXT", "GIF", "EXE", "COM", "RAR"};
const char* const kPhrases[] = {
    "FidoNet mail tosser and scanner",
    "door game for multi-line systems",
    "nodelist compiler, fast",
    "ANSI art collection",
    "text adventure in the old style",
    "disk cache for 286 and up",
    "point setup kit with docs",
    "echomail statistics generator",
    "VGA picture viewer",
    "shareware registration reminder",
    "file area manager",
    "sound blaster player for MOD files",
    "terminal program with Zmodem",
    "message reader for QWK packets",
    "weekly nodelist difference",
    "bulletin screens in 16 colours",
    "outbound manager, new version",
    "(c) by the author, freeware",
    "requires DOS 3.3 or later",
    "includes source code in C",
    "bug fixes since the last release",
    "for BinkleyTerm and compatibles",
};
const char* const kAreaNames[] = {"FidoNet Utilities", "Door Games",      "Text Files",
                                  "Graphics",          "Mailers",         "Nodelists",
                                  "Archivers",         "Disk Utilities",  "Communication",
                                  "Programming",       "Music and Sound", "Editors"};

template <typename T, std::size_t N>
constexpr std::size_t countOf(const T (&)[N]) {
  return N;
}

class Rng {
 public:
  explicit Rng(unsigned long long seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ >> 16);
  }
  std::size_t below(std::size_t n) { return next() % n; }

 private:
  unsigned long long state_;
};

void appendNumber(std::string& out, unsigned long long n, std::size_t width, char fill) {
  char buf[24];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, n);
  (void)ec;
  const auto len = static_cast<std::size_t>(ptr - buf);
  if (len < width) out.append(width - len, fill);
  out.append(buf, len);
}

// Appends one synthetic line (without its CR LF). `inArea` is the line's place in
// its area (0 is the heading); `continuations` carries how many continuation lines
// follow.
void appendSyntheticLine(std::string& out, Rng& rng, long long inArea, long long areaIndex,
                         int& continuations) {
  if (inArea == 0) {
    continuations = 0;
    out += "Area ";
    appendNumber(out, static_cast<unsigned long long>(areaIndex % 32767 + 1), 0, ' ');
    out += "  ";
    out += kAreaNames[static_cast<std::size_t>(areaIndex) % countOf(kAreaNames)];
    return;
  }
  if (inArea == 1) {
    out.append(72, '\xC4');
    return;
  }
  if (continuations > 0) {
    --continuations;
    out.append(34, ' ');
    out += kPhrases[rng.below(countOf(kPhrases))];
    return;
  }
  const std::size_t start = out.size();
  out += kNameParts[rng.below(countOf(kNameParts))];
  out += kNameParts[rng.below(countOf(kNameParts))];
  appendNumber(out, rng.below(100), 0, ' ');
  if (out.size() - start > 8) out.resize(start + 8);
  out += '.';
  out += kExtensions[rng.below(countOf(kExtensions))];
  out.append(13 - (out.size() - start), ' ');  // names are at most 12 characters
  appendNumber(out, 1000 + rng.below(2'000'000), 9, ' ');
  out += "  ";
  appendNumber(out, 1 + rng.below(12), 2, '0');
  out += '-';
  appendNumber(out, 1 + rng.below(28), 2, '0');
  out += '-';
  appendNumber(out, 88 + rng.below(9), 2, '0');
  out += "  ";
  out += kPhrases[rng.below(countOf(kPhrases))];
  const std::uint32_t roll = rng.next();
  if (roll % 53 == 0) {  // a long line, wider than the screen
    for (int i = 0; i < 3; ++i) {
      out += "; ";
      out += kPhrases[rng.below(countOf(kPhrases))];
    }
  }
  continuations = static_cast<int>((roll >> 8) % 4 == 0 ? 1 + (roll >> 12) % 3 : 0);
}

// Writes the synthetic list text to `exe` (already holding image and header) and
// returns its areas.
std::vector<Area> writeSyntheticText(const Options& o, OutFile& exe) {
  std::vector<Area> areas;
  Rng rng(o.seed);
  std::string buf;
  buf.reserve(1 << 20);
  int continuations = 0;
  const long long every = o.areasEvery;
  for (long long line = 0; line < o.generate; ++line) {
    const long long inArea = every > 0 ? line % every : line + 2;
    if (inArea == 0) {
      const std::int64_t offset = exe.written() + static_cast<std::int64_t>(buf.size());
      if (offset > kMaxOffset) usageError("the list grows past 2 GB; ask for fewer lines");
      Area a;
      const long long index = line / every;
      a.number = static_cast<std::int16_t>(index % 32767 + 1);
      a.name = kAreaNames[static_cast<std::size_t>(index) % countOf(kAreaNames)];
      a.firstLine = line + 1;
      a.offset = offset;
      areas.push_back(std::move(a));
    }
    appendSyntheticLine(buf, rng, inArea, every > 0 ? line / every : 0, continuations);
    buf += "\r\n";
    if (buf.size() >= (1 << 20) - 512) {
      exe.write(buf);
      buf.clear();
    }
  }
  exe.write(buf);
  if (exe.written() > kMaxOffset) usageError("the list grows past 2 GB; ask for fewer lines");
  return areas;
}

// The date a new-files list starts from: --since's day or the day --days
// before today, from midnight local time.
std::time_t sinceTime(const Options& o) {
  std::tm tm{};
  if (!o.since.empty()) {
    int y = 0;
    int m = 0;
    int d = 0;
    char end = '\0';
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
    tm.tm_mday -= static_cast<int>(o.days);
  }
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// The header texts and the area marker from UTF-8 into the code page, when one
// is asked for (a file base always is).
void convertInputs(Options& o, const mklist::CodePage& codePage) {
  for (int i = 0; i < 6; ++i) o.header[i] = codePage.convert(o.header[i], o.headerFrom[i]);
  if (o.haveAreaMarker) o.areaMarker = codePage.convert(o.areaMarker, "--area-marker");
}

int run(int argc, char** argv) {
  Options o = parseCommandLine(argc, argv);
  std::optional<mklist::CodePage> codePage;
  if (o.codePageGiven || !o.fileBase.empty()) {
    codePage.emplace(o.codePage);
    convertInputs(o, *codePage);
  }
  std::optional<std::time_t> since;
  if (!o.since.empty() || o.days >= 0) {
    since = sinceTime(o);
    if (!o.kindGiven) o.kind = 2;
  }
  const std::string image = buildImage(o);
  const std::string header = buildListHeader(o);
  const auto textStart = static_cast<std::int64_t>(image.size() + header.size());

  std::string text;
  std::vector<Area> areas;
  long long lineCount = o.generate;
  if (!o.fileBase.empty()) {
    mklist::FileBaseOptions options;
    options.describedOnly = o.describedOnly;
    options.since = since;
    mklist::FileBaseList base = mklist::readFileBase(o.fileBase, options, *codePage);
    text = std::move(base.text);
    if (textStart + static_cast<std::int64_t>(text.size()) > kMaxOffset) {
      usageError("the file base is too large: the list must stay below 2 GB");
    }
    const std::vector<std::size_t> starts = lineStarts(text);
    lineCount = static_cast<long long>(starts.size());
    for (const mklist::FileBaseArea& fa : base.areas) {
      Area a;
      a.number = static_cast<std::int16_t>(fa.number);
      a.name = fa.name;
      a.firstLine = fa.firstLine;
      a.offset =
          textStart + static_cast<std::int64_t>(starts[static_cast<std::size_t>(a.firstLine - 1)]);
      areas.push_back(std::move(a));
    }
  } else if (o.generate < 0) {
    text = readWholeFile(o.listing);
    if (codePage) text = codePage->convert(text, o.listing, 1);
    if (!o.raw) text = toCrLf(text);
    if (textStart + static_cast<std::int64_t>(text.size()) > kMaxOffset) {
      usageError("the listing is too large: the list must stay below 2 GB");
    }
    std::vector<std::size_t> starts = lineStarts(text);
    lineCount = static_cast<long long>(starts.size());
    if (!o.areasFile.empty()) {
      areas = readAreasFile(o.areasFile, lineCount, codePage ? &*codePage : nullptr);
    }
    if (o.wrap) {
      std::vector<long long> newLine;
      text = wrapLongLines(text, starts, o.wrapIndent, newLine);
      for (Area& a : areas) a.firstLine = newLine[static_cast<std::size_t>(a.firstLine - 1)];
      starts = lineStarts(text);
      lineCount = static_cast<long long>(starts.size());
      if (textStart + static_cast<std::int64_t>(text.size()) > kMaxOffset) {
        usageError("the listing is too large: the list must stay below 2 GB");
      }
    } else {
      warnLongLines(text, starts, o.listing);
    }
    if (o.haveAreaMarker) areas = findMarkedAreas(text, starts, o.areaMarker);
    for (Area& a : areas) {
      a.offset =
          textStart + static_cast<std::int64_t>(starts[static_cast<std::size_t>(a.firstLine - 1)]);
    }
  }

  if (!o.noInf) (void)infPath(o);  // refused before anything is written
  OutFile exe(o.out);
  exe.write(image);
  exe.write(header);
  if (o.generate >= 0) {
    areas = writeSyntheticText(o, exe);
  } else {
    exe.write(text);
  }
  const std::int64_t total = exe.written();
  exe.close();
  writeInf(o, areas);

  if (o.verbose) {
    std::printf("%s: list start %zu, first line at %lld, %lld lines, %lld bytes, %zu areas\n",
                o.out.c_str(), image.size(), static_cast<long long>(textStart), lineCount,
                static_cast<long long>(total), areas.size());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 0 && argv[0][0] != '\0') {
    mklist::programName = std::filesystem::path(argv[0]).filename().string();
  }
  const char* const name = mklist::programName.c_str();
  try {
    return run(argc, argv);
  } catch (const Failure& f) {
    std::fprintf(stderr, "%s: %s\n", name, f.message.c_str());
    if (f.pointToHelp) std::fprintf(stderr, "Try '%s --help'.\n", name);
    return f.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return kIoError;
  }
}
