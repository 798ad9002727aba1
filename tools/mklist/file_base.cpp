// Reading a file base: the areas file, each area's FILES.BBS, the files on the
// disk, and the list lines made of them.
#include "tools/mklist/file_base.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "text/ascii_case.h"
#include "text/pad_trim.h"
#include "tools/mklist/failure.h"
#include "tools/mklist/line_wrap.h"
#include "tools/mklist/text_file.h"

namespace mklist {
namespace {

namespace fs = std::filesystem;

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return text::lowerAscii(x) == text::lowerAscii(y);
         });
}

// File names in a stated order: without regard to ASCII case, then byte by byte.
bool nameOrder(const std::string& a, const std::string& b) {
  const std::string la = text::lowerCase(a);
  const std::string lb = text::lowerCase(b);
  return la != lb ? la < lb : a < b;
}

// A text file as a DOS editor leaves it: a Ctrl-Z ends the text.
std::string readText(const std::string& path) {
  std::string data = readWholeFile(path);
  const auto eof = data.find('\x1a');
  if (eof != std::string::npos) data.resize(eof);
  return data;
}

struct DiskFile {
  std::string name;  // as on the disk (UTF-8)
  long long size = 0;
  std::time_t modified = 0;
  bool described = false;
};

struct Description {
  std::string name;        // as FILES.BBS writes it, in the code page
  std::string nameOnDisk;  // as written, to match the disk's names
  std::string text;        // in the code page
  std::vector<std::string> continuations;
};

// The regular files of an area's directory, in name order; dot files and the
// description file are no files of the area. `descriptions` gets the path of
// FILES.BBS (found in any case), or stays empty.
std::vector<DiskFile> scanDirectory(const std::string& dir, const std::string& where,
                                    std::string& descriptions) {
  std::vector<DiskFile> files;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) fail(kIoError, where + ": cannot read the directory " + dir + ": " + ec.message());
  std::vector<std::string> bbsNames;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string path = it->path().string();
    struct stat st {};
    if (name.empty() || name[0] == '.' || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      continue;
    }
    if (sameIgnoringCase(name, "FILES.BBS")) {
      bbsNames.push_back(name);
      continue;
    }
    files.push_back({name, static_cast<long long>(st.st_size), st.st_mtime, false});
  }
  if (ec) fail(kIoError, where + ": cannot read the directory " + dir + ": " + ec.message());
  std::sort(files.begin(), files.end(),
            [](const DiskFile& a, const DiskFile& b) { return nameOrder(a.name, b.name); });
  std::sort(bbsNames.begin(), bbsNames.end());
  descriptions = bbsNames.empty() ? std::string() : dir + "/" + bbsNames.front();
  return files;
}

// A description without the download counter in front of it, as [12] or [ 3].
std::string_view withoutCounter(std::string_view rest) {
  if (rest.size() < 3 || rest.front() != '[') return rest;
  const std::size_t close = rest.find(']');
  const std::string_view inside = close == std::string_view::npos
                                      ? std::string_view()
                                      : text::trimBlanks(rest.substr(1, close - 1));
  if (inside.empty() || inside.find_first_not_of("0123456789") != std::string_view::npos) {
    return rest;
  }
  return text::trimBlanks(rest.substr(close + 1));
}

// FILES.BBS in its common forms: "NAME.EXT [n] description"; continuation
// lines start with blanks, | or +; lines starting with - or ; are comments.
std::vector<Description> readDescriptions(const std::string& path, const CodePage& codePage) {
  std::vector<Description> out;
  bool continuing = false;
  forEachTextLine(readText(path), [&](std::string_view raw, long number) {
    const std::string_view line = text::trimBlanks(raw);
    if (line.empty()) return;
    const char first = raw.front();
    if (first == '-' || first == ';') {
      continuing = false;
      return;
    }
    std::string blanked;  // tabs as blanks
    for (const char c : line) blanked += c == '\t' ? ' ' : c;
    if (first == ' ' || first == '\t' || first == '|' || first == '+') {
      std::string_view rest = blanked;
      if (!rest.empty() && (rest.front() == '|' || rest.front() == '+')) rest.remove_prefix(1);
      rest = text::trimBlanks(rest);
      if (continuing && !rest.empty()) {
        out.back().continuations.push_back(codePage.convert(rest, path, number));
      }
      return;
    }
    const std::string_view all = blanked;
    const std::size_t blank = all.find(' ');
    const std::string_view name = all.substr(0, blank);
    const std::string_view rest = withoutCounter(
        blank == std::string_view::npos ? std::string_view() : text::trimBlanks(all.substr(blank)));
    out.push_back({codePage.convert(name, path, number),
                   std::string(name),
                   codePage.convert(rest, path, number),
                   {}});
    continuing = true;
  });
  return out;
}

// A column of the file's line at least `width` wide: a longer name or size
// stands whole and moves the columns after it on.
std::string leftColumn(std::string_view s, std::size_t width) {
  return text::padRight(s, std::max(width, s.size()));
}
std::string rightColumn(std::string_view s, std::size_t width) {
  return text::padLeft(s, std::max(width, s.size()));
}

std::string dosDate(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
  return buf;
}

