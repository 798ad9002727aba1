// Reading a file base: the areas file, each area's FILES.BBS, the files on the
// disk, and the list lines made of them.
#include "tools/mklist/file_base.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "list/list_format.h"
#include "text/ascii_case.h"
#include "text/pad_trim.h"
#include "text/utf8.h"
#include "tools/mklist/area_directory.h"
#include "tools/mklist/failure.h"
#include "tools/mklist/line_wrap.h"
#include "tools/mklist/messages.h"
#include "tools/mklist/text_file.h"

namespace mklist {
namespace {

namespace fs = std::filesystem;

// The file base's text as read: UTF-8, or the code page of --input-codepage
// turned into UTF-8; a Ctrl-Z ends it, as a DOS editor leaves it.
class BaseText {
 public:
  BaseText(const CodePage& codePage, const InputCodePage* input)
      : codePage_(codePage),
        input_(input),
        hint_(input != nullptr ? ""
                               : " (--input-codepage N reads a file base written in code "
                                 "page N)") {}

  [[nodiscard]] std::string decode(std::string data, const std::string& path) const {
    const auto eof = data.find('\x1a');
    if (eof != std::string::npos) data.resize(eof);
    return input_ != nullptr ? input_->toUtf8(data, path) : data;
  }
  // `text` of line `number` of `path` in the list's code page; bytes that are
  // no UTF-8 are named with the option that reads another code page.
  [[nodiscard]] std::string convert(std::string_view text, const std::string& path,
                                    long number) const {
    return codePage_.convert(text, path, number, hint_);
  }
  // A file's name in the list's code page, or none with the reason, when it
  // is no UTF-8, holds a control character, or cannot be written there.
  [[nodiscard]] std::optional<std::string> name(std::string_view name, std::string& why) const;

 private:
  const CodePage& codePage_;
  const InputCodePage* input_;
  std::string hint_;
};

std::optional<std::string> BaseText::name(std::string_view name, std::string& why) const {
  for (std::size_t i = 0; i < name.size();) {
    const std::optional<text::Utf8Character> c = text::firstUtf8Character(name.substr(i));
    if (!c) {
      why = "the name is not UTF-8";
      return std::nullopt;
    }
    // C0, DEL and C1: what a terminal could take as a control.
    if (c->codePoint < 0x20 || (c->codePoint >= 0x7F && c->codePoint < 0xA0)) {
      why = "the name holds control characters";
      return std::nullopt;
    }
    i += c->length;
  }
  std::string refused;
  std::optional<std::string> converted = codePage_.tryConvert(name, refused);
  if (!converted) why = "in the name, " + refused;
  return converted;
}

struct Description {
  std::string name;        // as FILES.BBS writes it, in the code page
  std::string nameOnDisk;  // as written, to match the disk's names
  std::string text;        // in the code page
  std::vector<std::string> continuations;
  bool leftOut = false;  // a name the list cannot hold
};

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
// An entry whose name the list cannot hold is left out with a warning.
std::vector<Description> readDescriptions(const std::string& text, const std::string& path,
                                          const BaseText& base) {
  std::vector<Description> out;
  bool continuing = false;
  forEachTextLine(text, [&](std::string_view raw, long number) {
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
      if (continuing && !rest.empty() && !out.back().leftOut) {
        out.back().continuations.push_back(base.convert(rest, path, number));
      }
      return;
    }
    const std::string_view all = blanked;
    const std::size_t blank = all.find(' ');
    const std::string_view name = all.substr(0, blank);
    continuing = true;
    std::string why;
    std::optional<std::string> listed = base.name(name, why);
    if (!listed) {
      warn(path + ":" + std::to_string(number) + ": " + why + "; the entry is left out");
      out.push_back({{}, std::string(name), {}, {}, true});
      return;
    }
    const std::string_view rest = withoutCounter(
        blank == std::string_view::npos ? std::string_view() : text::trimBlanks(all.substr(blank)));
    out.push_back({std::move(*listed), std::string(name), base.convert(rest, path, number), {}});
  });
  return out;
}

// A column of the file's line at least `width` wide: a longer size stands
// whole and moves the columns after it on.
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
// A name longer than its column stands alone on its line, and the size, date
// and description follow on the next one in their columns.
long long appendFile(std::string& out, const std::string& name, const std::string& size,
                     const std::string& date, const std::string& description,
                     const std::vector<std::string>& continuations) {
  long long lines = 0;
  std::string_view inColumn = name;
  if (name.size() > kNameWidth) {
    lines += static_cast<long long>(appendWrapped(out, name, 2));
    inColumn = {};
  }
  const std::string line =
      text::trimTrailing(text::padRight(inColumn, kNameWidth) + " " + rightColumn(size, 9) + " " +
                         text::padRight(date, 8) + "  " + description);
  lines += static_cast<long long>(appendWrapped(out, line, kDescriptionColumn));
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
                      const BaseText& baseText, const std::string& areasPath, long lineNo) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos)
    inputError(where + ": expected the area's name, a tab, its directory");
  const std::string_view nameText = text::trimBlanks(line.substr(0, tab));
  std::string dir(text::trimBlanks(line.substr(tab + 1)));
  if (nameText.empty() || dir.empty()) {
    inputError(where + ": expected the area's name, a tab, its directory");
  }
  // The system would take the path as ending there: another directory.
  if (dir.find('\0') != std::string::npos) inputError(where + ": a NUL byte in the directory");
  if (dir[0] != '/' && !base.empty()) dir = base + "/" + dir;
  return {baseText.convert(nameText, areasPath, lineNo), dir};
}

