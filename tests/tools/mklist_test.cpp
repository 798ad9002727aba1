// Tests of the list generator: runs the real mklist in a temporary directory and
// reads back the executable and the area file byte by byte.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tests/tools/mklist_fixture.h"

namespace {

namespace fs = std::filesystem;

using namespace mklist_test;

// The tests put small inputs into the scratch directory, run the program with mklist() and take
// its output apart with the fixture's readers: listStart() finds the header, readHeader() walks it
// to textStart, and the list runs from there to the end of the file. Offsets in the area file
// count from the start of the executable, so exe.substr(offset) must begin with the area's
// heading. Each run replaces stderr.txt, so its messages must be read before the next run. Status
// 2 stands for refused options or contents, 1 for a listing that is not there.
TEST_F(MklistTest, WritesImageHeaderTextAndAreas) {
  writeFile("list.txt", "Top\nArea 3: Tools\nA.ZIP 1\r\nArea Games\nB.ZIP 2");
  ASSERT_EQ(mklist("--bbs 'The BBS' --sysop Me --phone 555 --info1 a --info2 bb --info3 ccc "
                   "--kind 2 --area-marker 'Area ' --out ALLFILES.EXE list.txt"),
            0);
  const std::string exe = readFile("ALLFILES.EXE");
  ASSERT_EQ(exe.substr(0, 2), "MZ");
  EXPECT_NE(exe.find("This list needs the Quobrix viewer."), std::string::npos);
  const Header h = readHeader(exe);
  EXPECT_EQ(h.fields, (std::vector<std::string>{"The BBS", "Me", "555", "a", "bb", "ccc"}));
  EXPECT_EQ(h.kind, 2u);
  // Lines ended by LF alone and by CR LF both come out with CR LF, while the last line, given
  // without an end, gets none.
  const std::string text = "Top\r\nArea 3: Tools\r\nA.ZIP 1\r\nArea Games\r\nB.ZIP 2";
  EXPECT_EQ(exe.substr(h.textStart), text);

  // Without --inf the area file takes its name from --out, with .INF in place of .EXE.
  const auto areas = readInf(readFile("ALLFILES.INF"));
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].number, 3);
  EXPECT_EQ(areas[0].name, "Tools");
  EXPECT_EQ(exe.substr(areas[0].offset, 13), "Area 3: Tools");
  EXPECT_EQ(areas[1].number, 4);  // no number in the heading: numbered on
  EXPECT_EQ(areas[1].name, "Games");
  EXPECT_EQ(exe.substr(areas[1].offset, 10), "Area Games");
}

TEST_F(MklistTest, ImageSizeOptionsPlaceTheListStart) {
  writeFile("list.txt", "x\n");
  // Pages are 512 bytes: 140 * 512 = 71680. For 71268 the MZ header has to say 140 pages with 100
  // bytes in the last, and listStart() adds up 139 * 512 + 100.
  struct Case {
    std::string option;
    std::size_t start;
  } cases[] = {{"--image-pages 140", 71680}, {"--image-bytes 71268", 71268}, {"", 84}};
  for (const Case& c : cases) {
    ASSERT_EQ(mklist(c.option + " --out L.EXE list.txt"), 0) << c.option;
    const std::string exe = readFile("L.EXE");
    EXPECT_EQ(listStart(exe), c.start) << c.option;
    // Six empty texts of one length byte each and the kind byte make 7.
    EXPECT_EQ(readHeader(exe).textStart, c.start + 7) << c.option;
  }
}

TEST_F(MklistTest, LongTextsAreWrittenUpToTheFormatLimit) {
  writeFile("list.txt", "");
  const std::string name60(60, 'n');
  const std::string name300(300, 'x');
  ASSERT_EQ(mklist("--bbs " + name300 + " --sysop " + name60 + " --out L.EXE list.txt"), 0);
  const Header h = readHeader(readFile("L.EXE"));
  // A text's length is stored in one byte, so only 255 of the 300 characters are kept.
  EXPECT_EQ(h.fields[0], std::string(255, 'x'));
  EXPECT_EQ(h.fields[1], name60);
  // 84 bytes of image, 256 and 61 for the two texts, 4 for the empty ones and 1 for the kind: the
  // list text would start at 406, which is where the file ends.
  EXPECT_EQ(h.textStart, readFile("L.EXE").size());  // an empty list
}

