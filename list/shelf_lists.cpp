// Which lists the shelf holds (see shelf_lists.h).
#include "list/shelf_lists.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <set>

#include "dos/dos_path.h"
#include "list/list_file.h"
#include "list/list_header.h"
#include "list/list_source.h"
#include "list/opened_list.h"
#include "list/shelf_search.h"
#include "list/work_pool.h"
#include "text/ascii_case.h"

namespace list {

namespace {

constexpr std::size_t kTitleMax = 78;
// The header is all a shelf reads of a list file.
constexpr std::size_t kHeaderBuffer = 4096;

// A file to look at: found below a directory, or named by the user (who then
// hears why it is no list); or a place that could not be read.
struct Candidate {
  std::string path;
  bool named = false;
  dos::DosError error = dos::DosError::ok;
  std::string reason;
};

std::string joined(const std::string& dir, const char* name) {
  return dir.ends_with('/') ? dir + name : dir + "/" + name;
}

// The regular files below `dir`, hidden entries and symbolic links to
// anything but a regular file left out; a directory that cannot be read is
// one of them with its code.
void walk(const std::string& dir, std::vector<Candidate>& out) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    out.push_back({dir, false, dos::fromErrno(errno, dir.c_str()), {}});
    return;
  }
  std::vector<std::string> below;
  while (const dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const std::string path = joined(dir, e->d_name);
    unsigned char type = e->d_type;
    struct stat st {};
    if (type == DT_UNKNOWN && ::lstat(path.c_str(), &st) == 0) {
      type = S_ISDIR(st.st_mode)   ? DT_DIR
             : S_ISREG(st.st_mode) ? DT_REG
             : S_ISLNK(st.st_mode) ? DT_LNK
                                   : DT_UNKNOWN;
    }
    if (type == DT_DIR) {
      below.push_back(path);
    } else if (type == DT_REG ||
               (type == DT_LNK && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))) {
      out.push_back({path, false, dos::DosError::ok, {}});
    }
  }
  ::closedir(d);
  for (const std::string& sub : below) walk(sub, out);
}

bool textListName(const std::string& upperName) {
  return upperName.ends_with(".TXT") || upperName.ends_with(".LST") || upperName == "FILES.BBS";
}

bool neverAList(const std::string& upperName) {
  return upperName.ends_with(".INF") || upperName.ends_with(".TAG") ||
         upperName.starts_with("VIVOVERA.");
}

std::string cut(std::string s, std::size_t max) {
  if (s.size() > max) s.resize(max);
  return s;
}

ShelfList refused(const std::string& path, dos::DosError error, std::string reason = {}) {
  ShelfList l;
  l.path = path;
  l.error = error;
  l.reason = std::move(reason);
  return l;
}

// The lists an archive holds (none when it holds none or is no archive, which
// `archive` then says).
std::vector<ShelfList> archiveLists(const Candidate& c, bool& archive) {
  // What it holds, without copying a member out.
  const FoundList found = findList(c.path, {}, nullptr, false);
  archive = found.scan.isArchive;
  if (found.refused) {
    // The reason without the "quobrix: PATH: " that begins the refusal's line.
    const std::size_t prefix = refusal(c.path, "").line.size();
    ShelfList l = refused(c.path, dos::DosError::ok, found.refused->line.substr(prefix));
    if (!found.scan.failure.failed() && !c.named) return {};  // an archive without a list
    return {l};
  }
  std::vector<ShelfList> lists;
  const bool executables = found.candidatesAreExecutables;
  for (std::size_t i = 0; i < found.candidates.size(); ++i) {
    ShelfList l;
    l.path = c.path;
    l.member = found.candidates[i];
    l.candidate = i;
    l.kind = executables ? ListKind::listExecutable : ListKind::plainText;
    if (executables) {
      // The header only: the text is not read.
      l.reason = readArchivedList(c.path, *l.member, l.kind, l.header,
                                  [](const std::uint8_t*, std::size_t) { return false; });
    } else {
      l.title =
          cut(dos::lastComponent(l.member->name) + " in " + dos::lastComponent(c.path), kTitleMax);
    }
    lists.push_back(std::move(l));
  }
  return lists;
}