// Appends a file's line and its continuation lines; returns the lines written.
long long appendFile(std::string& out, const std::string& name, const std::string& size,
                     const std::string& date, const std::string& description,
                     const std::vector<std::string>& continuations) {
  const std::string line = text::trimTrailing(leftColumn(name, 12) + " " + rightColumn(size, 9) +
                                              " " + leftColumn(date, 8) + "  " + description);
  auto lines = static_cast<long long>(appendWrapped(out, line, kDescriptionColumn));
  for (const std::string& more : continuations) {
    lines += static_cast<long long>(
        appendWrapped(out, std::string(kDescriptionColumn, ' ') + more, kDescriptionColumn));
  }
  return lines;
}

struct AreaLine {
  std::string name;  // in the code page
  std::string dir;
};

// An area's line of the areas file: its name, a tab, its directory (relative
// to `base`, the areas file's directory). `where` is "path:N".
AreaLine readAreaLine(std::string_view line, const std::string& where, const std::string& base,
                      const CodePage& codePage, const std::string& areasPath, long lineNo) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos)
    inputError(where + ": expected the area's name, a tab, its directory");
  const std::string_view nameText = text::trimBlanks(line.substr(0, tab));
  std::string dir(text::trimBlanks(line.substr(tab + 1)));
  if (nameText.empty() || dir.empty()) {
    inputError(where + ": expected the area's name, a tab, its directory");
  }
  if (dir[0] != '/' && !base.empty()) dir = base + "/" + dir;
  return {codePage.convert(nameText, areasPath, lineNo), dir};
}

struct AreaBody {
  std::string text;
  long long lines = 0;
};

// The lines of an area's files: the described ones in FILES.BBS's order, then
// (unless --described-only) the others by name; a new-files list keeps only
// the new ones.
AreaBody areaBody(const std::string& dir, const std::string& where, const FileBaseOptions& options,
                  const CodePage& codePage) {
  std::string bbsPath;
  std::vector<DiskFile> files = scanDirectory(dir, where, bbsPath);
  std::vector<Description> descriptions;
  if (bbsPath.empty()) {
    std::fprintf(stderr, "%s: warning: %s: no FILES.BBS in %s; its files have no description\n",
                 programName.c_str(), where.c_str(), dir.c_str());
  } else {
    descriptions = readDescriptions(bbsPath, codePage);
  }
  AreaBody body;
  const auto isNew = [&](std::time_t t) { return !options.since || t >= *options.since; };
  for (const Description& d : descriptions) {
    auto it = std::find_if(files.begin(), files.end(), [&](const DiskFile& f) {
      return sameIgnoringCase(f.name, d.nameOnDisk);
    });
    if (it == files.end()) {
      if (!options.since)
        body.lines += appendFile(body.text, d.name, "missing", "", d.text, d.continuations);
      continue;
    }
    it->described = true;
    if (isNew(it->modified)) {
      body.lines += appendFile(body.text, d.name, std::to_string(it->size), dosDate(it->modified),
                               d.text, d.continuations);
    }
  }
  if (options.describedOnly) return body;
  for (const DiskFile& f : files) {
    if (f.described || !isNew(f.modified)) continue;
    body.lines += appendFile(body.text, codePage.convert(f.name, dir + "/" + f.name),
                             std::to_string(f.size), dosDate(f.modified), "", {});
  }
  return body;
}

// Appends an area: a blank line after the one before, its heading "Area N:
// name" underlined with `rule`, its files' lines. `lines` counts the list's
// lines so far.
void appendArea(FileBaseList& list, long long& lines, int number, const std::string& name,
                const AreaBody& body, const std::string& rule) {
  if (!list.areas.empty()) {
    list.text += "\r\n";
    ++lines;
  }
  const std::string heading = "Area " + std::to_string(number) + ": " + name;
  list.areas.push_back({number, name, lines + 1});
  lines += static_cast<long long>(appendWrapped(list.text, heading, 2));
  std::string underline;
  for (std::size_t i = 0; i < std::min<std::size_t>(heading.size(), kRowWidth); ++i)
    underline += rule;
  list.text += underline + "\r\n";
  list.text += body.text;
  lines += 1 + body.lines;
}

}  // namespace

FileBaseList readFileBase(const std::string& areasPath, const FileBaseOptions& options,
                          const CodePage& codePage) {
  FileBaseList list;
  const std::string base = fs::path(areasPath).parent_path().string();
  const std::string rule = codePage.convertOr("\u2500", "-");
  long long lines = 0;
  int number = 0;
  forEachTextLine(readText(areasPath), [&](std::string_view raw, long lineNo) {
    const std::string where = areasPath + ":" + std::to_string(lineNo);
    const std::string_view line = text::trimBlanks(raw);
    if (line.empty() || line.front() == '#') return;
    ++number;
    const AreaLine area = readAreaLine(line, where, base, codePage, areasPath, lineNo);
    const AreaBody body = areaBody(area.dir, where, options, codePage);
    if (options.since && body.lines == 0) return;  // a new-files list shows no empty area
    appendArea(list, lines, number, area.name, body, rule);
  });
  return list;
}

}  // namespace mklist
