// Fuzz target: a plain-text list as a stranger's BBS sends it (FILES.BBS, or
// any file that does not begin with "MZ"). The file is taken for what its
// first bytes say; as a plain-text list it has no header and its first line
// at offset 0, and the lister's moves (a short script of keys from the input)
// must keep the page on the lines a line reader written apart from the lister
// takes from the same bytes by a plain-text list's rule (a lone LF ends a
// line too), A beeping without an area file; or the text export must write
// what an export written apart from it makes of them.
//
// Input: rows byte, mode byte (bit 0: the export; bits 1 to 3: how long each
// key takes to arrive; bits 4 to 7: the list file's read buffer), repeat byte
// (the text after it repeated 1 to 4 times, so that short inputs make lists
// longer than a small read buffer), key count k (at most 32), k key bytes,
// then the text.
#include <cstdint>

#include "console/test_console.h"
#include "lister/export_list.h"
#include "lister/lister.h"
#include "lister/open_list_source.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/lister_drive.h"

namespace {

constexpr std::size_t kMaxKeys = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)fuzz::scratchDirectory();
  fuzz::FuzzInput in(data, size);
  const int rows = fuzz::rowsFromByte(in.byte());
  const std::uint8_t mode = in.byte();
  const int repeat = 1 + in.byte() % 4;
  const std::size_t keyCount = std::min<std::size_t>(in.byte(), kMaxKeys);
  const std::string keys = in.bytes(keyCount);
  const std::string once = in.rest();
  std::string text;
  for (int i = 0; i < repeat; ++i) text += once;

  fuzz::writeScratchFile("FILES.BBS", text);
  fuzz::removeScratchFile("FILES.INF");
  fuzz::removeScratchFile("FILES.TXT");
  fuzz::removeScratchFile("VIVOVERA.COL");

  console::TestConsole console(rows);
  const int polls = fuzz::pollsFromByte(static_cast<std::uint8_t>(mode >> 1));
  fuzz::scriptKeys(console, keys, polls);
  list::ListSource source;
  try {
    source = lister::OpenListSource(console, "FILES.BBS");
  } catch (const list::ListSourceError& e) {
    // Only bytes an archive format claims may be refused, with one line.
    fuzz::check(e.code == 1 && e.line.rfind("quobrix: FILES.BBS: ", 0) == 0 &&
                    e.line.find('\n') == std::string::npos,
                "a refusal is one line naming the file: " + e.line);
    return 0;
  }
  const bool mz = text.size() >= 2 && text[0] == 'M' && text[1] == 'Z';
  if (!source.plainText()) {
    fuzz::check(mz || !source.memberName.empty(), "only MZ makes a list executable");
    return 0;
  }
  fuzz::check(!mz && source.memberName.empty(), "a file of its own is the plain-text list");
  try {
    list::OpenedList opened;
    lister::ioCheck(list::openList(std::move(source), "FILES.BBS", opened,
                                   fuzz::listBufferFrom(static_cast<std::uint8_t>(mode >> 4))));
    fuzz::check(opened.firstLineOffset == 0, "a plain-text list begins at offset 0");
    const list::ListHeader& header = opened.header;
    fuzz::check(header.bbsName.empty() && header.sysopName.empty() && header.phoneNumber.empty() &&
                    header.listKind == 0,
                "a plain-text list has no header");
    if ((mode & 1) != 0) {
      lister::ExportList(console, opened);
      fuzz::check(fuzz::readScratchFile("FILES.TXT") == fuzz::referenceExport(text, 0, true),
                  "the export holds the list's lines");
      return 0;
    }
    if (opened.empty()) return 0;  // the empty list: the program ends with a notice
    lister::Lister l(console, opened);
    l.LoadOverview();
    fuzz::check(!l.overview().present(), "no area file");
    const int bells = console.bells();
    fuzz::ReferenceLines lines(text, test_support::LineEnds::crLfOrLf);
    fuzz::runKeyLoop(l, console, keys, &lines, polls);
    // The first key reaches the key loop (later ones may be typed into a
    // prompt or a pick list).
    if (!keys.empty() && (keys[0] == 'a' || keys[0] == 'A')) {
      fuzz::check(console.bells() > bells, "A beeps without an area file");
    }
  } catch (const lister::RunTimeError& e) {
    fuzz::check(fuzz::isDesignedRunTimeError(e), "a designed run-time error: " + e.report());
  }
  return 0;
}
