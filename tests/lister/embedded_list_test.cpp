// The embedded list: the list start from the DOS header, the list header, the
// line reader's row rule, and positioned reads through the list file's buffer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "console/test_console.h"
#include "list/list_file.h"
#include "list_fixture.h"
#include "lister/lister.h"
#include "lister/open_list_source.h"
#include "lister/program.h"
#include "tests/support/reference_line_reader.h"
#include "tests/support/run_time_report.h"

namespace {

using lister_test::buildListExe;
using lister_test::ListSpec;
using lister_test::ScratchDir;
using lister_test::writeFile;

// Opens a list executable built from `spec`, as the program does, for a fresh lister.
list::OpenedList openWritten(const ListSpec& spec, console::Console& console) {
  // The name is relative, so a ScratchDir must already be in place; OpenList then reads the file
  // from there.
  writeFile("LIST.EXE", buildListExe(spec));
  return lister::OpenList(console, "LIST.EXE");
}

// Members are initialised in the order they are declared, and that order matters here:
// `openWritten` already uses `console`, and `lister` is built from both members above it. Moving
// `lister` or `opened` up would use an object before its construction. The caller declares a
// ScratchDir first, since the constructor writes LIST.EXE.
struct Opened {
  explicit Opened(const ListSpec& spec) : opened(openWritten(spec, console)) {}
  console::TestConsole console;
  list::OpenedList opened;
  lister::Lister lister{console, opened};
};

// The header starts after 140 full pages, at 140 * 512 = 71680. Its strings take 16 + 16 + 13 + 54
// + 48 + 28 = 175 bytes, and six length bytes and the kind byte add 7, so the first line is at
// 71862. Cut to 16 bits that would be 6326.
TEST(ListHeader, OffsetsBeyond64KAreUsedInFull) {
  ScratchDir dir;
  ListSpec spec;
  spec.pages = 140;
  spec.bbsName = std::string(16, 'b');
  spec.sysopName = std::string(16, 's');
  spec.phoneNumber = std::string(13, 'p');
  spec.infoLines = {std::string(54, '1'), std::string(48, '2'), std::string(28, '3')};
  spec.listKind = 2;
  spec.text = "first\r\n";
  Opened o(spec);
  EXPECT_EQ(o.lister.page().firstLineOffset(), 71862);
  EXPECT_EQ(o.opened.header.bbsName, spec.bbsName);
  EXPECT_EQ(o.opened.header.infoLines[2], spec.infoLines[2]);
  EXPECT_EQ(o.opened.header.listKind, 2);
  // Opening leaves the file positioned right behind the header, where the text begins.
  EXPECT_EQ(o.lister.page().list().position(), 71862);
}

TEST(ListHeader, LongStringsAreCutButConsumedWhole) {
  ScratchDir dir;
  ListSpec spec;
  spec.pages = 1;
  // With one page and 100 bytes used in it, the list starts at offset 100, not at a page boundary.
  spec.lastPage = 100;
  spec.bbsName = std::string(60, 'N');
  spec.sysopName = std::string(255, 'S');
  spec.phoneNumber = "555";
  spec.infoLines = {std::string(60, 'i'), std::string(66, 'j'), std::string(255, 'k')};
  spec.listKind = 1;
  Opened o(spec);
  EXPECT_EQ(o.opened.header.bbsName, std::string(49, 'N'));
  EXPECT_EQ(o.opened.header.sysopName, std::string(49, 'S'));
  EXPECT_EQ(o.opened.header.phoneNumber, "555");
  EXPECT_EQ(o.opened.header.infoLines[0], std::string(60, 'i'));
  EXPECT_EQ(o.opened.header.infoLines[1], std::string(65, 'j'));
  EXPECT_EQ(o.opened.header.infoLines[2], std::string(65, 'k'));
  EXPECT_EQ(o.opened.header.listKind, 1);
  // Start of the list, then 7 bytes for six lengths and the kind, then the stored string lengths
  // before any cut: 806 in all.
  EXPECT_EQ(o.lister.page().firstLineOffset(), 100 + 7 + 60 + 255 + 3 + 60 + 66 + 255);
  EXPECT_TRUE(o.lister.page().atEnd());  // no text
}

// Six zero length bytes and the kind byte remain. The spec's default page values put the list at
// 1024, so the text starts at 1031.
TEST(ListHeader, AllLengthsZeroIsSevenBytes) {
  ScratchDir dir;
  ListSpec spec;
  spec.bbsName = spec.sysopName = spec.phoneNumber = "";
  spec.infoLines = {"", "", ""};
  spec.listKind = 9;
  spec.text = "x\r\n";
  Opened o(spec);
  EXPECT_EQ(o.lister.page().firstLineOffset(), 1024 + 7);
  EXPECT_EQ(o.opened.header.listKind, 9);
  EXPECT_FALSE(o.lister.page().atEnd());
}

// The report's two lines: "Runtime error N at XXXX:YYYY." with the site's
// text and, in plain words, "quobrix: <file>: <reason>".
testing::AssertionResult isReport(const std::string& report, int code, dos::CheckSite site,
                                  const std::string& words) {
  // Without a newline `nl` is npos: `first` is then the whole report, and further down `nl + 1`
  // wraps to 0, so the failure message prints the whole report as well.
  const std::size_t nl = report.find('\n');
  const std::string first = report.substr(0, nl);
  if (first != test_support::reportLine(code, site))
    return testing::AssertionFailure() << "first line: " << first;
  // The comparison runs to the end of the report, so a trailing newline or a third line fails too.
  if (nl == std::string::npos || report.substr(nl + 1) != words)
    return testing::AssertionFailure()
           << "plain words: " << report.substr(nl + 1) << ", not " << words;
  return testing::AssertionSuccess();
}

// Bad list files end with the run-time error report and its code.
TEST(ListHeader, BadFilesGiveTheRunTimeError) {
  struct Case {
    const char* name;
    std::string bytes;  // empty name below: no file at all
    int code;
    std::string reason;
    dos::CheckSite site;
  };
  ListSpec spec;
  // With no text the kind byte is the last byte of the file, which lets the cases below cut into
  // the header by counting from the end.
  spec.text = "";
  const std::string whole = buildListExe(spec);
  ListSpec beyond;
  beyond.pages = 50;  // the list start lies past the end of the file
  // Fifty full pages put the list start at 25600, far behind the 3000 bytes kept here; the DOS
  // header itself stays intact.
  std::string past = buildListExe(beyond).substr(0, 3000);
  // `whole` ends in a length byte, the ten characters of "info three" and the kind byte, so the
  // length byte stands 12 from the end. Set to 200, it asks for far more than the 11 bytes that
  // follow it.
  std::string longLength = whole;
  // The last information line ("info three", then the kind byte) runs past the end.
  longLength[longLength.size() - 12] = static_cast<char>(200);
  for (const Case& c : {Case{"shorter than the DOS header", "MZ\1", 100,
                             "the file ends inside its DOS header", dos::CheckSite::listDosHeader},
                        Case{"header cut short", whole.substr(0, whole.size() - 3), 100,
                             "the list ends inside its header", dos::CheckSite::listHeaderText},
                        Case{"no kind byte", whole.substr(0, whole.size() - 1), 100,
                             "the list ends inside its header", dos::CheckSite::listKind},
                        Case{"list start past the end", past, 100,
                             "its DOS header puts the list past the end of the file",
                             dos::CheckSite::listHeaderLength},
                        Case{"a length past the end", longLength, 100,
                             "the list ends inside its header", dos::CheckSite::listHeaderText}}) {
    // Each case gets its own directory, so no LIST.EXE of an earlier case is left.
    ScratchDir dir;
    writeFile("LIST.EXE", c.bytes);
    console::TestConsole console;
    std::string report;
    EXPECT_EQ(lister::RunProgram(console, {.listPath = "LIST.EXE"}, report), c.code) << c.name;
    EXPECT_TRUE(isReport(report, c.code, c.site, "quobrix: LIST.EXE: " + c.reason)) << c.name;
    EXPECT_FALSE(console.cursor().visible) << c.name;
  }
}

// 2 is the DOS code for a file not found, and the program returns it as its exit code.
TEST(ListHeader, AMissingFileIsError2) {
  ScratchDir dir;
  console::TestConsole console;
  std::string report;
  EXPECT_EQ(lister::RunProgram(console, {.listPath = "NOSUCH.EXE"}, report), 2);
  EXPECT_TRUE(isReport(report, 2, dos::CheckSite::listOpen, "quobrix: NOSUCH.EXE: no such file"));
}

// An executable that cannot be opened: the DOS code of the failed open.
TEST(ListHeader, AnOpenThatFailsGivesItsDosCode) {
  struct Case {
    const char* path;
    int code;
    const char* reason;
  };
  // Code 2 means that only the last part of the path is missing, 3 that a directory on the way is
  // missing or is no directory, 5 that the path itself is a directory. The reason names the first
  // part that fails: "nodir" for nodir/deeper/LIST.EXE, but "adir/gone" where adir exists.
  for (const Case c : {Case{"NOSUCH.EXE", 2, "no such file"},
                       Case{"nodir/LIST.EXE", 3, "the directory nodir does not exist"},
                       Case{"nodir/deeper/LIST.EXE", 3, "the directory nodir does not exist"},
                       Case{"adir", 5, "is a directory"},
                       Case{"adir/gone/LIST.EXE", 3, "the directory adir/gone does not exist"},
                       Case{"LIST.EXE/more", 3, "LIST.EXE is not a directory"}}) {
    ScratchDir dir;
    ASSERT_EQ(::mkdir("adir", 0755), 0);
    writeFile("LIST.EXE", buildListExe(ListSpec{}));
    console::TestConsole console;
    std::string report;
    EXPECT_EQ(lister::RunProgram(console, {.listPath = c.path}, report), c.code) << c.path;
    EXPECT_TRUE(isReport(report, c.code, dos::CheckSite::listOpen,
                         std::string("quobrix: ") + c.path + ": " + c.reason))
        << c.path;
  }
}

// What the line reader should deliver for `text`: exactly 80 columns, cut or filled up with
// blanks.
std::string row(const std::string& text) {
  std::string r = text.substr(0, 80);
  r.resize(80, ' ');
  return r;
}

// No line end occurs in these 256 bytes, because the CR (13) is followed by 14 and the LF (10)
// stands alone. The reader therefore takes 82 bytes at a time and shows the first 80. The reads
// start at 0, 82, 164 and 246, and the last one finds ten bytes and pads the row.
TEST(ReadListLine, EveryByteValueReachesTheRow) {
  ScratchDir dir;
  std::string text;
  for (int i = 0; i < 256; ++i) text += static_cast<char>(i);  // 13 is followed by 14
  ListSpec spec;
  spec.text = text;
  Opened o(spec);
  std::string r;
  std::int64_t p = o.lister.page().firstLineOffset();
  for (std::size_t from = 0; from < 256; from += 82) {
    p = o.lister.readListLine(p, r);
    EXPECT_EQ(r, row(text.substr(from, 82))) << from;
  }
  EXPECT_EQ(p, o.lister.page().list().size());
  EXPECT_TRUE(o.lister.page().atEnd());
}

TEST(ReadListLine, OffsetsOutsideTheFileReadNothing) {
  ScratchDir dir;
  ListSpec spec;
  spec.text = "one\r\n";
  Opened o(spec);
  // Old content in the row shows whether a read that finds nothing still overwrites it.
  std::string r = "old";
  // An offset outside the file comes back unchanged, with a blank row, both past the end and below
  // zero.
  EXPECT_EQ(o.lister.readListLine(o.lister.page().list().size() + 1000, r),
            o.lister.page().list().size() + 1000);
  EXPECT_EQ(r, row(""));
  EXPECT_EQ(o.lister.readListLine(-5, r), -5);
  EXPECT_EQ(r, row(""));
  EXPECT_TRUE(o.lister.page().atEnd());
}

TEST(ListFile, PositionedReadsAcrossBufferRefillsAgreeWithTheReference) {
  ScratchDir dir;
  // Lines of varying length (up to 150 bytes) over several read buffers.
  std::string text;
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same text on every
  // run.
  unsigned seed = 7;
  for (int i = 0; i < 24000; ++i) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t length = (seed >> 16) % 150;
    // Adding `i` shifts the alphabet from line to line, so a read that is off by a byte or by a
    // line shows different letters.
    for (std::size_t k = 0; k < length; ++k) text += static_cast<char>('A' + (k + i) % 26);
    text += (seed & 0x100) ? "\r\n" : "\n\r\r\n";
  }
  ListSpec spec;
  spec.text = text;
  const std::string file = buildListExe(spec);
  // Guards the test itself: a larger buffer or a shorter text would leave too few refills to
  // check.
  ASSERT_GT(file.size(), 3 * list::ListFile::kBufferSize);
  Opened o(spec);
  const auto ref = test_support::referenceLines(file, o.lister.page().firstLineOffset());

