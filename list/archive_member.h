// Lists kept in an archive (ZIP, 7z, RAR, LHA, tar and the compressed tars,
// and the other formats libarchive reads, found by their content): the members
// that can be a list, found in one reading of the archive that also copies the
// first of them into an unnamed temporary file, so that an archive of one list
// is unpacked once; and the copy of a member chosen later. The archive is only
// ever read; a member's name is only compared and shown, never used as a path.
// Every reading tells a watch how far it has got, and the watch may stop it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dos/site_failure.h"
#include "list/temp_copy.h"

namespace list {

struct ArchiveMember {
  std::size_t index = 0;   // its place among the archive's entries, from 0
  std::string name;        // its path inside the archive, as stored
  std::int64_t size = -1;  // as the archive declares it; -1 when it does not
};

// How far a reading of the archive has got.
struct ArchiveProgress {
  std::uint64_t read = 0;      // bytes of the archive file read
  std::uint64_t size = 0;      // the archive file's size
  std::uint64_t unpacked = 0;  // bytes unpacked from it
};

// Told after every member's header and every block of data a reading takes
// from the archive (the lister shows it and looks at the keyboard).
class ArchiveWatch {
 public:
  virtual ~ArchiveWatch() = default;
  // False stops the reading.
  [[nodiscard]] virtual bool goOn(const ArchiveProgress& progress) = 0;
};

// Why a reading, or the copy of one member, came to nothing.
struct ArchiveFailure {
  // The archive or the member cannot be viewed: the reason, in one line.
  std::string refusal;
  // The temporary copy failed (TMPDIR missing, closed or full): the run-time
  // error.
  dos::SiteFailure tempFailure;

  [[nodiscard]] bool failed() const { return !refusal.empty() || !tempFailure.ok(); }
};

// A member copied into an unnamed temporary file, or why it is not.
struct MemberCopy {
  std::size_t index = 0;
  TempCopy copy;
  ArchiveFailure failure;
};

struct ArchiveScan {
  // libarchive recognised the file as an archive (or as compressed data).
  bool isArchive = false;
  // It was read through a decompression (gzip, xz, ... around the archive).
  bool compressed = false;
  // The entries whose header was read.
  std::size_t entries = 0;
  // Why the reading ended early (a damaged archive, more unpacked than a
  // list may have, stopped by the watch, no temporary file); when it did,
  // nothing else here is to be used.
  ArchiveFailure failure;
  // Why libarchive cannot be loaded, so that nothing could be told about the
  // file; empty when it is loaded.
  std::string libraryFault;
  std::vector<ArchiveMember> executables;  // *.EXE whose data begins with "MZ"
  std::vector<ArchiveMember> areaFiles;    // *.INF
  std::vector<ArchiveMember> textLists;    // *.TXT, *.LST, FILES.BBS
  // Copied while it was read: the first list executable with its area file
  // (when that comes after it, or is the first area file before it) or, in an
  // archive without one, the first plain-text list. A member that was looked
  // at but would not fit has its copy here with its failure.
  std::vector<MemberCopy> copies;
};

// Reads the archive once: every member's header, the first two bytes of
// every *.EXE, and the copies above, each no larger than `limit`. No more
// than `limit` bytes are unpacked altogether: where passing a member costs
// its unpacking (a compressed tar, 7z, RAR, CAB), the reading then ends
// refused; elsewhere the copies wait for a reading of their own. A member
// whose name is longer than a path can be is never a list, and its name is
// not kept. A file that is no archive gives isArchive false and no failure.
// `watch` (when given) is told along the way. Without `copyAhead` (the
// shelf, which only wants to know what an archive holds) no copy is made.
[[nodiscard]] ArchiveScan scanArchive(const std::string& path, std::uint64_t limit,
                                      ArchiveWatch* watch = nullptr, bool copyAhead = true);

// The area file that belongs to a list executable: the member of the same
// path with ".INF" for ".EXE", in any case; nullptr when there is none.
[[nodiscard]] const ArchiveMember* areaFileFor(const ArchiveScan& scan,
                                               const ArchiveMember& executable);

// The copy made of the member at `index` while the archive was looked
// through; nullptr when none was made.
[[nodiscard]] MemberCopy* copyOf(ArchiveScan& scan, std::size_t index);

// The largest member that is copied: QUOBRIX_MEMBER_LIMIT (bytes, a test hook)
// when set, else 4 GiB. Its text is a whole number of bytes and nothing else
// (parseMemberLimit: an empty one counts as not set); the program's edge
// refuses any other before a list is opened.
[[nodiscard]] std::optional<std::uint64_t> parseMemberLimit(const char* text);
[[nodiscard]] std::uint64_t memberSizeLimit();

// Why a member of `size` bytes is not copied into `directory` with
// `freeSpace` bytes free: more than `limit` (a refusal), or more than the free
// space (the temporary copy's failure, 101); nothing when it fits.
[[nodiscard]] ArchiveFailure sizeCheck(const std::string& name, std::uint64_t size,
                                       std::uint64_t limit, std::uint64_t freeSpace,
                                       const std::string& directory);

// Copies the members into fresh unnamed temporary files, one per member in
// the order given, in a reading of the archive of their own, told to
// `watch`. A member larger than `limit` or than the temporary directory's
// free space is refused before it is copied; while it is copied the limit
// still holds (a declared size may be missing or untrue), and a full disk is
// the copy's failure.
[[nodiscard]] ArchiveFailure copyMembers(const std::string& path,
                                         const std::vector<ArchiveMember>& members,
                                         std::uint64_t limit, std::vector<TempCopy>& copies,
                                         ArchiveWatch* watch = nullptr);

// Takes the next piece of a member's data as it is decompressed; false stops
// the read.
using MemberSink = std::function<bool(const std::uint8_t* bytes, std::size_t count)>;

// Hands the data of `member` to `sink` piece by piece as it is decompressed,
// nothing of it kept (no temporary copy): the search of a list in an archive.
// Returns empty when the whole member was handed on (or the sink stopped),
// else the clear reason the archive or member could not be read.
[[nodiscard]] std::string readMember(const std::string& path, const ArchiveMember& member,
                                     const MemberSink& sink);

// A stranger's name made safe to print on a terminal: bytes above 127 as their
// code-page-437 glyph in UTF-8, control bytes as escapes (\e, \x07), as in
// every other line of the program's that names a file.
[[nodiscard]] std::string printableName(const std::string& name);

}  // namespace list
