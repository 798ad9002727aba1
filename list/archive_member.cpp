// Lists kept in an archive, read through libarchive (see archive_member.h).
#include "list/archive_member.h"

#include <archive.h>
#include <archive_entry.h>
#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "dos/dos_path.h"
#include "list/archive_library.h"
#include "text/ascii_case.h"
#include "text/cp437.h"
#include "text/escaped_text.h"

namespace list {

namespace {

constexpr std::uint64_t kDefaultLimit = std::uint64_t{4} << 30;
constexpr std::size_t kBlock = 64 * 1024;
constexpr const char* kStopped = "stopped while the archive was read";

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

// The entry's path as stored; false for one longer than a path can be, which
// names no list and is not kept.
bool entryName(archive_entry* e, std::string& name) {
  const char* n = archive_entry_pathname(e);
  if (n == nullptr) n = archive_entry_pathname_utf8(e);
  const std::size_t length = n != nullptr ? ::strnlen(n, PATH_MAX) : 0;
  if (length >= PATH_MAX) return false;
  name.assign(n != nullptr ? n : "", length);
  return true;
}

bool headerRead(int r) { return r == ARCHIVE_OK || r == ARCHIVE_WARN; }

// Where the format must unpack a member's data to come to the next member (a
// compressed stream around the archive, the solid blocks of 7z and RAR, the
// folders of CAB): such data is read here block by block, counted, watched
// and open to a stop. The other formats find the next member by a seek.
bool passingUnpacks(archive* a) {
  if (archive_filter_count(a) > 1) return true;
  switch (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_7ZIP:
    case ARCHIVE_FORMAT_RAR:
    case ARCHIVE_FORMAT_RAR_V5:
    case ARCHIVE_FORMAT_CAB:
      return true;
    default:
      return false;
  }
}

std::string tooMuchUnpacked(std::uint64_t limit) {
  return "reading it would unpack more than the " + std::to_string(limit) +
         " bytes a list may have";
}

// One reading of the archive from its start: its entries one after the
// other, the data taken from them counted against the limit, and the watch
// told after every header and every block.
class Reading {
 public:
  Reading(std::uint64_t limit, ArchiveWatch* watch) : limit_(limit), watch_(watch) {}

  // False when the archive cannot be opened (`failure` says why; noArchive()
  // whether it is no archive at all).
  [[nodiscard]] bool open(const std::string& path) {
    bool opened = false;
    a_ = openReader(path, opened);
    if (!a_) {
      failure.refusal = "the archive cannot be read: out of memory";
      return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) size_ = static_cast<std::uint64_t>(st.st_size);
    if (!opened) failure.refusal = "the archive cannot be read: " + reasonOf(a_.get());
    return opened;
  }

  // The reader failed because no format knew the file and nothing was
  // decompressed: a file that is no archive (a text list, whatever its name).
  [[nodiscard]] bool noArchive() const {
    return a_ && entries_ == 0 && archive_format(a_.get()) == 0 &&
           archive_filter_count(a_.get()) <= 1 && archive_errno(a_.get()) == EILSEQ;
  }

  enum class Next { entry, end, failed };
  // Passes what is left of the current entry's data and reads the next
  // header.
  [[nodiscard]] Next next() {
    if (entries_ > 0 && passing_ && !passRest()) return Next::failed;
    const int r = archive_read_next_header(a_.get(), &entry_);
    if (r == ARCHIVE_EOF) return Next::end;
    if (!headerRead(r)) {
      failure.refusal = "the archive cannot be read: " + reasonOf(a_.get());
      return Next::failed;
    }
    ++entries_;
    entryRead_ = 0;
    declared_ =
        archive_entry_size_is_set(entry_) != 0
            ? static_cast<std::uint64_t>(std::max<la_int64_t>(archive_entry_size(entry_), 0))
            : 0;
    passing_ = passingUnpacks(a_.get());
    if (!told()) return Next::failed;
    return Next::entry;
  }

  [[nodiscard]] archive_entry* entry() const { return entry_; }
  // The current entry's place among the archive's entries, from 0.
  [[nodiscard]] std::size_t index() const { return entries_ - 1; }
  [[nodiscard]] std::size_t entries() const { return entries_; }
  [[nodiscard]] bool compressed() const { return archive_filter_count(a_.get()) > 1; }
  [[nodiscard]] std::uint64_t limit() const { return limit_; }