std::vector<ShelfList> listsIn(const Candidate& c) {
  if (c.error != dos::DosError::ok) return {refused(c.path, c.error, c.reason)};
  const std::string name = text::upperCase(dos::lastComponent(c.path));
  if (neverAList(name)) {
    if (!c.named) return {};
    return {refused(c.path, dos::DosError::ok, "an area, tag or configuration file is no list")};
  }
  if (c.named) {
    struct stat st {};
    if (::stat(dos::toPosix(dos::resolveName(c.path)).c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return {refused(c.path, dos::DosError::ok, "is not a regular file")};
  }
  ListFile file;
  if (const dos::DosError e = file.open(c.path, kHeaderBuffer); e != dos::DosError::ok) {
    return {refused(c.path, e)};
  }
  char front[2] = {};
  std::size_t got = 0;
  if (const dos::DosError e = file.readSome(front, 2, got); e != dos::DosError::ok) {
    return {refused(c.path, e)};
  }
  ShelfList l;
  l.path = c.path;
  if (got == 2 && front[0] == 'M' && front[1] == 'Z') {
    l.kind = ListKind::listExecutable;
    const dos::SiteFailure failed = readListHeader(file, c.path, l.header);
    if (failed.ok()) return {l};
    if (!c.named) return {};  // a program, not a list
    return {refused(c.path, failed.error, failed.reason)};
  }
  l.kind = ListKind::plainText;
  l.title = cut(dos::lastComponent(c.path), kTitleMax);
  if (textListName(name)) return {l};
  bool archive = false;
  std::vector<ShelfList> lists = archiveLists(c, archive);
  // Named, a file that is no archive is a plain-text list, as when it is
  // viewed alone.
  if (!archive && c.named) return {l};
  return lists;
}

// A list's export is no list of its own: ALLFILES.TXT beside ALLFILES.EXE,
// LISTS.TXT beside LISTS.ZIP.
void dropExports(std::vector<ShelfList>& lists, const std::vector<bool>& fromWalk) {
  std::set<std::string> exports;
  for (const ShelfList& l : lists) {
    if (!l.readable()) continue;
    if (l.member) {
      exports.insert(text::upperCase(exportFileName(l.path, true)));
    } else if (l.kind == ListKind::listExecutable) {
      exports.insert(text::upperCase(exportFileName(l.path)));
    }
  }
  std::vector<ShelfList> kept;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    const ShelfList& l = lists[i];
    const bool isExport = fromWalk[i] && !l.member && l.kind == ListKind::plainText &&
                          exports.count(text::upperCase(l.path)) != 0;
    if (!isExport) kept.push_back(std::move(lists[i]));
  }
  lists = std::move(kept);
}

}  // namespace

std::string ShelfList::shownPath() const {
  return member ? path + "{" + printableName(member->name) + "}" : path;
}

bool isShelfDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<ShelfList> findShelfLists(const std::vector<std::string>& paths, unsigned workers) {
  WorkPool pool(workers);
  return findShelfLists(paths, pool);
}

std::vector<ShelfList> findShelfLists(const std::vector<std::string>& paths, WorkPool& pool) {
  std::vector<Candidate> candidates;
  for (const std::string& path : paths) {
    if (!isShelfDirectory(path)) {
      candidates.push_back({path, true, dos::DosError::ok, {}});
      continue;
    }
    std::vector<Candidate> below;
    walk(path, below);
    std::sort(below.begin(), below.end(),
              [](const Candidate& a, const Candidate& b) { return a.path < b.path; });
    candidates.insert(candidates.end(), below.begin(), below.end());
  }
  // The files that may be archives first: the first of them loads libarchive,
  // which takes longer than reading the headers of many lists.
  std::vector<std::size_t> order(candidates.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_partition(order.begin(), order.end(), [&](std::size_t i) {
    const std::string name = text::upperCase(dos::lastComponent(candidates[i].path));
    return !textListName(name) && !neverAList(name);
  });
  std::vector<std::vector<ShelfList>> found(candidates.size());
  pool.run(order.size(), [&](std::size_t k) { found[order[k]] = listsIn(candidates[order[k]]); });
  std::vector<ShelfList> lists;
  std::vector<bool> fromWalk;
  for (std::size_t i = 0; i < found.size(); ++i) {
    for (ShelfList& l : found[i]) {
      lists.push_back(std::move(l));
      fromWalk.push_back(!candidates[i].named);
    }
  }
  dropExports(lists, fromWalk);
  return lists;
}

}  // namespace list