  std::string r;
  std::int64_t p = o.lister.page().firstLineOffset();
  for (const auto& line : ref) {  // forward, as End reads
    // ASSERT rather than EXPECT, because `p` feeds the next read and one wrong offset would make
    // all the following lines fail.
    ASSERT_EQ(p, line.start);
    p = o.lister.readListLine(p, r);
    ASSERT_EQ(r, line.row) << line.start;
  }
  EXPECT_EQ(p, static_cast<std::int64_t>(file.size()));
  for (auto it = ref.rbegin(); it != ref.rend(); ++it) {  // backward, as Up reads
    o.lister.readListLine(it->start, r);
    ASSERT_EQ(r, it->row) << it->start;
  }
  for (std::size_t i = 0; i < ref.size(); i += 997) {  // jumps
    // Multiplying by 7919 modulo the line count scatters the targets over the file, so successive
    // reads seldom fall in the same buffer.
    const auto& line = ref[(i * 7919) % ref.size()];
    o.lister.readListLine(line.start, r);
    ASSERT_EQ(r, line.row) << line.start;
  }
}

}  // namespace

namespace {

// Damaged and hostile list executables and .INF files, driven by random keys:
// the program ends regularly or with a run-time error report, never with a
// crash, a hang or a read outside its buffers.
TEST(HostileFiles, RandomListsAndOverviewsNeverCrash) {
  unsigned seed = 20261220;
  // Gives 0 to n - 1; `n` must not be zero. The low eight bits are dropped because in a generator
  // of this kind they repeat after short periods.
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<unsigned>((seed >> 8) % n);
  };
  const std::vector<console::Key> keys = {lister_test::key(console::scan::up),
                                          lister_test::key(console::scan::down),
                                          lister_test::key(console::scan::pgUp),
                                          lister_test::key(console::scan::pgDn),
                                          lister_test::key(console::scan::home),
                                          lister_test::key(console::scan::end),
                                          lister_test::key(console::scan::space, ' '),
                                          lister_test::key(console::scan::enter, 13),
                                          lister_test::key(console::scan::esc, 27),
                                          lister_test::charKey('a'),
                                          lister_test::charKey('n'),
                                          lister_test::charKey('x'),
                                          lister_test::charKey('s'),
                                          lister_test::charKey('l'),
                                          lister_test::charKey('i'),
                                          lister_test::key(console::scan::f1)};
  for (int round = 0; round < 100; ++round) {
    ScratchDir dir;
    // CR, LF and Ctrl-Z (26) each get an extra one-in-ten chance, so line ends and ends of text
    // turn up far more often than among uniform bytes.
    auto randomBytes = [&](std::size_t n) {
      std::string bytes(n, '\0');
      for (char& c : bytes) {
        const unsigned r = next(10);
        c = static_cast<char>(r == 0 ? '\r' : r == 1 ? '\n' : r == 2 ? 26 : next(256));
      }
      return bytes;
    };
    std::string exe;
    if (round % 2 == 0) {
      // A well-formed header over random text.
      ListSpec spec;
      spec.pages = static_cast<std::uint16_t>(1 + next(3));
      spec.lastPage = static_cast<std::uint16_t>(next(3) == 0 ? 0 : next(512));
      // Lengths of up to 79 here and 254 below go past the 49 and 65 characters the header keeps.
      spec.bbsName = randomBytes(next(80));
      spec.infoLines[1] = randomBytes(next(255));
      spec.listKind = static_cast<std::uint8_t>(next(4));
      spec.text = randomBytes(next(6000));
      exe = buildListExe(spec);
    } else {
      // Anything, with a list start mostly inside the file.
      exe = randomBytes(28 + next(3000));
      const unsigned start =
          next(4) == 0 ? next(65536) : 28 + next(static_cast<unsigned>(exe.size()) - 27);
      // The DOS header stores the start as a page count, rounded up, and the bytes used in the
      // last page, low byte first. 1000 becomes 2 pages and 488 bytes, 1024 becomes 2 pages and 0,
      // where 0 stands for a full page.
      const unsigned pages = start / 512 + (start % 512 != 0 ? 1 : 0);
      exe[2] = static_cast<char>((start % 512) & 0xFF);
      exe[3] = static_cast<char>((start % 512) >> 8);
      exe[4] = static_cast<char>(pages & 0xFF);
      exe[5] = static_cast<char>(pages >> 8);
    }
    writeFile("LIST.EXE", exe);
    std::string inf;
    const unsigned records = next(6);
    for (unsigned i = 0; i < records; ++i) {
      // About one offset in three is far below zero, as the unsigned subtraction wraps and the
      // cast makes it negative. The others fall inside the file or up to 99 bytes behind its last
      // valid end.
      const auto offset =
          static_cast<std::int32_t>(next(3) == 0 ? next(1u << 31) - (1u << 30)
                                                 : next(static_cast<unsigned>(exe.size()) + 100));
      inf += lister_test::infRecord(static_cast<std::int16_t>(next(65536)),
                                    std::string(next(45), static_cast<char>(next(256))), offset);
      inf[inf.size() - 47] = static_cast<char>(next(256));  // any length byte
    }
    inf += std::string(next(49), 'z');
    // About one round in five runs without an .INF file.
    if (next(5) != 0) writeFile("LIST.INF", inf);

    console::TestConsole console(24 + static_cast<int>(next(30)));
    int waits = 0;
    // Called when the console has run out of keys. The first 79 calls push one random key each,
    // the next ten push keys that should lead out of any state. After that nothing is pushed, and
    // the console throws ScriptEnded, which is taken as a hang.
    console.onScriptEnd = [&](console::TestConsole& c) {
      ++waits;
      if (waits < 80) {
        c.pushKey(keys[next(static_cast<unsigned>(keys.size()))]);
      } else if (waits < 90) {
        // Enter ends a prompt or a window, Esc and y end the lister.
        c.pushKey(lister_test::key(console::scan::enter, 13));
        c.pushKey(lister_test::key(console::scan::esc, 27));
        c.pushKey(lister_test::charKey('y'));
      }
    };
    std::string report;
    int code = -1;
    try {
      code = lister::RunProgram(console, {.listPath = "LIST.EXE"}, report);
    } catch (const console::TestConsole::ScriptEnded&) {
      code = -2;
    }
    EXPECT_NE(code, -2) << "round " << round << " kept waiting\n" << console.dump();
    if (code != 0) {
      // With position 0, `rfind` can match only at the start, so this checks a prefix. The site is
      // left open, since damaged input may fail in many places.
      EXPECT_EQ(report.rfind("Runtime error " + std::to_string(code) + " at ", 0), 0u) << report;
    }
  }
}

}  // namespace