struct AreaBody {
  std::string text;
  long long lines = 0;
  bool leftOut = false;  // its directory is a link not followed
};

// The disk's file a description names: by its name in ASCII lower case, the
// first of the names that differ only in case, as the listing orders them
// (the files are in that order already); none when the disk has none.
DiskFile* fileNamed(std::vector<DiskFile>& files, const std::string& key) {
  const auto it =
      std::lower_bound(files.begin(), files.end(), key,
                       [](const DiskFile& f, const std::string& k) { return f.key < k; });
  return it != files.end() && it->key == key ? &*it : nullptr;
}

// The lines of an area's files: the described ones in FILES.BBS's order, then
// (unless --described-only) the others by name; a new-files list keeps only
// the new ones. A file whose name the list cannot hold is left out with a
// warning.
AreaBody areaBody(const std::string& dir, const std::string& where, const FileBaseOptions& options,
                  const BaseText& base) {
  AreaDirectory area = readAreaDirectory(dir, where, options.followLinks);
  AreaBody body;
  if (area.leftOut) {
    body.leftOut = true;
    return body;
  }
  std::vector<Description> descriptions;
  if (area.descriptionsPath.empty()) {
    warn(where + ": no FILES.BBS in " + dir + "; its files have no description");
  } else {
    descriptions =
        readDescriptions(base.decode(std::move(area.descriptions), area.descriptionsPath),
                         area.descriptionsPath, base);
  }
  const auto isNew = [&](std::time_t t) { return !options.since || t >= *options.since; };
  for (const Description& d : descriptions) {
    DiskFile* const found = fileNamed(area.files, text::lowerCase(d.nameOnDisk));
    if (found == nullptr) {
      if (!options.since && !d.leftOut)
        body.lines += appendFile(body.text, d.name, "missing", "", d.text, d.continuations);
      continue;
    }
    DiskFile& f = *found;
    f.described = true;
    if (!d.leftOut && isNew(f.modified)) {
      body.lines += appendFile(body.text, d.name, std::to_string(f.size), dosDate(f.modified),
                               d.text, d.continuations);
    }
  }
  if (options.describedOnly) return body;
  for (const DiskFile& f : area.files) {
    if (f.described || !isNew(f.modified)) continue;
    std::string why;
    const std::optional<std::string> name = base.name(f.name, why);
    if (!name) {
      warn(dir + "/" + f.name + ": " + why + "; the file is not listed");
      continue;
    }
    body.lines += appendFile(body.text, *name, std::to_string(f.size), dosDate(f.modified), "", {});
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
  for (std::size_t i = 0; i < std::min<std::size_t>(heading.size(), list::kRowWidth); ++i)
    underline += rule;
  list.text += underline + "\r\n";
  list.text += body.text;
  lines += 1 + body.lines;
}

}  // namespace

FileBaseList readFileBase(const std::string& areasPath, const FileBaseOptions& options,
                          const CodePage& codePage) {
  FileBaseList list;
  const BaseText baseText(codePage, options.inputCodePage);
  const std::string base = fs::path(areasPath).parent_path().string();
  const std::string rule = codePage.convertOr("\u2500", "-");
  long long lines = 0;
  int number = 0;
  const std::string areas = baseText.decode(readWholeFile(areasPath), areasPath);
  forEachTextLine(areas, [&](std::string_view raw, long lineNo) {
    const std::string where = areasPath + ":" + std::to_string(lineNo);
    const std::string_view line = text::trimBlanks(raw);
    if (line.empty() || line.front() == '#') return;
    ++number;
    const AreaLine area = readAreaLine(line, where, base, baseText, areasPath, lineNo);
    const AreaBody body = areaBody(area.dir, where, options, baseText);
    if (body.leftOut) return;
    if (options.since && body.lines == 0) return;  // a new-files list shows no empty area
    appendArea(list, lines, number, area.name, body, rule);
  });
  return list;
}

}  // namespace mklist