TEST_F(MklistTest, RawKeepsLineEndsAndAreasFileGivesOffsets) {
  writeFile("list.txt", "one\ntwo\r\nthree\r\n");
  // The form is number|name|line, with comments and empty lines skipped. The name may hold bars
  // itself: the number ends at the first bar and the line follows the last. Records keep the order
  // of this file, even though the area on the later line comes first here.
  writeFile("areas.txt",
            "# areas\n-5|Minus|2\n\n7|A|very|long|name that is longer than forty bytes|1\n");
  ASSERT_EQ(mklist("--raw --areas areas.txt --out X.EXE --inf AREAS.INF list.txt"), 0);
  const std::string exe = readFile("X.EXE");
  const Header h = readHeader(exe);
  EXPECT_EQ(exe.substr(h.textStart), "one\ntwo\r\nthree\r\n");  // "one\ntwo" is one line
  const auto areas = readInf(readFile("AREAS.INF"));
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].number, -5);
  EXPECT_EQ(exe.substr(areas[0].offset), "three\r\n");
  // The record has 40 bytes for the name, from 3 up to the offset at 43, so this one is cut after
  // "than for".
  EXPECT_EQ(areas[1].name, std::string("A|very|long|name that is longer than forty bytes", 40));
  EXPECT_EQ(exe.substr(areas[1].offset), "one\ntwo\r\nthree\r\n");
  EXPECT_FALSE(fs::exists(path("X.INF")));
}

TEST_F(MklistTest, SettingsFileAndOverrides) {
  fs::create_directory(dir_ / "cfg");
  // Only cfg holds a list.txt while the program runs one directory up, so the listing key must be
  // taken relative to the settings file.
  writeFile("cfg/list.txt", "## Utils\nU.ZIP\n");
  writeFile(
      "cfg/demo.cfg",
      "# demo\nbbs = \"  Spaced BBS \"\nsysop=Sy\nkind=1\narea-marker=## \nlisting=list.txt\n");
  ASSERT_EQ(mklist("--settings cfg/demo.cfg --sysop Other --out SET.EXE"), 0);
  const std::string exe = readFile("SET.EXE");
  const Header h = readHeader(exe);
  EXPECT_EQ(h.fields[0], "  Spaced BBS ");
  EXPECT_EQ(h.fields[1], "Other");
  EXPECT_EQ(h.kind, 1u);
  const auto areas = readInf(readFile("SET.INF"));
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].name, "Utils");
}

TEST_F(MklistTest, RefusesNonsenseWithStatus2) {
  writeFile("list.txt", "a\nb\n");
  writeFile("bad_line.txt", "1|x|3\n");
  writeFile("bad_form.txt", "1 x 3\n");
  writeFile("bad_number.txt", "40000|x|1\n");
  writeFile("bad.cfg", "colour=red\n");
  const char* const cases[] = {
      "list.txt",                                     // no --out
      "--out L.EXE",                                  // no listing
      "--out L.EXE --kind 256 list.txt",              // kind out of range
      "--out L.EXE --kind two list.txt",              // not a number
      "--out L.EXE --image-pages 0 list.txt",         // no room for the stub
      "--out L.EXE --image-bytes 50 list.txt",        // no room for the stub
      "--out L.EXE --areas bad_line.txt list.txt",    // past the last line
      "--out L.EXE --areas bad_form.txt list.txt",    // not number|name|line
      "--out L.EXE --areas bad_number.txt list.txt",  // not a 16-bit number
      "--out L.EXE --settings bad.cfg list.txt",      // unknown key
      "--out L.EXE --generate 10 list.txt",           // both sources
      "--out L.EXE --generate -1",                    // negative count
      "--out L.EXE --frobnicate list.txt",            // unknown option
      "--out L.EXE --bbs",                            // missing value
      "--out L.INF list.txt",                         // the .INF would replace it
  };
  for (const char* args : cases) {
    EXPECT_EQ(mklist(args), 2) << args;
    EXPECT_FALSE(readFile("stderr.txt").empty()) << args;
  }
  // Checked after the loop, this covers all the cases at once: nothing deletes files between the
  // runs, so one left by an earlier case would still be here.
  EXPECT_FALSE(fs::exists(path("L.EXE")));
  EXPECT_FALSE(fs::exists(path("L.INF")));
  EXPECT_EQ(mklist("--out L.EXE missing.txt"), 1);
}

