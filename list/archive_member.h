// Lists kept in an archive (ZIP, 7z, RAR, LHA, tar and the compressed tars,
// and the other formats libarchive reads, found by their content): the members
// that can be a list, and the copy of a chosen member into an unnamed
// temporary file. The archive is only ever read; a member's name is only
// compared and shown, never used as a path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "list/temp_copy.h"

namespace list {

struct ArchiveMember {
  std::size_t index = 0;   // its place among the archive's entries, from 0
  std::string name;        // its path inside the archive, as stored
  std::int64_t size = -1;  // as the archive declares it; -1 when it does not
};

struct ArchiveScan {
  // libarchive recognised the file as an archive (or as compressed data).
  bool isArchive = false;
  // Why reading it failed (libarchive's reason); empty when it did not.
  std::string error;
  // Why libarchive cannot be loaded, so that nothing could be told about the
  // file; empty when it is loaded.
  std::string libraryFault;
  std::vector<ArchiveMember> executables;  // *.EXE whose data begins with "MZ"
  std::vector<ArchiveMember> areaFiles;    // *.INF
  std::vector<ArchiveMember> textLists;    // *.TXT, *.LST, FILES.BBS
};

// Reads the archive's directory (and the first two bytes of every *.EXE).
// A file that is no archive gives isArchive false and no error.
[[nodiscard]] ArchiveScan scanArchive(const std::string& path);

// The area file that belongs to a list executable: the member of the same
// path with ".INF" for ".EXE", in any case; nullptr when there is none.
[[nodiscard]] const ArchiveMember* areaFileFor(const ArchiveScan& scan,
                                               const ArchiveMember& executable);

// The largest member that is copied: QUOBRIX_MEMBER_LIMIT (bytes, a test hook)
// when set to a number, else 4 GiB.
[[nodiscard]] std::uint64_t memberSizeLimit();

// Why a member of `size` bytes is not copied into a directory with `freeSpace`
// bytes free: more than `limit`, or more than the free space; empty when it
// fits.
[[nodiscard]] std::string sizeRefusal(const std::string& name, std::uint64_t size,
                                      std::uint64_t limit, std::uint64_t freeSpace,
                                      const std::string& directory);

// Copies the members into fresh unnamed temporary files, one per member in
// the order given. A member larger than `limit` or than the temporary
// directory's free space is refused before it is copied; while it is copied
// the limit still holds (a declared size may be missing or untrue), and a full
// disk is the copy's failure. Returns empty on success, else the clear reason.
[[nodiscard]] std::string copyMembers(const std::string& path,
                                      const std::vector<ArchiveMember>& members,
                                      std::uint64_t limit, std::vector<TempCopy>& copies);

// A stranger's name made safe to print on a terminal: bytes above 127 as their
// code-page-437 glyph in UTF-8, control bytes as escapes (\e, \x07), as in
// every other line of the program's that names a file.
[[nodiscard]] std::string printableName(const std::string& name);

}  // namespace list
