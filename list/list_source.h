// What the lister views: a list executable, a plain-text list (a file that
// does not begin with the DOS header's "MZ": ALLFILES.TXT, FILES.BBS), or
// either of them kept in an archive; where its bytes are read from and the
// names it goes by. The path the user named keeps standing for "the program's
// own path" (the status line, the .TAG file, VIVOVERA.CFG's BBS line); an
// archive's member is read from an unnamed temporary copy.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/site_failure.h"
#include "list/archive_member.h"
#include "list/list_format.h"
#include "list/temp_copy.h"

namespace list {

struct ListSource {
  ListKind kind = ListKind::listExecutable;
  // Where the list's bytes are read from; empty: the named path itself.
  std::string readPath;
  // The area file copied out of the archive; empty: looked up by its name.
  std::string infReadPath;
  // The list's path inside the archive; empty when there is no archive.
  std::string memberName;
  // The title bar of a plain-text list (its name, and the archive's).
  std::string title;
  // The temporary copies, open for as long as the list is viewed.
  std::vector<TempCopy> copies;

  [[nodiscard]] bool plainText() const { return kind == ListKind::plainText; }
  [[nodiscard]] const std::string& pathToRead(const std::string& named) const {
    return readPath.empty() ? named : readPath;
  }
};

// A list that cannot be viewed, said in one line for standard error
// ("quobrix: ALLFILES.ZIP: ..."), with the exit code; or, when its temporary
// copy failed (TMPDIR missing, closed or full), that failure (then not ok, and
// the line empty), which the lister turns into the run-time error.
struct ListSourceError {
  int code = 1;
  std::string line;
  dos::SiteFailure failure;
};

// The refusal of `path` (as the user typed it, its controls escaped) for
// `why`.
[[nodiscard]] ListSourceError refusal(const std::string& path, std::string_view why);
// The same for a reading of the archive `path` that came to nothing.
[[nodiscard]] ListSourceError refusal(const std::string& path, const ArchiveFailure& failure);

// What a file holds, found before anything of it is viewed. A file that
// cannot be opened is left to the list's own open, which reports it.
struct FoundList {
  // The file cannot be viewed: a damaged archive or an archive without a list.
  std::optional<ListSourceError> refused;
  // The list itself when the file is no archive: a list executable or a
  // plain-text list.
  ListSource source;
  // An archive's lists to choose from: its list executables (each with the
  // area file of the same name when it holds one), or when there is none its
  // plain-text lists; empty when the file is no archive.
  std::vector<ArchiveMember> candidates;
  bool candidatesAreExecutables = false;
  // The file as the user named it; the archive as read (with the copies made
  // meanwhile), and the name it is opened by.
  std::string path;
  ArchiveScan scan;
  std::string archivePath;

  [[nodiscard]] bool inArchive() const { return !candidates.empty(); }
};
// `path` is the file as the user named it, `readPath` where its bytes are
// read (a stream's copy; empty: the path itself). An archive is read once
// (scanArchive), told to `watch`; a file that libarchive takes for an archive
// only by a signature that is text ("070707" of cpio, "WARC/" of WARC) and of
// which no member can be read is a plain-text list that happens to begin so.
// `copyAhead` as scanArchive has it.
[[nodiscard]] FoundList findList(const std::string& path, const std::string& readPath = {},
                                 ArchiveWatch* watch = nullptr, bool copyAhead = true);

// The candidate whose path inside the archive is `name` in any case; none
// when no candidate is so named.
[[nodiscard]] std::optional<std::size_t> candidateNamed(const FoundList& found,
                                                        std::string_view name);

// The list source of the archive's candidate `chosen`: the member copied out
// of the archive, with its area file (taken from the copies findList made, or
// else copied in a reading of their own, told to `watch`). A refusal when a
// member is damaged or too large to copy (`source` is then not to be used).
[[nodiscard]] std::optional<ListSourceError> openMember(FoundList& found, std::size_t chosen,
                                                        ListSource& source,
                                                        ArchiveWatch* watch = nullptr);

}  // namespace list
