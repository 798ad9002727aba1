// Lists kept in an archive, read through libarchive (see archive_member.h).
#include "list/archive_member.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "dos/dos_path.h"
#include "list/archive_library.h"
#include "text/ascii_case.h"
#include "text/cp437.h"
#include "text/escaped_text.h"

namespace list {

namespace {

constexpr std::uint64_t kDefaultLimit = std::uint64_t{4} << 30;
constexpr std::size_t kBlock = 64 * 1024;

struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

// A reader for every archive format that holds files and every compression
// the library decodes itself. Left out: mtree (a description of files kept
// elsewhere), raw and empty (which would take any file, a text list
// included), and lrzip, lzop and grzip, which it hands to another program.
ArchivePtr openReader(const std::string& path, bool& opened) {
  opened = false;
  ArchivePtr a(archive_read_new());
  if (!a) return a;
  for (auto support : {archive_read_support_filter_gzip, archive_read_support_filter_bzip2,
                       archive_read_support_filter_xz,   archive_read_support_filter_lzma,
                       archive_read_support_filter_lzip, archive_read_support_filter_zstd,
                       archive_read_support_filter_lz4,  archive_read_support_filter_compress,
                       archive_read_support_filter_uu,   archive_read_support_format_7zip,
                       archive_read_support_format_ar,   archive_read_support_format_cab,
                       archive_read_support_format_cpio, archive_read_support_format_iso9660,
                       archive_read_support_format_lha,  archive_read_support_format_rar,
                       archive_read_support_format_rar5, archive_read_support_format_tar,
                       archive_read_support_format_warc, archive_read_support_format_xar,
                       archive_read_support_format_zip}) {
    (void)support(a.get());
  }
  opened = archive_read_open_filename(a.get(), path.c_str(), kBlock) == ARCHIVE_OK;
  return a;
}

// libarchive's reason as one printable line: some of its texts end in a line
// break.
std::string reasonOf(archive* a) {
  const char* text = archive_error_string(a);
  std::string why = text != nullptr ? text : "";
  while (!why.empty() && std::isspace(static_cast<unsigned char>(why.back())) != 0) why.pop_back();
  return why.empty() ? "the archive is damaged" : printableName(why);
}

std::string entryName(archive_entry* e) {
  if (const char* n = archive_entry_pathname(e)) return n;
  if (const char* n = archive_entry_pathname_utf8(e)) return n;
  return {};
}

// The first bytes of the entry's data, up to `want`; false on a read error.
bool readFront(archive* a, char* out, std::size_t want, std::size_t& got) {
  got = 0;
  while (got < want) {
    const la_ssize_t n = archive_read_data(a, out + got, want - got);
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool headerRead(int r) { return r == ARCHIVE_OK || r == ARCHIVE_WARN; }

// The reader failed because no format knew the file and nothing was
// decompressed: a file that is no archive (a text list, whatever its name).
bool noArchive(archive* a) {
  return archive_format(a) == 0 && archive_filter_count(a) <= 1 && archive_errno(a) == EILSEQ;
}

}  // namespace

ArchiveScan scanArchive(const std::string& path) {
  ArchiveScan scan;
  if (const std::string& fault = loadArchiveLibrary(); !fault.empty()) {
    scan.libraryFault = fault;
    return scan;
  }
  bool opened = false;
  ArchivePtr a = openReader(path, opened);
  if (!a) {
    scan.isArchive = true;
    scan.error = "out of memory";
    return scan;
  }
  archive_entry* entry = nullptr;
  for (std::size_t index = 0;; ++index) {
    const int r = opened ? archive_read_next_header(a.get(), &entry) : ARCHIVE_FATAL;
    if (r == ARCHIVE_EOF) break;
    if (!headerRead(r)) {
      scan.isArchive = index > 0 || !noArchive(a.get());
      if (scan.isArchive) scan.error = reasonOf(a.get());
      return scan;
    }
    scan.isArchive = true;
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    ArchiveMember m;
    m.index = index;
    m.name = entryName(entry);
    m.size = archive_entry_size_is_set(entry) != 0 ? archive_entry_size(entry) : -1;
    const std::string last = text::upperCase(dos::lastComponent(m.name));
    if (last.ends_with(".EXE")) {
      char front[2];
      std::size_t got = 0;
      if (!readFront(a.get(), front, 2, got)) {
        scan.error = reasonOf(a.get());
        return scan;
      }
      if (got == 2 && front[0] == 'M' && front[1] == 'Z') scan.executables.push_back(m);
    } else if (last.ends_with(".INF")) {
      scan.areaFiles.push_back(m);
    } else if (last.ends_with(".TXT") || last.ends_with(".LST") || last == "FILES.BBS") {
      scan.textLists.push_back(m);
    }
  }
  return scan;
}

const ArchiveMember* areaFileFor(const ArchiveScan& scan, const ArchiveMember& executable) {
  const std::string wanted =
      text::upperCase(executable.name.substr(0, executable.name.size() - 4) + ".INF");
  for (const ArchiveMember& m : scan.areaFiles) {
    if (text::upperCase(m.name) == wanted) return &m;
  }
  return nullptr;
}

std::uint64_t memberSizeLimit() {
  const char* text = std::getenv("QUOBRIX_MEMBER_LIMIT");
  if (text == nullptr || *text == '\0') return kDefaultLimit;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  return *end == '\0' ? value : kDefaultLimit;
}

std::string copyMembers(const std::string& path, const std::vector<ArchiveMember>& members,
                        std::uint64_t limit, std::vector<TempCopy>& copies) {
  copies.clear();
  copies.resize(members.size());
  if (const std::string& fault = loadArchiveLibrary(); !fault.empty()) {
    return "libarchive cannot be loaded: " + printableName(fault);
  }
  bool opened = false;
  ArchivePtr a = openReader(path, opened);
  if (!a) return "out of memory";
  if (!opened) return reasonOf(a.get());
  std::size_t done = 0;
  archive_entry* entry = nullptr;
  for (std::size_t index = 0; done < members.size(); ++index) {
    const int r = archive_read_next_header(a.get(), &entry);
    if (r == ARCHIVE_EOF) return "the archive got shorter while it was read";
    if (!headerRead(r)) return reasonOf(a.get());
    const auto wanted = std::find_if(members.begin(), members.end(),
                                     [&](const ArchiveMember& m) { return m.index == index; });
    if (wanted == members.end()) continue;
    TempCopy& copy = copies[static_cast<std::size_t>(wanted - members.begin())];
    std::string why;
    if (!copy.make(why)) return "no temporary file in " + copy.directory() + ": " + why;
    if (archive_entry_size_is_set(entry) != 0) {
      const auto size =
          static_cast<std::uint64_t>(std::max<la_int64_t>(archive_entry_size(entry), 0));
      const std::string refusal =
          sizeRefusal(wanted->name, size, limit, copy.freeSpace(), copy.directory());
      if (!refusal.empty()) return refusal;
    }
    std::uint64_t copied = 0;
    std::vector<char> block(kBlock);
    for (;;) {
      const la_ssize_t n = archive_read_data(a.get(), block.data(), block.size());
      if (n < 0) return printableName(wanted->name) + ": " + reasonOf(a.get());
      if (n == 0) break;
      copied += static_cast<std::uint64_t>(n);
      // A declared size may be missing or untrue: the limit holds for the data.
      if (copied > limit) {
        return printableName(wanted->name) + " holds more than the " + std::to_string(limit) +
               " bytes a list may have";
      }
      if (!copy.append(block.data(), static_cast<std::size_t>(n), why)) {
        return "the copy of " + printableName(wanted->name) + " in " + copy.directory() +
               " failed: " + why;
      }
    }
    ++done;
  }
  return {};
}

std::string sizeRefusal(const std::string& name, std::uint64_t size, std::uint64_t limit,
                        std::uint64_t freeSpace, const std::string& directory) {
  const std::string is = printableName(name) + " is " + std::to_string(size) + " bytes, ";
  if (size > limit) return is + "more than the " + std::to_string(limit) + " a list may have";
  if (size > freeSpace) {
    return is + "more than the " + std::to_string(freeSpace) + " free in " + directory;
  }
  return {};
}

std::string printableName(const std::string& name) {
  std::string glyphs;
  for (char c : name) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 128) {
      glyphs += c;
    } else {
      glyphs += text::cp437Glyph(b);
    }
  }
  // The glyphs are UTF-8 of no control; what is left to escape is ASCII's.
  return text::escapeControls(glyphs);
}

}  // namespace list