TEST_F(MklistTest, GeneratesTheRequestedLinesWithAreaHeadings) {
  ASSERT_EQ(mklist("--generate 2500 --areas-every 1000 --out GEN.EXE"), 0);
  const std::string exe = readFile("GEN.EXE");
  const Header h = readHeader(exe);
  const std::string text = exe.substr(h.textStart);
  std::size_t lines = 0;
  std::size_t longest = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    longest = std::max(longest, end - at);
    ++lines;
    at = end + 2;
  }
  // The area headings count towards the 2500 lines asked for.
  EXPECT_EQ(lines, 2500u);
  EXPECT_GT(longest, 82u);  // some lines are wider than a screen row
  EXPECT_EQ(text.find("XYZZY"), std::string::npos);

  const auto areas = readInf(readFile("GEN.INF"));
  // One heading for every 1000 lines begun: 2500 lines give 3.
  ASSERT_EQ(areas.size(), 3u);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    EXPECT_EQ(areas[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(exe.substr(areas[i].offset, 5 + std::to_string(i + 1).size()),
              "Area " + std::to_string(i + 1));
  }
  // The same seed gives the same list; the empty list is valid.
  ASSERT_EQ(mklist("--generate 2500 --areas-every 1000 --out GEN2.EXE"), 0);
  // The whole file is compared, so a time stamp or a fresh random seed in the output would break
  // this.
  EXPECT_EQ(readFile("GEN2.EXE"), exe);
  ASSERT_EQ(mklist("--generate 0 --out EMPTY.EXE"), 0);
  EXPECT_EQ(readHeader(readFile("EMPTY.EXE")).textStart, readFile("EMPTY.EXE").size());
  EXPECT_TRUE(readFile("EMPTY.INF").empty());
}

}  // namespace

// Lines as the viewer sees them: what a row of 80 holds and what --wrap makes of more.
TEST_F(MklistTest, LongLinesAreNamedOrWrapped) {
  const std::string desc34 = "NAME.ZIP           123  01-02-96  ";  // the description at column 35
  // The described row ends after 34 + 44 = 78 characters, as "uploaded" would pass column 80. The
  // blank a row is broken at is dropped. 170 characters without a blank give 80, 78 and 12, since
  // later rows lose 2 to the indent. Three leading blanks are repeated as the indent, so 90
  // letters split into 77 and 13; an indent of 10 leaves room for 70 of the 90.
  struct Case {
    const char* what;
    std::string line;
    std::string options;
    std::vector<std::string> rows;  // the lines written, without CR LF
  } cases[] = {
      {"80 characters stay one line", std::string(80, 'a'), "--wrap", {std::string(80, 'a')}},
      {"broken at the last blank, continued under the description",
       desc34 + "Event scheduler for unattended maintenance - uploaded by Pel Sander, thanks",
       "--wrap",
       {desc34 + "Event scheduler for unattended maintenance -",
        std::string(34, ' ') + "uploaded by Pel Sander, thanks"}},
      {"a blank in column 81 breaks there",
       std::string(80, 'b') + " c",
       "--wrap",
       {std::string(80, 'b'), "  c"}},
      {"no blank: cut at 80, continued after 2 blanks",
       std::string(170, 'x'),
       "--wrap",
       {std::string(80, 'x'), "  " + std::string(78, 'x'), "  " + std::string(12, 'x')}},
      {"leading blanks are no place to break",
       "   " + std::string(90, 'y'),
       "--wrap",
       {"   " + std::string(77, 'y'), "   " + std::string(13, 'y')}},
      {"a fixed indent",
       "word " + std::string(90, 'z'),
       "--wrap-indent 10",
       {"word", std::string(10, ' ') + std::string(70, 'z'),
        std::string(10, ' ') + "zzzzzzzzzzzzzzzzzzzz"}},
  };
  for (const Case& c : cases) {
    // The short neighbours show that wrapping leaves the lines around it as they were.
    writeFile("list.txt", "first\r\n" + c.line + "\r\nlast\r\n");
    ASSERT_EQ(mklist(c.options + " --out W.EXE list.txt"), 0) << c.what;
    const std::string exe = readFile("W.EXE");
    std::string expected = "first\r\n";
    for (const std::string& row : c.rows) expected += row + "\r\n";
    expected += "last\r\n";
    EXPECT_EQ(exe.substr(readHeader(exe).textStart), expected) << c.what;
    // Wrapped lines bring no warning, and --wrap-indent wraps without --wrap beside it.
    EXPECT_EQ(readFile("stderr.txt"), "") << c.what;
  }
}