  // Bytes unpacked so far: of the stream a decompression makes, or else of
  // the data read here.
  [[nodiscard]] std::uint64_t unpacked() const {
    if (!compressed()) return dataRead_;
    return static_cast<std::uint64_t>(std::max<la_int64_t>(archive_filter_bytes(a_.get(), 0), 0));
  }
  // Whether `more` bytes may still be unpacked.
  [[nodiscard]] bool mayUnpack(std::uint64_t more) const {
    const std::uint64_t done = unpacked();
    return done <= limit_ && more <= limit_ - done;
  }
  // Whether the rest of the current entry's data, as declared, can be passed
  // within the limit.
  [[nodiscard]] bool mayPassRest() const {
    return !passing_ || mayUnpack(declared_ - std::min(declared_, entryRead_));
  }

  // Reads up to `size` bytes of the current entry's data: the count, 0 at its
  // end, -1 when the reading is over (`failure` says why, naming `name` for a
  // damaged member).
  [[nodiscard]] la_ssize_t read(char* out, std::size_t size, const std::string* name) {
    const la_ssize_t n = archive_read_data(a_.get(), out, size);
    if (n < 0) {
      failure.refusal =
          (name != nullptr ? printableName(*name) + ": " : "the archive cannot be read: ") +
          reasonOf(a_.get());
      return -1;
    }
    dataRead_ += static_cast<std::uint64_t>(n);
    entryRead_ += static_cast<std::uint64_t>(n);
    if (n > 0 && !told()) return -1;
    if (passing_ && unpacked() > limit_) {
      failure.refusal = tooMuchUnpacked(limit_);
      return -1;
    }
    return n;
  }

