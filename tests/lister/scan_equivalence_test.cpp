// The fast scans against the plain line reader, over random lists (list
// executables, and plain-text lists whose lines end with LF as often as with
// CR LF): lines passed many at a time (with or without a search text) end
// where line-by-line reading ends them, also where lines and line ends meet
// the edges of the 64-byte groups the line ends are found in; End leaves N,
// the line-offset table and the page as the plain reader gives them; the
// search finds the line and the column the plain search finds, or misses and
// leaves everything as it was. Read buffers of every size put buffer edges (a
// CR LF split over two refills among them) everywhere; long runs pass 1024
// lines between two looks at the keyboard after their first 1024, and a
// console whose clock moves makes them show the screen as they go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/test_console.h"
#include "list/list_file.h"
#include "list/row_pattern.h"
#include "list_fixture.h"
#include "lister/lister.h"
#include "lister/long_run.h"
#include "tests/list/random_list.h"
#include "tests/support/reference_line_reader.h"

namespace {

using list::PassedLines;
using list_test::plainFind;
using list_test::Rng;
using test_support::ReferenceLine;
using test_support::referenceLines;

const std::size_t kBufferSizes[] = {82, 83, 97, 128, 200, 1000, 4096, list::ListFile::kBufferSize};

// The reference reader's form of the rule for a list kind.
test_support::LineEnds lineEnds(list::ListKind kind) {
  return kind == list::ListKind::plainText ? test_support::LineEnds::crLfOrLf
                                           : test_support::LineEnds::crLf;
}

// A list executable's name, or with ".TXT" for a plain-text list.
std::string fileName(const std::string& exeName, list::ListKind kind) {
  return kind == list::ListKind::plainText ? exeName.substr(0, exeName.size() - 3) + "TXT"
                                           : exeName;
}

// Every other round of a test takes a plain-text list.
list::ListKind kindOfRound(int round) {
  return round % 2 == 0 ? list::ListKind::listExecutable : list::ListKind::plainText;
}

const char* kindName(list::ListKind kind) {
  return kind == list::ListKind::plainText ? "plain text" : "list executable";
}

// A search text for the lines of a list: mostly a piece of a row (so that it is
// found), with its letters' case changed, blanks added, or the whole of the
// row's end; sometimes one that is nowhere, all blanks, or longer than a row.
std::string randomSearchText(Rng& rng, const std::vector<ReferenceLine>& lines) {
  const std::size_t kind = rng.below(100);
  if (kind < 6) return std::string(1 + rng.below(5), ' ');
  if (kind < 9) return std::string(81, 'a');
  if (kind < 15 || lines.empty()) return "QQ" + std::to_string(rng.below(100));
  const std::string& row = lines[rng.below(lines.size())].row;
  const std::size_t column = rng.below(80);
  std::string text = row.substr(column, 1 + rng.below(std::min<std::size_t>(80 - column, 12)));
  if (kind < 30) text = row.substr(column);  // to the row's end, its filling included
  for (char& c : text) {
    if (rng.chance(30) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (rng.chance(30) && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  if (kind < 40) text += std::string(1 + rng.below(3), ' ');
  if (kind < 45) text = ' ' + text;
  if (text.size() > 80) text.resize(80);
  // What a prompt takes: control bytes are never typed into it.
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) c = '#';
  }
  return text;
}

struct ListOnDisk {
  std::string file;
  std::int64_t firstLine = 0;
  std::vector<ReferenceLine> lines;
  list::ListKind kind = list::ListKind::listExecutable;
};

// A random list executable, or a plain-text list (its text alone, lines
// ended by LF as often as by CR LF) named `name` with ".TXT" for its
// extension; its lines by the reference reader's form of the rule.
ListOnDisk writeRandomList(Rng& rng, std::size_t lineCount, const std::string& name,
                           list::ListKind kind = list::ListKind::listExecutable) {
  const bool plain = kind == list::ListKind::plainText;
  lister_test::ListSpec spec;
  spec.text = list_test::randomListText(rng, lineCount, true, plain);
  ListOnDisk list;
  list.kind = kind;
  if (plain) {
    if (spec.text.starts_with("MZ")) spec.text[0] = 'm';  // no list executable
    list.file = spec.text;
  } else {
    list.file = lister_test::buildListExe(spec);
  }
  list.firstLine = static_cast<std::int64_t>(list.file.size() - spec.text.size());
  list.lines = referenceLines(list.file, list.firstLine, lineEnds(kind));
  lister_test::writeFile(fileName(name, kind), list.file);
  return list;
}

TEST(PassLines, EndWhereTheLineReaderEndsEveryLine) {
  lister_test::ScratchDir dir;
  Rng rng(1);
  for (int round = 0; round < 60; ++round) {
    const ListOnDisk list =
        writeRandomList(rng, 50 + rng.below(1500), "LIST.EXE", kindOfRound(round));
    const std::size_t bufferSize = kBufferSizes[rng.below(std::size(kBufferSizes))];
    list::ListFile file;
    ASSERT_EQ(file.open(fileName("LIST.EXE", list.kind), bufferSize), dos::DosError::ok);
    file.setKind(list.kind);
    const auto size = static_cast<std::int64_t>(list.file.size());
    // From the first line, then from anywhere (a line start or not).
    for (int start = 0; start < 4; ++start) {
      const std::int64_t from =
          start == 0
              ? list.firstLine
              : list.firstLine +
                    static_cast<std::int64_t>(rng.below(list.file.size() - list.firstLine + 1));
      const std::vector<ReferenceLine> expected =
          referenceLines(list.file, from, lineEnds(list.kind));
      const std::string where = "round " + std::to_string(round) + ", " + kindName(list.kind) +
                                ", buffer " + std::to_string(bufferSize) + ", from " +
                                std::to_string(from);
      file.seek(from);
      std::size_t i = 0;
      PassedLines passed;
      while (i < expected.size()) {
        if (rng.chance(10)) {
          // A read elsewhere moves the buffer, as the page operations do.
          std::string row;
          file.seek(expected[rng.below(expected.size())].start);
          ASSERT_EQ(file.readLine(row), dos::DosError::ok);
          file.seek(expected[i].start);
        }
        static const std::size_t kCounts[] = {1, 2, 3, 17, 255, 256, 1000};
        const std::size_t want = kCounts[rng.below(std::size(kCounts))];
        ASSERT_EQ(file.passLines(want, nullptr, passed), dos::DosError::ok) << where;
        const std::size_t count = std::min({want, PassedLines::kMax, expected.size() - i});
        ASSERT_EQ(passed.count, count) << where << ", line " << i;
        ASSERT_FALSE(passed.found);
        for (std::size_t j = 0; j < count; ++j) {
          const ReferenceLine& line = expected[i + j];
          ASSERT_EQ(passed.next[j], line.start + static_cast<std::int64_t>(line.taken))
              << where << ", line " << i + j;
        }
        i += count;
        ASSERT_EQ(file.position(), i < expected.size() ? expected[i].start : size) << where;
      }
      EXPECT_TRUE(file.atEnd()) << where;
      ASSERT_EQ(file.passLines(10, nullptr, passed), dos::DosError::ok);
      EXPECT_EQ(passed.count, 0u) << where;
    }
  }
}

// Lines passed from the start of `file` (with `pattern`, until the first
// line that holds it) against the reference reader, through a read buffer
// of `bufferSize` bytes.
void expectPassedAsTheReaderReads(const std::string& file, list::ListKind kind,
                                  std::size_t bufferSize, const std::string& where) {
  lister_test::writeFile("EDGES.TXT", file);
  list::ListFile f;
  ASSERT_EQ(f.open("EDGES.TXT", bufferSize), dos::DosError::ok);
  f.setKind(kind);
  const std::vector<ReferenceLine> expected = referenceLines(file, 0, lineEnds(kind));
  std::size_t i = 0;
  PassedLines passed;
  while (!f.atEnd()) {
    ASSERT_EQ(f.passLines(PassedLines::kMax, nullptr, passed), dos::DosError::ok) << where;
    ASSERT_GT(passed.count, 0u) << where;
    for (std::size_t j = 0; j < passed.count; ++j, ++i) {
      ASSERT_LT(i, expected.size()) << where;
      ASSERT_EQ(passed.next[j], expected[i].start + static_cast<std::int64_t>(expected[i].taken))
          << where << ", line " << i;
    }
  }
  EXPECT_EQ(i, expected.size()) << where;
}

TEST(PassLines, EndLinesWhereTheyMeetTheEdgesOfTheLineEndGroups) {
  lister_test::ScratchDir dir;
  // Each shape follows a line that puts it at every place of a 64-byte group
  // (and of a small read buffer): the line ends of the shape then fall on
  // the groups' first and last bytes, a CR in one group and its LF in the
  // next, and a long line's 82-byte pieces across them.
  struct Shape {
    const char* name;
    std::string text;
  };
  const std::string a80(80, 'a');
  const std::string b81(81, 'b');
  const std::string c82(82, 'c');
  const std::string d200(200, 'd');
  const Shape shapes[] = {
      {"lines of a row or so", a80 + "\r\n" + b81 + "\r\n" + c82 + "\r\nx\r\n"},
      {"lines ended by LF", a80 + "\n" + b81 + "\n" + c82 + "\nx\n\n\ny\n"},
      {"a long line", d200 + "\r\n" + d200 + "\n" + "z\r\n"},
      {"lone LFs and CRs", "a\nb\rc\r\n\n\r\r\nd\n\re\r\n"},
      {"the LF left of an 81-character line", b81 + "\r\n\n" + b81 + "\r\nq\r\n"},
      {"short lines", "1\r\n2\n3\r\n\r\n4\n\n5\r\n6\r\n7\n8\r\n"},
      {"no final line end", a80 + "\r\n" + b81},
  };
  for (const list::ListKind kind : {list::ListKind::listExecutable, list::ListKind::plainText}) {
    for (const Shape& shape : shapes) {
      for (std::size_t lead = 0; lead < 70; ++lead) {
        // The leading line: `lead` bytes with its own line end.
        const std::string first =
            lead < 2 ? std::string(lead, '\n') : std::string(lead - 2, 'l') + "\r\n";
        std::string file = first + shape.text;
        // Repeated, so that a group's edges meet every part of the shape.
        for (int k = 0; k < 3; ++k) file += shape.text;
        for (const std::size_t bufferSize : {std::size_t{82}, std::size_t{4096}}) {
          expectPassedAsTheReaderReads(file, kind, bufferSize,
                                       std::string(kindName(kind)) + ", " + shape.name +
                                           ", after " + std::to_string(lead) + " bytes, buffer " +
                                           std::to_string(bufferSize));
        }
      }
    }
  }
}

TEST(PassLines, StopAfterTheFirstLineThatHoldsTheSearchText) {
  lister_test::ScratchDir dir;
  Rng rng(2);
  for (int round = 0; round < 80; ++round) {
    const ListOnDisk list =
        writeRandomList(rng, 50 + rng.below(1200), "LIST.EXE", kindOfRound(round));
    const std::size_t bufferSize = kBufferSizes[rng.below(std::size(kBufferSizes))];
    list::ListFile file;
    ASSERT_EQ(file.open(fileName("LIST.EXE", list.kind), bufferSize), dos::DosError::ok);
    file.setKind(list.kind);
    for (int search = 0; search < 6; ++search) {
      const std::string text = randomSearchText(rng, list.lines);
      const list::RowPattern pattern(text);
      const std::string where = "round " + std::to_string(round) + ", " + kindName(list.kind) +
                                ", buffer " + std::to_string(bufferSize) + ", text '" + text + "'";
      std::size_t i = rng.below(list.lines.size());
      file.seek(list.lines[i].start);
      PassedLines passed;
      while (i < list.lines.size()) {
        const std::size_t want = rng.chance(50) ? 256 : 1 + rng.below(40);
        ASSERT_EQ(file.passLines(want, &pattern, passed), dos::DosError::ok) << where;
        std::size_t expectedCount = std::min(want, list.lines.size() - i);
        bool expectedFound = false;
        for (std::size_t j = 0; j < expectedCount; ++j) {
          if (plainFind(list.lines[i + j].row, text) != std::string::npos) {
            expectedCount = j + 1;
            expectedFound = true;
            break;
          }
        }
        ASSERT_EQ(passed.found, expectedFound) << where << ", from line " << i;
        ASSERT_EQ(passed.count, expectedCount) << where << ", from line " << i;
        i += expectedCount;
        ASSERT_EQ(passed.next[expectedCount - 1], i < list.lines.size()
                                                      ? list.lines[i].start
                                                      : static_cast<std::int64_t>(list.file.size()))
            << where;
      }
    }
  }
}

TEST(RowPattern, FindsWhatThePlainSearchFinds) {
  Rng rng(3);
  std::vector<ReferenceLine> rows;
  for (int i = 0; i < 400; ++i) {
    ReferenceLine line;
    for (int k = 0; k < 80; ++k) line.row += list_test::randomListByte(rng);
    if (rng.chance(40))
      std::fill(line.row.begin() + static_cast<long>(rng.below(80)), line.row.end(), ' ');
    rows.push_back(line);
  }
  for (int round = 0; round < 3000; ++round) {
    const std::string text = randomSearchText(rng, rows);
    const list::RowPattern pattern(text);
    const ReferenceLine& line = rows[rng.below(rows.size())];
    const std::size_t expected = plainFind(line.row, text);
    ASSERT_EQ(pattern.findInRow(line.row), expected) << "'" << text << "' in '" << line.row << "'";
    // The same row as a line's text: up to its last non-blank, the rest filling.
    const std::size_t length = line.row.find_last_not_of(' ') + 1;
    ASSERT_EQ(pattern.inLine(reinterpret_cast<const std::uint8_t*>(line.row.data()), length),
              expected != std::string::npos)
        << "'" << text << "' in '" << line.row << "'";
  }
}

// ---- the lister: End and the search --------------------------------------

// A test console whose clock moves a millisecond each time it is read, so
// that long runs show the screen while they go.
class MovingClockConsole : public console::TestConsole {
 public:
  MovingClockConsole(int rows, bool moving) : TestConsole(rows), moving_(moving) {}
  std::uint64_t nowMs() override {
    if (moving_) advance(1);
    return TestConsole::nowMs();
  }

 private:
  bool moving_;
};

// A lister on a random list, started, with its list file read through a
// buffer of `bufferSize` bytes.
struct ScanLister {
  ScanLister(Rng& rng, std::size_t lineCount, bool movingClock, std::size_t bufferSize,
             list::ListKind kind = list::ListKind::listExecutable)
      : console(25, movingClock) {
    list = writeRandomList(rng, lineCount, "ALLFILES.EXE", kind);
    opened = lister::OpenList(console, fileName("ALLFILES.EXE", kind), bufferSize);
    lister = std::make_unique<lister::Lister>(console, opened);
    lister->StartLister();
  }

  // The start of line k of the list (1-based); the file's end past the last.
  [[nodiscard]] std::int64_t start(std::int64_t k) const {
    return k <= static_cast<std::int64_t>(list.lines.size())
               ? list.lines[static_cast<std::size_t>(k - 1)].start
               : static_cast<std::int64_t>(list.file.size());
  }
  // The row of line k; blank past the last.
  [[nodiscard]] std::string row(std::int64_t k) const {
    return k >= 1 && k <= static_cast<std::int64_t>(list.lines.size())
               ? list.lines[static_cast<std::size_t>(k - 1)].row
               : std::string(80, ' ');
  }
  [[nodiscard]] std::int64_t lineCount() const {
    return static_cast<std::int64_t>(list.lines.size());
  }

  lister_test::ScratchDir dir;
  MovingClockConsole console;
  ListOnDisk list;
  ::list::OpenedList opened;
  std::unique_ptr<lister::Lister> lister;
};

// The keys that type `text` into S's prompt and end it; S then searches
// from where L would.
void typeSearchText(ScanLister& t, const std::string& text) {
  for (char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    t.console.pushKey(b < 128 ? lister_test::charKey(c) : lister_test::key(0, b));
  }
  t.console.pushKey(lister_test::key(console::scan::enter, 13));
}

// Table entries first..last hold the plain reader's line starts.
void expectEntries(const ScanLister& t, std::int64_t first, std::int64_t last,
                   const std::string& where) {
  for (std::int64_t k = std::max<std::int64_t>(first, 1); k <= last; ++k) {
    ASSERT_EQ(t.lister->page().offsets().get(k), t.start(k)) << where << ", entry " << k;
  }
}

// Buffers 1 to R + 1 hold lines top to top + R.
void expectPage(const ScanLister& t, std::int64_t top, const std::string& where) {
  for (int b = 1; b <= t.lister->page().R() + 1; ++b) {
    ASSERT_EQ(t.lister->page().buffer(b), t.row(top + b - 1)) << where << ", buffer " << b;
  }
}

std::string describe(int round, bool moving, std::size_t bufferSize, std::int64_t lines,
                     list::ListKind kind = list::ListKind::listExecutable) {
  return "round " + std::to_string(round) + ", " + kindName(kind) +
         (moving ? ", moving clock" : ", still clock") + ", buffer " + std::to_string(bufferSize) +
         ", " + std::to_string(lines) + " lines";
}

TEST(EndScan, LeavesWhatThePlainReaderGives) {
  Rng rng(4);
  for (int round = 0; round < 60; ++round) {
    const bool moving = round % 2 == 1;
    const std::size_t bufferSize = kBufferSizes[rng.below(std::size(kBufferSizes))];
    // Short lists (shorter than a page) too, and lists long enough to settle.
    const std::size_t lineCount = rng.chance(20) ? rng.below(30) : 100 + rng.below(3000);
    const list::ListKind kind = kindOfRound(round / 2);
    ScanLister t(rng, lineCount, moving, bufferSize, kind);
    lister::Lister& l = *t.lister;
    const lister::Page& page = l.page();
    const int R = page.R();
    const std::int64_t L = t.lineCount();
    const std::string where = describe(round, moving, bufferSize, L, kind);
    for (std::size_t moves = rng.below(3); moves > 0; --moves) {
      (void)l.HandleKey(lister_test::key(console::scan::pgDn, 0));
    }
    const bool alreadyAtEnd = page.atEnd() && page.N() > R + 2;  // a page down reached the end
    const std::int64_t N0 = page.N();
    (void)l.HandleKey(lister_test::key(console::scan::end, 0));

    EXPECT_TRUE(page.atEnd()) << where;
    EXPECT_EQ(page.list().position(), static_cast<std::int64_t>(t.list.file.size())) << where;
    if (alreadyAtEnd) {
      // End at the end changes nothing.
      ASSERT_EQ(page.N(), N0) << where;
      expectEntries(t, 1, L + 1, where);
      expectPage(t, N0 - R - 1, where);
    } else if (L >= R + 1) {
      ASSERT_EQ(page.N(), L + 1) << where;
      expectEntries(t, 1, L + 1, where);
      expectPage(t, L - R, where);
    } else {
      // A list shorter than the page: the end-of-list rule follows.
      ASSERT_EQ(page.N(), R + 2) << where;
      expectEntries(t, 1, L + 1, where);
      for (std::int64_t k = L + 2; k <= L + R + 2; ++k) {
        ASSERT_EQ(page.offsets().get(k), static_cast<std::int64_t>(t.list.file.size())) << where;
      }
      expectPage(t, 1, where);
    }
  }
}

TEST(EndScan, StoppedByAKeyLeavesAWholePageAtTheLastLineRead) {
  Rng rng(5);
  for (int round = 0; round < 30; ++round) {
    const bool moving = round % 2 == 1;
    const std::size_t bufferSize = kBufferSizes[rng.below(std::size(kBufferSizes))];
    const list::ListKind kind = kindOfRound(round / 2);
    // Longer than the lines passed before the key is seen.
    ScanLister t(rng, 9000 + rng.below(3000), moving, bufferSize, kind);
    lister::Lister& l = *t.lister;
    const lister::Page& page = l.page();
    const int R = page.R();
    const std::string where = describe(round, moving, bufferSize, t.lineCount(), kind);
    // Past the first 1024 lines, which are looked at one by one.
    t.console.pushKeyAfterPolls(lister_test::charKey('q'), 1025 + static_cast<int>(rng.below(6)));
    (void)l.HandleKey(lister_test::key(console::scan::end, 0));
    ASSERT_EQ(t.console.keysLeft(), 1u) << where << ": the key waits for the key loop";
    ASSERT_FALSE(page.atEnd()) << where << ": stopped before the end";
    // The page: a whole one from N − R − 1, the last line read on the last list row.
    const std::int64_t top = page.N() - R - 1;
    ASSERT_GE(top, 1) << where;
    expectPage(t, top, where);
    expectEntries(t, 1, page.N(), where);
    EXPECT_EQ(page.list().position(), t.start(page.N())) << where;
    EXPECT_EQ(lister_test::statusOf(t.console, l.P() + 1), page.N() - 2) << where;
    // A long run looks at the keyboard every kLinesPerLook lines, not only at the end.
    EXPECT_LT(page.N(),
              1024 + 8 * static_cast<std::int64_t>(lister::LongRun::kLinesPerLook) + 2 * R + 2)
        << where;
  }
}

// The plain search: the line from s on whose row holds the text (0: none).
std::int64_t plainHit(const ScanLister& t, std::int64_t s, const std::string& text,
                      std::size_t& column) {
  for (std::int64_t k = s; k <= t.lineCount(); ++k) {
    column = plainFind(t.row(k), text);
    if (column != std::string::npos) return k;
  }
  return 0;
}

TEST(SearchScan, FindsTheLineAndColumnThePlainSearchFinds) {
  Rng rng(6);
  for (int round = 0; round < 80; ++round) {
    const bool moving = round % 2 == 1;
    const std::size_t bufferSize = kBufferSizes[rng.below(std::size(kBufferSizes))];
    const list::ListKind kind = kindOfRound(round / 2);
    ScanLister t(rng, rng.chance(10) ? rng.below(30) : 100 + rng.below(2500), moving, bufferSize,
                 kind);
    lister::Lister& l = *t.lister;
    const lister::Page& page = l.page();
    const int R = page.R();
    const std::string where = describe(round, moving, bufferSize, t.lineCount(), kind);
    for (std::size_t moves = rng.below(3); moves > 0; --moves) {
      (void)l.HandleKey(lister_test::key(console::scan::pgDn, 0));
    }
    // A miss waits for a key: it is given when the lister asks for it.
    t.console.onScriptEnd = [](console::TestConsole& c) { c.pushChar(' '); };
    const std::string text = randomSearchText(rng, t.list.lines);
    // S, then L and L again: each goes on below the line found last.
    for (int again = 0; again < 3; ++again) {
      const std::string at = where + ", text '" + text + "', search " + std::to_string(again);
      const std::int64_t N0 = page.N();
      const std::vector<std::string> page0 = page.buffers();
      const int bells0 = t.console.bells();
      const std::int64_t s = std::max<std::int64_t>(N0 - R, 1);
      std::size_t column = 0;
      const std::int64_t found = plainHit(t, s, text, column);
      if (again == 0) typeSearchText(t, text);
      (void)l.HandleKey(lister_test::charKey(again == 0 ? 's' : 'l'));
      if (found == 0) {
        ASSERT_EQ(t.console.bells(), bells0 + 1) << at << ": a miss";
        ASSERT_EQ(page.N(), N0) << at;
        ASSERT_EQ(page.buffers(), page0) << at;
        ASSERT_EQ(page.list().position(), page.offsets().get(N0)) << at;
        expectEntries(t, s, t.lineCount() + 1, at);
        break;
      }
      ASSERT_EQ(t.console.bells(), bells0) << at << ": a hit at line " << found;
      ASSERT_EQ(page.N(), found + R + 1) << at;
      expectPage(t, found, at);
      expectEntries(t, s, std::min(page.N(), t.lineCount() + 1), at);
      // The match marked on the first list row, upper-cased, blinking yellow on red.
      const std::string shown = t.console.screen().rowText(2);
      std::string upper = text;
      for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      }
      ASSERT_EQ(shown.substr(column, upper.size()), upper) << at;
      ASSERT_EQ(t.console.screen().at(static_cast<int>(column) + 1, 2).attr, 0xCE) << at;
      if (column > 0) {
        ASSERT_NE(t.console.screen().at(static_cast<int>(column), 2).attr, 0xCE) << at;
      }
      if (found + R >= t.lineCount()) {
        // The end-of-list rule after a hit that reached the end.
        ASSERT_TRUE(page.atEnd()) << at;
        for (std::int64_t k = t.lineCount() + 2; k <= t.lineCount() + R + 2; ++k) {
          ASSERT_EQ(page.offsets().get(k), static_cast<std::int64_t>(t.list.file.size())) << at;
        }
      } else {
        ASSERT_EQ(page.list().position(), t.start(page.N())) << at;
      }
    }
  }
}

TEST(SearchScan, AKeyStopsALongScanAndLeavesEverythingAsItWas) {
  Rng rng(7);
  for (int round = 0; round < 20; ++round) {
    const std::size_t bufferSize = kBufferSizes[rng.below(std::size(kBufferSizes))];
    const list::ListKind kind = kindOfRound(round);
    ScanLister t(rng, 12000, true, bufferSize, kind);
    lister::Lister& l = *t.lister;
    const lister::Page& page = l.page();
    const std::string where = describe(round, true, bufferSize, t.lineCount(), kind);
    const std::int64_t N0 = page.N();
    const std::vector<std::string> page0 = page.buffers();
    typeSearchText(t, std::string(81, 'x'));  // never found: only the key ends the scan
    t.console.pushKeyAfterPolls(lister_test::charKey(' '), 1025 + static_cast<int>(rng.below(5)));
    (void)l.HandleKey(lister_test::charKey('s'));
    EXPECT_EQ(t.console.keysLeft(), 0u) << where << ": the bar took the key";
    EXPECT_EQ(t.console.bells(), 1) << where;
    EXPECT_EQ(page.N(), N0) << where;
    EXPECT_EQ(page.buffers(), page0) << where;
    EXPECT_EQ(page.list().position(), t.start(N0)) << where;
    // Stopped long before the end, with the lines passed recorded.
    EXPECT_EQ(page.offsets().get(9000), 0) << where;
    expectEntries(t, 1, 1 + 1024, where);
  }
}

}  // namespace
