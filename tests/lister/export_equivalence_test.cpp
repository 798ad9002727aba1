// The export's fast copy against a plain, byte-by-byte reading of its line rule,
// over random lists read in pieces of every size: lines copied as they stand
// and lines that are not (a lone CR, an LF that is part of the line, more than
// 255 characters, a Ctrl-Z), across the edges of the pieces; and the counter
// left on row 3.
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
// it belongs to the line end), a Ctrl-Z ends the text (the part of its line
// before it is still written), 255 characters of a line are kept, each line is
// written with CR LF. Also gives the number of lines written.
std::string plainExport(const std::string& text, long long& lines) {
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
  for (int round = 0; round < 150; ++round) {
    lister_test::ScratchDir dir;
    const std::size_t piece = kPieces[rng.below(std::size(kPieces))];
    lister_test::ListSpec spec;
    // Mostly without Ctrl-Z, so that the copy runs to the file's end; fewer
    // lines where the pieces are tiny.
    spec.text = list_test::randomListText(rng, rng.below(piece < 64 ? 100 : 800), rng.chance(20));
    if (rng.chance(10)) spec.text += std::string(5000 + rng.below(5000), 'w');  // past any carry
    lister_test::writeFile("ALLFILES.EXE", lister_test::buildListExe(spec));

    console::TestConsole console;
    const list::OpenedList opened = lister::OpenList(console, "ALLFILES.EXE");
    lister::ExportList(console, opened, piece);

    long long lines = 0;
    const std::string expected = plainExport(spec.text, lines);
    const std::string where = "round " + std::to_string(round) + ", pieces of " +
                              std::to_string(piece) + ", " + std::to_string(spec.text.size()) +
                              " bytes";
    ASSERT_EQ(lister_test::readFile("ALLFILES.TXT"), expected) << where;
    if (lines > 0) {
      EXPECT_EQ(lister_test::rowOf(console, 3), "Exporting line " + text::numberField(lines, 5))
          << where;
    }
  }
}

}  // namespace