  // The first bytes of the entry's data, up to `want`; false when the
  // reading is over.
  [[nodiscard]] bool readFront(char* out, std::size_t want, std::size_t& got,
                               const std::string& name) {
    got = 0;
    while (got < want) {
      const la_ssize_t n = read(out + got, want - got, &name);
      if (n < 0) return false;
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    return true;
  }

  [[nodiscard]] std::vector<char>& block() { return block_; }

  ArchiveFailure failure;

 private:
  bool told() {
    if (watch_ == nullptr) return true;
    const auto read =
        static_cast<std::uint64_t>(std::max<la_int64_t>(archive_filter_bytes(a_.get(), -1), 0));
    if (watch_->goOn({.read = read, .size = size_, .unpacked = unpacked()})) return true;
    failure.refusal = kStopped;
    return false;
  }

  bool passRest() {
    if (!mayPassRest()) {
      failure.refusal = tooMuchUnpacked(limit_);
      return false;
    }
    for (;;) {
      const la_ssize_t n = read(block_.data(), block_.size(), nullptr);
      if (n < 0) return false;
      if (n == 0) return true;
    }
  }

  std::uint64_t limit_;
  ArchiveWatch* watch_;
  ArchivePtr a_;
  archive_entry* entry_ = nullptr;
  std::uint64_t size_ = 0;
  std::size_t entries_ = 0;
  std::uint64_t dataRead_ = 0;
  std::uint64_t entryRead_ = 0;
  std::uint64_t declared_ = 0;
  bool passing_ = false;
  std::vector<char> block_ = std::vector<char>(kBlock);
};

enum class Copied {
  whole,
  refused,       // the member does not fit (`failure` says why); the reading goes on
  abandoned,     // a copy made in advance would unpack more than may be: left for later
  readingEnded,  // the reading is over (its failure says why)
};

// Copies the rest of the current entry, after `front` (its bytes read
// already), into `copy`. A copy made in advance (`inAdvance`), before the
// member is known to be wanted, is given up where it would unpack more than
// the reading may.
Copied copyEntry(Reading& r, const ArchiveMember& m, std::string_view front, bool inAdvance,
                 TempCopy& copy, ArchiveFailure& failure) {
  const std::uint64_t limit = r.limit();
  const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(m.size, 0));
  if (m.size >= 0) {
    failure = sizeCheck(m.name, size, limit, size, {});
    if (failure.failed()) return Copied::refused;
    if (inAdvance && !r.mayUnpack(size - std::min<std::uint64_t>(size, front.size())))
      return Copied::abandoned;
  }
  if (dos::SiteFailure made = copy.make(); !made.ok()) {
    r.failure.tempFailure = std::move(made);
    return Copied::readingEnded;
  }
  const auto giveUp = [&](Copied how) {
    copy = TempCopy();
    return how;
  };
  if (m.size >= 0) {
    failure = sizeCheck(m.name, size, limit, copy.freeSpace(), copy.directory());
    if (failure.failed()) return giveUp(Copied::refused);
  }
  std::uint64_t copied = front.size();
  if (!front.empty()) failure.tempFailure = copy.append(front.data(), front.size());
  std::vector<char>& block = r.block();
  while (failure.tempFailure.ok()) {
    const la_ssize_t n = r.read(block.data(), block.size(), &m.name);
    if (n < 0) return giveUp(Copied::readingEnded);
    if (n == 0) return Copied::whole;
    copied += static_cast<std::uint64_t>(n);
    // A declared size may be missing or untrue: the limit holds for the data.
    if (copied > limit) {
      failure.refusal = printableName(m.name) + " holds more than the " + std::to_string(limit) +
                        " bytes a list may have";
      return giveUp(Copied::refused);
    }
    if (inAdvance && !r.mayUnpack(0)) return giveUp(Copied::abandoned);
    failure.tempFailure = copy.append(block.data(), static_cast<std::size_t>(n));
  }
  return giveUp(Copied::refused);
}

// Copies the member in advance while the archive is looked through; false when
// the reading is over.
bool copyInScan(Reading& r, ArchiveScan& scan, const ArchiveMember& m, std::string_view front) {
  MemberCopy c;
  c.index = m.index;
  switch (copyEntry(r, m, front, true, c.copy, c.failure)) {
    case Copied::whole:
      scan.copies.push_back(std::move(c));
      return true;
    case Copied::refused:
      // Where its data cannot be passed either, the member's own refusal
      // says best why the archive cannot be read.
      if (!r.mayPassRest()) {
        r.failure = std::move(c.failure);
        return false;
      }
      scan.copies.push_back(std::move(c));
      return true;
    case Copied::abandoned:
      return true;
    case Copied::readingEnded:
      return false;
  }
  return false;
}

// The first list executable is found: of the copies made in advance, only its
// area file stays.
void keepOnlyTheAreaFileOf(ArchiveScan& scan, const ArchiveMember& executable) {
  const ArchiveMember* area = areaFileFor(scan, executable);
  std::erase_if(scan.copies,
                [&](const MemberCopy& c) { return area == nullptr || c.index != area->index; });
}

}  // namespace

ArchiveScan scanArchive(const std::string& path, std::uint64_t limit, ArchiveWatch* watch,
                        bool copyAhead) {
  ArchiveScan scan;
  if (const std::string& fault = loadArchiveLibrary(); !fault.empty()) {
    scan.libraryFault = fault;
    return scan;
  }
  Reading r(limit, watch);
  const auto ended = [&] {
    scan.isArchive = scan.entries > 0 || !r.noArchive();
    if (scan.isArchive) scan.failure = std::move(r.failure);
    scan.copies.clear();
    return std::move(scan);
  };
  if (!r.open(path)) return ended();
  scan.compressed = r.compressed();
  for (;;) {
    const Reading::Next next = r.next();
    scan.entries = r.entries();
    if (next == Reading::Next::end) break;
    if (next == Reading::Next::failed) return ended();
    scan.isArchive = true;
    archive_entry* entry = r.entry();
    ArchiveMember m;
    m.index = r.index();
    if (archive_entry_filetype(entry) != AE_IFREG || !entryName(entry, m.name)) continue;
    m.size = archive_entry_size_is_set(entry) != 0 ? archive_entry_size(entry) : -1;
    const std::string last = text::upperCase(dos::lastComponent(m.name));
    if (last.ends_with(".EXE")) {
      char front[2];
      std::size_t got = 0;
      if (!r.readFront(front, 2, got, m.name)) return ended();
      if (got != 2 || front[0] != 'M' || front[1] != 'Z') continue;
      scan.executables.push_back(std::move(m));
      if (scan.executables.size() > 1) continue;
      keepOnlyTheAreaFileOf(scan, scan.executables[0]);
      if (copyAhead && !copyInScan(r, scan, scan.executables[0], std::string_view(front, got)))
        return ended();
    } else if (last.ends_with(".INF")) {
      scan.areaFiles.push_back(std::move(m));
      // Before the first list executable the first area file may be its own
      // (one only: a copy holds a descriptor); after it, only its own is.
      const bool wanted = scan.executables.empty()
                              ? scan.areaFiles.size() == 1
                              : areaFileFor(scan, scan.executables[0]) == &scan.areaFiles.back();
      if (copyAhead && wanted && !copyInScan(r, scan, scan.areaFiles.back(), {})) return ended();
    } else if (last.ends_with(".TXT") || last.ends_with(".LST") || last == "FILES.BBS") {
      scan.textLists.push_back(std::move(m));
      const bool wanted = scan.executables.empty() && scan.textLists.size() == 1;
      if (copyAhead && wanted && !copyInScan(r, scan, scan.textLists.back(), {})) return ended();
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

MemberCopy* copyOf(ArchiveScan& scan, std::size_t index) {
  for (MemberCopy& c : scan.copies)
    if (c.index == index) return &c;
  return nullptr;
}

std::optional<std::uint64_t> parseMemberLimit(const char* text) {
  if (text == nullptr || *text == '\0') return kDefaultLimit;
  const std::string_view digits(text);
  std::uint64_t value = 0;
  // from_chars takes no sign and no blank, and refuses a number too large.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::uint64_t memberSizeLimit() {
  // The program's edge refuses any text but a whole number before a list is
  // opened; should one come here all the same, nothing is copied.
  return parseMemberLimit(std::getenv("QUOBRIX_MEMBER_LIMIT")).value_or(0);
}

ArchiveFailure copyMembers(const std::string& path, const std::vector<ArchiveMember>& members,
                           std::uint64_t limit, std::vector<TempCopy>& copies,
                           ArchiveWatch* watch) {
  copies.clear();
  copies.resize(members.size());
  if (const std::string& fault = loadArchiveLibrary(); !fault.empty())
    return {.refusal = "libarchive cannot be loaded: " + printableName(fault), .tempFailure = {}};
  Reading r(limit, watch);
  if (!r.open(path)) return std::move(r.failure);
  for (std::size_t done = 0; done < members.size();) {
    const Reading::Next next = r.next();
    if (next == Reading::Next::end)
      return {.refusal = "the archive got shorter while it was read", .tempFailure = {}};
    if (next == Reading::Next::failed) return std::move(r.failure);
    const auto wanted = std::find_if(members.begin(), members.end(),
                                     [&](const ArchiveMember& m) { return m.index == r.index(); });
    if (wanted == members.end()) continue;
    TempCopy& copy = copies[static_cast<std::size_t>(wanted - members.begin())];
    ArchiveFailure failure;
    switch (copyEntry(r, *wanted, {}, false, copy, failure)) {
      case Copied::whole:
        ++done;
        break;
      case Copied::refused:
      case Copied::abandoned:
        return failure;
      case Copied::readingEnded:
        return std::move(r.failure);
    }
  }
  return {};
}

std::string readMember(const std::string& path, const ArchiveMember& member,
                       const MemberSink& sink) {
  if (const std::string& fault = loadArchiveLibrary(); !fault.empty()) {
    return "libarchive cannot be loaded: " + printableName(fault);
  }
  bool opened = false;
  ArchivePtr a = openReader(path, opened);
  if (!a) return "out of memory";
  if (!opened) return reasonOf(a.get());
  archive_entry* entry = nullptr;
  for (std::size_t index = 0; index <= member.index; ++index) {
    const int r = archive_read_next_header(a.get(), &entry);
    if (r == ARCHIVE_EOF) return "the archive got shorter while it was read";
    if (!headerRead(r)) return reasonOf(a.get());
  }
  // The pieces the decompressor holds anyway are handed on where they lie;
  // the holes of a sparse member are its zeros.
  la_int64_t handed = 0;
  std::vector<std::uint8_t> zeros;  // made at the first hole
  for (;;) {
    const void* block = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    const int r = archive_read_data_block(a.get(), &block, &size, &offset);
    if (r == ARCHIVE_EOF) return {};
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
      return printableName(member.name) + ": " + reasonOf(a.get());
    }
    if (handed < offset && zeros.empty()) zeros.resize(kBlock, 0);
    while (handed < offset) {
      const auto n = static_cast<std::size_t>(
          std::min<la_int64_t>(offset - handed, static_cast<la_int64_t>(kBlock)));
      if (!sink(zeros.data(), n)) return {};
      handed += static_cast<la_int64_t>(n);
    }
    handed = offset + static_cast<la_int64_t>(size);
    if (size > 0 && !sink(static_cast<const std::uint8_t*>(block), size)) return {};
  }
}

ArchiveFailure sizeCheck(const std::string& name, std::uint64_t size, std::uint64_t limit,
                         std::uint64_t freeSpace, const std::string& directory) {
  ArchiveFailure failure;
  const std::string is = printableName(name) + " is " + std::to_string(size) + " bytes, ";
  if (size > limit) {
    failure.refusal = is + "more than the " + std::to_string(limit) + " a list may have";
  } else if (size > freeSpace) {
    failure.tempFailure =
        dos::failureAt(dos::DosError::writeFailed, dos::CheckSite::tempCopyWrite, directory);
    failure.tempFailure.reason = is + "more than the " + std::to_string(freeSpace) + " free";
  }
  return failure;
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
