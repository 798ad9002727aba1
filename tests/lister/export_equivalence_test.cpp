// The export's fast copy against a plain, byte-by-byte reading of its line rule,
// over random lists read in pieces of every size: lines copied as they stand
// and lines that are not (a lone CR, an LF that is part of the line or, in a
// plain-text list, ends it, more than 255 characters, a Ctrl-Z), across the
// edges of the pieces; and the counter left on row 3.
#include <gtest/gtest.h>

#include <string>

#include "console/test_console.h"
#include "list_fixture.h"
#include "lister/export_list.h"
#include "lister/lister.h"
#include "tests/list/random_list.h"
#include "text/numbers.h"

namespace {

// The export's line rule, a byte at a time: a line ends at CR (an LF right after
// it belongs to the line end), in a plain-text list (`plainText`) also at a
// lone LF, a Ctrl-Z ends the text (the part of its line before it is still
// written), 255 characters of a line are kept, each line is written with CR
// LF. Also gives the number of lines written.
std::string plainExport(const std::string& text, long long& lines, bool plainText) {
  std::string out;
  std::string line;
  bool begun = false;
  lines = 0;
  auto emit = [&] {
    out += line.substr(0, 255) + "\r\n";
    line.clear();
    begun = false;
    ++lines;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 26) break;
    if (c == '\r') {
      emit();
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    if (c == '\n' && plainText) {
      emit();
      continue;
    }
    line += c;
    begun = true;
  }
  if (begun) emit();
  return out;
}

TEST(ExportCopy, WritesWhatThePlainLineRuleGives) {
  list_test::Rng rng(8);
  static const std::size_t kPieces[] = {
      1, 2, 3, 63, 64, 65, 100, 255, 257, 1000, 4095, 4097, list::kExportPiece};
  for (int round = 0; round < 300; ++round) {
    lister_test::ScratchDir dir;
    const std::size_t piece = kPieces[rng.below(std::size(kPieces))];
    // Every other round a plain-text list, its lines ended by LF as often as
    // by CR LF.
    const bool plainText = round % 2 == 1;
    lister_test::ListSpec spec;
    // Mostly without Ctrl-Z, so that the copy runs to the file's end; fewer
    // lines where the pieces are tiny.
    spec.text = list_test::randomListText(rng, rng.below(piece < 64 ? 100 : 800), rng.chance(20),
                                          plainText);
    if (rng.chance(10)) spec.text += std::string(5000 + rng.below(5000), 'w');  // past any carry
    if (plainText && spec.text.starts_with("MZ")) spec.text[0] = 'm';  // no list executable
    const char* const name = plainText ? "FILES.BBS" : "ALLFILES.EXE";
    lister_test::writeFile(name, plainText ? spec.text : lister_test::buildListExe(spec));

    console::TestConsole console;
    const list::OpenedList opened = lister::OpenList(console, name);
    lister::ExportList(console, opened, piece);

    long long lines = 0;
    const std::string expected = plainExport(spec.text, lines, plainText);
    const std::string where = "round " + std::to_string(round) + (plainText ? ", plain text" : "") +
                              ", pieces of " + std::to_string(piece) + ", " +
                              std::to_string(spec.text.size()) + " bytes";
    ASSERT_EQ(lister_test::readFile(plainText ? "FILES.TXT" : "ALLFILES.TXT"), expected) << where;
    if (lines > 0) {
      EXPECT_EQ(lister_test::rowOf(console, 3), "Exporting line " + text::numberField(lines, 5))
          << where;
    }
  }
}

// Long runs of lines that are their own output (written straight from where
// they stand) between lines that are not, in pieces smaller and larger than
// a run.
TEST(ExportCopy, WritesLongRunsOfOrdinaryLinesAsTheyStand) {
  list_test::Rng rng(9);
  static const std::size_t kPieces[] = {4097, 65536, 70000, 100000, 300000, list::kExportPiece};
  for (int round = 0; round < 24; ++round) {
    lister_test::ScratchDir dir;
    const std::size_t piece = kPieces[rng.below(std::size(kPieces))];
    const bool plainText = round % 2 == 1;
    std::string text;
    for (int block = 0; block < 4; ++block) {
      // 40,000 to 250,000 bytes of lines of 0 to 255 characters ended by CR LF.
      const std::size_t want = 40000 + rng.below(210000);
      while (text.size() < want * (static_cast<std::size_t>(block) + 1)) {
        text += std::string(rng.chance(5) ? 255 : rng.below(90),
                            static_cast<char>('a' + rng.below(26))) +
                "\r\n";
      }
      static const char* const kOdd[] = {"lone CR\r", "lone LF\n", "CR CR LF\r\r\n"};
      text += kOdd[rng.below(std::size(kOdd))];
      if (rng.chance(30)) text += std::string(300, 'x') + "\r\n";
    }
    if (rng.chance(30)) text += "the end\x1a after it";
    const char* const name = plainText ? "FILES.BBS" : "ALLFILES.EXE";
    lister_test::ListSpec spec;
    spec.text = text;
    lister_test::writeFile(name, plainText ? text : lister_test::buildListExe(spec));

    console::TestConsole console;
    const list::OpenedList opened = lister::OpenList(console, name);
    lister::ExportList(console, opened, piece);
    long long lines = 0;
    const std::string where = "round " + std::to_string(round) + (plainText ? ", plain text" : "") +
                              ", pieces of " + std::to_string(piece);
    ASSERT_EQ(lister_test::readFile(plainText ? "FILES.TXT" : "ALLFILES.TXT"),
              plainExport(text, lines, plainText))
        << where;
    EXPECT_EQ(lister_test::rowOf(console, 3), "Exporting line " + text::numberField(lines, 5))
        << where;
  }
}

}  // namespace
