// Fuzz target: the .INF area file as a stranger's BBS sends it. The loader,
// the overview pick list and its jump to an area's first line, and the
// lister's moves after the jump, over a fixed list of a few hundred lines.
// After every key the page must hold the lines of the numbering the last jump
// (or Home) started, as a line reader written apart from the lister takes them.
//
// Input: rows byte (its value divided by 30 also chooses the list file's read
// buffer: the program's own or a small one, so that jumps and moves cross its
// edges), key count k (at most 32), k key bytes, then the .INF file.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/test_console.h"
#include "lister/lister.h"
#include "lister/open_list_source.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/lister_drive.h"

namespace {

constexpr std::size_t kMaxKeys = 32;
constexpr std::size_t kListStart = 512;

// The list the areas point into: a DOS header declaring one full page, the
// list header, then 300 lines of every kind the line reader knows (short, 80
// characters, longer than a row, with a lone CR or LF inside, empty), and a
// last line without its CR LF.
std::string fixedList() {
  std::string exe(kListStart, '\x90');
  exe[0] = 'M';
  exe[1] = 'Z';
  exe[2] = 0;
  exe[3] = 0;
  exe[4] = 1;
  exe[5] = 0;
  for (const char* field : {"Fuzz BBS", "Sy Sop", "1-555-0100", "one", "two", "three"}) {
    exe += static_cast<char>(std::string(field).size());
    exe += field;
  }
  exe += '\x01';
  for (int i = 1; i <= 300; ++i) {
    std::string line = "L" + std::to_string(i);
    switch (i % 7) {
      case 0:
        line += std::string(80 - line.size(), '=');
        break;
      case 1:
        line += " a file area of its own";
        break;
      case 2:
        line += std::string(81 + i % 90, '-');
        break;
      case 3:
        line += " lone\rcarriage return";
        break;
      case 4:
        line += " lone\nline feed";
        break;
      case 5:
        line.clear();
        break;
      default:
        line += " FILE.ZIP   12345  A file";
        break;
    }
    exe += line + "\r\n";
  }
  exe += "the last line";
  return exe;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ReferenceLines lines = [] {
    const std::string exe = fixedList();
    fuzz::writeScratchFile("ALLFILES.EXE", exe);
    return fuzz::ReferenceLines(exe);
  }();
  fuzz::FuzzInput in(data, size);
  const std::uint8_t rowsByte = in.byte();
  const int rows = fuzz::rowsFromByte(rowsByte);
  const std::size_t keyCount = std::min<std::size_t>(in.byte(), kMaxKeys);
  const std::string keys = in.bytes(keyCount);
  const std::string inf = in.rest();
  fuzz::writeScratchFile("ALLFILES.INF", inf);
  fuzz::removeScratchFile("VIVOVERA.COL");

  console::TestConsole console(rows);
  for (char k : keys) console.pushKey(fuzz::keyFromByte(static_cast<std::uint8_t>(k)));
  try {
    list::OpenedList opened = lister::OpenList(
        console, "ALLFILES.EXE", fuzz::listBufferFrom(static_cast<std::uint8_t>(rowsByte / 30)));
    lister::Lister l(console, opened);
    l.LoadOverview();
    fuzz::check(l.overview().present(), "the area file is found");
    fuzz::check(l.overview().entries().size() == inf.size() / list::kOverviewRecordSize,
                "every whole record is loaded");
    const std::vector<list::OverviewEntry>& entries = l.overview().entries();
    const std::vector<std::string>& texts = l.overview().texts();
    fuzz::check(texts.size() == entries.size(), "one overview text per record");
    for (std::size_t i = 0; i < entries.size(); ++i) {
      fuzz::check(entries[i].areaName.size() <= list::kAreaNameMax, "names of at most 40");
      fuzz::check(texts[i].size() <= 40, "overview texts of at most 40 characters");
    }
    const bool startsInText = std::all_of(entries.begin(), entries.end(), [&l](auto& e) {
      return e.listOffset < 0 || e.listOffset >= l.page().firstLineOffset();
    });
    fuzz::runKeyLoop(l, console, keys, startsInText ? &lines : nullptr);
  } catch (const lister::RunTimeError& e) {
    // The list is whole and readable, and an area's offset is used as it
    // stands, wherever it points: nothing here may end the program.
    fuzz::fail("a run-time error over a readable list: " + e.report());
  }
  return 0;
}