TEST_F(MklistTest, EveryLongLineIsWarnedAbout) {
  // An 81-character line, one of 80, and a last line of 100 without CR LF.
  writeFile("list.txt",
            std::string(81, 'a') + "\n" + std::string(80, 'b') + "\n" + std::string(100, 'c'));
  ASSERT_EQ(mklist("--out L.EXE list.txt"), 0);
  EXPECT_EQ(readFile("stderr.txt"),
            "mklist: warning: list.txt:1: a line of 81 characters; the viewer shows 80 per row\n"
            "mklist: warning: list.txt:3: a line of 100 characters; the viewer shows 80 per row\n"
            "mklist: warning: 2 lines longer than 80 characters (--wrap wraps them into "
            "continuation lines)\n");
  // The list is still written as given.
  const std::string exe = readFile("L.EXE");
  EXPECT_EQ(exe.substr(readHeader(exe).textStart),
            std::string(81, 'a') + "\r\n" + std::string(80, 'b') + "\r\n" + std::string(100, 'c'));
  // --wrap on the same list: no warning, and the last line keeps its missing CR LF.
  ASSERT_EQ(mklist("--wrap --out L.EXE list.txt"), 0);
  EXPECT_EQ(readFile("stderr.txt"), "");
  const std::string wrapped = readFile("L.EXE");
  // Without a blank to break at, 81 characters give 80 and 1, and 100 give 80 and 20, each
  // remainder after 2 blanks.
  EXPECT_EQ(wrapped.substr(readHeader(wrapped).textStart),
            std::string(80, 'a') + "\r\n  a\r\n" + std::string(80, 'b') + "\r\n" +
                std::string(80, 'c') + "\r\n  " + std::string(20, 'c'));
}

TEST_F(MklistTest, WrappingKeepsTheAreasOnTheirLines) {
  // Line 2 becomes three lines; the areas file still counts the lines as given.
  writeFile("list.txt", "Area 1 Tools\n" + std::string(200, 'x') + "\nArea 2 Games\nG.ZIP\n");
  writeFile("areas.txt", "1|Tools|1\n2|Games|3\n");
  for (const std::string source : {"--areas areas.txt", "--area-marker 'Area '"}) {
    ASSERT_EQ(mklist("--wrap " + source + " --out A.EXE list.txt"), 0) << source;
    const std::string exe = readFile("A.EXE");
    const auto areas = readInf(readFile("A.INF"));
    ASSERT_EQ(areas.size(), 2u) << source;
    EXPECT_EQ(exe.substr(areas[0].offset, 12), "Area 1 Tools") << source;
    EXPECT_EQ(exe.substr(areas[1].offset), "Area 2 Games\r\nG.ZIP\r\n") << source;
  }
  // Wrapping goes with a listing that is read in; together with --generate it is refused.
  EXPECT_EQ(mklist("--wrap --generate 10 --out G.EXE"), 2);
  EXPECT_EQ(mklist("--wrap-indent 61 --out G.EXE list.txt"), 2);
}
