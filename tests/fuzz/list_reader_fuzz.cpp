// Fuzz target: the list executable as a stranger's BBS sends it. The DOS header
// and list header reader, the line reader and the lister's moves (a short
// script of keys from the input) over a page of the test console, or the text
// export of the same file. After every key the page must hold the lines that
// a line reader written apart from the lister takes from the same bytes, with
// the start of every line passed in the line-offset table; End and searches
// must stop on the lines that reader gives (or where a key came), and the
// export file must hold what an export written apart from it makes of them.
//
// Input: rows byte, mode byte (bit 0: the export; bits 1 to 3: how long each
// key takes to arrive, so that End, searches and smooth scrolling run to their
// end or are stopped part-way; bits 4 to 7: the list file's read buffer, the
// program's own or a small one, so that short lists have buffer edges
// everywhere), filler byte, repeat byte, key count k (at most
// 32), k key bytes, then the executable. The filler (up to 79 KiB) goes into
// the image after the 28 header bytes, with the declared image size moved on
// by as much, so that small inputs reach list starts and line offsets beyond
// 16 bits; the bytes after the header bytes are repeated (up to 4 times, or
// with a repeat byte of 192 and more up to 64 times), so that small inputs
// make lists longer than the list file's read buffer, with more lines than a
// chunk of the line-offset table holds and exports larger than a piece the
// export writes.
#include <cstdint>

#include "console/test_console.h"
#include "lister/export_list.h"
#include "lister/lister.h"
#include "lister/open_list_source.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/lister_drive.h"

namespace {

constexpr std::size_t kMaxKeys = 32;
constexpr std::size_t kDosHeaderBytes = 28;

std::uint16_t get16(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(s[at]) |
                                    (static_cast<std::uint8_t>(s[at + 1]) << 8));
}

void put16(std::string& s, std::size_t at, std::uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// The executable with `filler` bytes put into its image and the text after
// the DOS header repeated `repeat` times.
std::string buildExecutable(const std::string& input, std::size_t filler, int repeat) {
  if (input.size() < kDosHeaderBytes) return input;
  std::string header = input.substr(0, kDosHeaderBytes);
  const std::uint16_t last = get16(header, 2);
  const std::uint16_t pages = get16(header, 4);
  const std::int64_t start =
      last == 0 ? std::int64_t{pages} * 512 : (std::int64_t{pages} - 1) * 512 + last;
  // A header declaring a start inside itself keeps its bytes as they are.
  if (start < static_cast<std::int64_t>(kDosHeaderBytes) || start + filler > 0xFFFF * 512) {
    filler = 0;
  }
  if (filler > 0) {
    const auto moved = static_cast<std::uint32_t>(start + static_cast<std::int64_t>(filler));
    put16(header, 2, moved % 512);
    put16(header, 4, moved / 512 + (moved % 512 != 0 ? 1 : 0));
  }
  std::string out = header + std::string(filler, '\x90');
  const std::string body = input.substr(kDosHeaderBytes);
  for (int i = 0; i < repeat; ++i) out += body;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)fuzz::scratchDirectory();
  fuzz::FuzzInput in(data, size);
  const int rows = fuzz::rowsFromByte(in.byte());
  const std::uint8_t mode = in.byte();
  const std::size_t filler = std::size_t{in.byte()} % 80 * 1024;
  // Most inputs stay short, each run of a long list costs as much as a
  // hundred short ones: only a repeat byte of 192 and more goes past 4.
  const std::uint8_t repeatByte = in.byte();
  const int repeat = 1 + repeatByte % (repeatByte >= 0xC0 ? 64 : 4);
  const std::size_t keyCount = std::min<std::size_t>(in.byte(), kMaxKeys);
  const std::string keys = in.bytes(keyCount);
  const std::string exe = buildExecutable(in.rest(), filler, repeat);

  fuzz::writeScratchFile("ALLFILES.EXE", exe);
  // An area file without records: the lister starts and offers no overview.
  fuzz::writeScratchFile("ALLFILES.INF", "");
  // The colours a run saves must not reach the next input.
  fuzz::removeScratchFile("VIVOVERA.COL");
  fuzz::removeScratchFile("ALLFILES.TXT");

  console::TestConsole console(rows);
  const int polls = fuzz::pollsFromByte(static_cast<std::uint8_t>(mode >> 1));
  fuzz::scriptKeys(console, keys, polls);
  try {
    // Read as a list executable whatever its first bytes say.
    list::OpenedList opened;
    lister::ioCheck(list::openList(list::ListSource{}, "ALLFILES.EXE", opened,
                                   fuzz::listBufferFrom(static_cast<std::uint8_t>(mode >> 4))));
    fuzz::check(opened.firstLineOffset <= opened.file.size(), "the first line within the file");
    const list::ListHeader& header = opened.header;
    fuzz::check(header.bbsName.size() <= 49 && header.sysopName.size() <= 49 &&
                    header.phoneNumber.size() <= 49,
                "header names of at most 49 characters");
    for (const std::string& line : header.infoLines) {
      fuzz::check(line.size() <= 65, "information lines of at most 65 characters");
    }
    if ((mode & 1) != 0) {
      lister::ExportList(console, opened);
      fuzz::check(fuzz::readScratchFile("ALLFILES.TXT") ==
                      fuzz::referenceExport(exe, opened.firstLineOffset),
                  "the export holds the list's lines");
      return 0;
    }
    if (opened.empty()) return 0;  // the empty list: the program ends with a notice
    lister::Lister l(console, opened);
    l.LoadOverview();
    fuzz::check(l.overview().present() && l.overview().entries().empty(),
                "the empty area file is loaded");
    fuzz::ReferenceLines lines(exe);
    fuzz::runKeyLoop(l, console, keys, &lines, polls);
  } catch (const lister::RunTimeError& e) {
    fuzz::check(fuzz::isDesignedRunTimeError(e), "a designed run-time error: " + e.report());
  }
  return 0;
}
