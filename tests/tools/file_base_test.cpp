// The generator on a file base: an areas file and each area's FILES.BBS, the
// sizes and dates from the disk, code pages, new-files lists. The real mklist
// runs in a scratch directory (TZ=UTC, so the dates shown are the ones set),
// and its list executable and area file are read back byte by byte.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/mklist_fixture.h"

namespace {

namespace fs = std::filesystem;

using namespace mklist_test;

// Lays out areas files, FILES.BBS files and dated disk files in a scratch directory, runs mklist
// on them and compares the exit status, the messages and the exact bytes of the list and its area
// file. Expected text is written in the output code page while most input is UTF-8, so the
// conversion is checked along with the layout. A run replaces the stderr.txt of the one before, so
// each test reads it before running again. The rule is 17 long because "Area 1: Utilities" has 17
// characters.
const std::string kRule437(17, '\xC4');  // under "Area 1: Utilities"

// Three areas, one FILES.BBS per common form, a missing and an undescribed
// file, text in UTF-8 written in code page 866.
TEST_F(FileBase, ThreeAreasBecomeHeadingsLinesAndAreaRecords) {
  fs::create_directories(dir_ / "base" / "util");
  fs::create_directories(dir_ / "base" / "games");
  fs::create_directories(dir_ / "base" / "ru");
  // A tab parts the name from the directory. The comment and the empty line take no number, so
  // Games is area 2, and its CRLF ending must not become part of the directory name.
  writeFile("base/areas.txt",
            "# the areas\nUtilities\tutil\n\nGames\tgames\r\n\xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb"
            "\xd1\x8b\tru\n");
  // GONE.ZIP is described but never put on the disk, and extra.txt below is on the disk but not
  // described, so the list must show both kinds.
  writeFile("base/util/FILES.BBS",
            "FOO.ZIP [12] Foo tool\n  its second line\nGONE.ZIP Not here any more\n");
  diskFile("base/util/FOO.ZIP", 12345);
  diskFile("base/util/extra.txt", 7);
  // The description says door.zip and the disk DOOR.ZIP. They must match, and the list keeps the
  // spelling of the description. The three areas also spell FILES.BBS in three ways, and each must
  // be found.
  writeFile("base/games/files.bbs", "; games\r\ndoor.zip\tA door game\r\n| for two\r\n");
  diskFile("base/games/DOOR.ZIP", 5000);
  writeFile("base/ru/Files.Bbs", "READ.ME \xd0\x9f\xd1\x80\xd0\xbe\xd1\x87\xd1\x82\xd0\xb8\n");
  diskFile("base/ru/READ.ME", 10);

  ASSERT_EQ(run("--codepage 866 --bbs '\xd0\x91\xd0\x91\xd0\xa1 BBS' --file-base base/areas.txt"),
            0)
      << readFile("stderr.txt");
  // Neither a missing file nor an undescribed one is worth a warning here, so the output must be
  // empty.
  EXPECT_EQ(readFile("stderr.txt"), "");
  const std::string exe = readFile("ALL.EXE");
  const Header h = readHeader(exe);
  EXPECT_EQ(h.fields[0], "\x81\x81\x91 BBS");
  EXPECT_EQ(h.kind, 1u);
  const std::string rule(17, '\xC4');  // the single line of code page 866 too
  // The two blanks belong to the description, not to the date: extra.txt has none and its line
  // ends right after the date.
  const std::string d = "12-20-26  ";
  // Descriptions start after 33 characters: 22 for name and size, a blank, 8 for the date and two
  // blanks. Continuation lines are indented to the same place.
  const std::string pad(33, ' ');
  // The rules are measured in characters, not UTF-8 bytes: the third area's name has 5 letters in
  // 10 bytes, and with "Area 3: " before it the rule is 13 long. FILES.BBS itself is not listed
  // among the files.
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "Area 1: Utilities",
                         rule,
                         "FOO.ZIP          12345 " + d + "Foo tool",
                         pad + "its second line",
                         "GONE.ZIP       missing           Not here any more",
                         "extra.txt            7 12-20-26",
                         "",
                         "Area 2: Games",
                         std::string(13, '\xC4'),
                         "door.zip          5000 " + d + "A door game",
                         pad + "for two",
                         "",
                         "Area 3: \x94\xa0\xa9\xab\xeb",
                         std::string(13, '\xC4'),
                         "READ.ME             10 " + d + "\x8f\xe0\xae\xe7\xe2\xa8",
                     }));

  const auto areas = readInf(readFile("ALL.INF"));
  ASSERT_EQ(areas.size(), 3u);
  const char* const names[] = {"Utilities", "Games", "\x94\xa0\xa9\xab\xeb"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(areas[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(areas[i].name, names[i]);
    // An area's offset counts from the start of the executable and must land on the first byte of
    // its heading.
    EXPECT_EQ(exe.substr(areas[i].offset, 8), "Area " + std::to_string(i + 1) + ": ") << i;
  }

  // The same file base gives the same bytes.
  ASSERT_EQ(mklist("--out AGAIN.EXE --codepage 866 --bbs '\xd0\x91\xd0\x91\xd0\xa1 BBS' "
                   "--file-base base/areas.txt"),
            0);
  EXPECT_EQ(readFile("AGAIN.EXE"), exe);
  // The area file takes its name from --out, so AGAIN.EXE comes with AGAIN.INF.
  EXPECT_EQ(readFile("AGAIN.INF"), readFile("ALL.INF"));
}

// One area's FILES.BBS in its forms, and what its lines become.
TEST_F(FileBase, FilesBbsFormsAsListLines) {
  struct Disk {
    const char* name;
    std::size_t size;
  };
  const std::string pad(33, ' ');
  // The expected body leaves out the heading and its rule, which the loop checks apart. A comment
  // ends a description, so the indented line after it is dropped, and the dot file is not listed.
  // The 12 characters of twelve.chars still fit the name column, while the 13 of thirteen.char
  // need a line of their own. The case with A.ZIP and a.zip needs a disk that tells them apart:
  // both descriptions take A.ZIP, size 1, and a.zip is left over as undescribed.
  struct Case {
    const char* what;
    std::string filesBbs;
    std::vector<Disk> disk;
    std::string options;
    std::vector<std::string> body;
  } cases[] = {
      {.what = "download counters go, other brackets stay",
       .filesBbs = "A.ZIP [12] one\nB.ZIP [ 3]two\nC.ZIP [x] three\n",
       .disk = {{"A.ZIP", 1}, {"B.ZIP", 22}, {"C.ZIP", 333}},
       .options = "",
       .body = {"A.ZIP                1 12-20-26  one", "B.ZIP               22 12-20-26  two",
                "C.ZIP              333 12-20-26  [x] three"}},
      {.what = "continuations by blanks, | and +; comments end them",
       .filesBbs = "A.ZIP one\n    blank\n|bar\n +plus\n- comment\n  after a comment\n; too\n",
       .disk = {{"A.ZIP", 1}},
       .options = "",
       .body = {"A.ZIP                1 12-20-26  one", pad + "blank", pad + "bar", pad + "plus"}},
      {.what = "names match the disk in any case; tabs are blanks; Ctrl-Z ends the file",
       .filesBbs = "a.zip\tlower\r\nB.Zip  mixed\r\n\x1a"
                   "C.ZIP after the end\r\n",
       .disk = {{"A.ZIP", 1}, {"b.zip", 2}},
       .options = "",
       .body = {"a.zip                1 12-20-26  lower",
                "B.Zip                2 12-20-26  mixed"}},
      {.what = "undescribed files after the described ones, by name in any case",
       .filesBbs = "Z.ZIP last letter first\n",
       .disk = {{"Z.ZIP", 1}, {"b.txt", 2}, {"A.TXT", 3}, {".hidden", 4}},
       .options = "",
       .body = {"Z.ZIP                1 12-20-26  last letter first",
                "A.TXT                3 12-20-26", "b.txt                2 12-20-26"}},
      {.what = "--described-only leaves the others out",
       .filesBbs = "Z.ZIP described\n",
       .disk = {{"Z.ZIP", 1}, {"A.TXT", 3}},
       .options = "--described-only",
       .body = {"Z.ZIP                1 12-20-26  described"}},
      {.what = "a long description wraps under itself",
       .filesBbs = "LONG.ZIP Event scheduler for unattended maintenance - uploaded by Pel "
                   "Sander, thanks a lot\n",
       .disk = {{"LONG.ZIP", 123456789}},
       .options = "",
       .body = {"LONG.ZIP     123456789 12-20-26  Event scheduler for unattended maintenance -",
                pad + "uploaded by Pel Sander, thanks a lot"}},
      {.what = "a name longer than 12 stands alone, its size, date and description beneath",
       .filesBbs = "linux-6.1.tar.gz the kernel\n  its second line\nNONE.ZIP\n"
                   "sources-2026.tar.xz gone\n",
       .disk = {{"linux-6.1.tar.gz", 4}, {"twelve.chars", 5}, {"thirteen.char", 6}},
       .options = "",
       .body = {"linux-6.1.tar.gz", "                     4 12-20-26  the kernel",
                pad + "its second line", "NONE.ZIP       missing", "sources-2026.tar.xz",
                "               missing           gone", "thirteen.char",
                "                     6 12-20-26", "twelve.chars         5 12-20-26"}},
      {.what = "names that differ only in case: a description takes the first by name",
       .filesBbs = "a.ZIP first\nA.zip again\n",
       .disk = {{"a.zip", 2}, {"A.ZIP", 1}},
       .options = "",
       .body = {"a.ZIP                1 12-20-26  first", "A.zip                1 12-20-26  again",
                "a.zip                2 12-20-26"}},
      {.what = "a Cyrillic name in code page 866, its columns in place",
       .filesBbs = "\xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb.zip \xd0\x9e\xd0\xb1\n",
       .disk = {{"\xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb.zip", 5}, {"\xd0\x95\xd1\x89\xd1\x91.txt", 6}},
       .options = "--codepage 866",
       .body = {"\x94\xa0\xa9\xab.zip             5 12-20-26  \x8e\xa1",
                "\x85\xe9\xf1.txt              6 12-20-26"}},
      {.what = "UTF-8 into code page 437",
       .filesBbs = "A.ZIP Mu\xc3\xb1oz \xe2\x94\x80 \xc3\xa9t\xc3\xa9\n",
       .disk = {{"A.ZIP", 1}},
       .options = "",
       .body = {"A.ZIP                1 12-20-26  Mu\xa4oz \xc4 \x82t\x82"}},
  };
  for (const Case& c : cases) {
    // Files left from the case before would turn up in this one as undescribed files.
    fs::remove_all(dir_ / "a");
    fs::create_directory(dir_ / "a");
    writeFile("areas.txt", "Utilities\ta\n");
    writeFile("a/FILES.BBS", c.filesBbs);
    for (const Disk& f : c.disk) diskFile(std::string("a/") + f.name, f.size);
    ASSERT_EQ(run(c.options + " --file-base areas.txt"), 0) << c.what << readFile("stderr.txt");
    // With at(), a list that came out too short raises an exception instead of reading past its
    // end.
    EXPECT_EQ(lines().at(0), "Area 1: Utilities") << c.what;
    EXPECT_EQ(lines().at(1), kRule437) << c.what;
    EXPECT_EQ(body(), c.body) << c.what;
  }
}

TEST_F(FileBase, AnAreaWithoutFilesBbsListsItsFilesWithAWarning) {
  fs::create_directory(dir_ / "a");
  writeFile("areas.txt", "Utilities\ta\n");
  diskFile("a/B.ZIP", 2);
  // The missing description file is no failure: the status stays 0 and the files are listed by
  // name, size and date alone.
  ASSERT_EQ(run("--file-base areas.txt"), 0);
  EXPECT_EQ(body(), (std::vector<std::string>{"B.ZIP                2 12-20-26"}));
  // The warning names the line of the areas file that led to the directory, so the place to
  // correct can be found.
  EXPECT_NE(readFile("stderr.txt").find("warning: areas.txt:1: no FILES.BBS in a"),
            std::string::npos)
      << readFile("stderr.txt");
}

// New-files lists: kind 2, only files dated since the day given, areas without
// any left out (the others keep their numbers), missing files left out.
TEST_F(FileBase, NewFilesListsKeepOnlyTheNewFilesAndTheirAreas) {
  const std::time_t now = std::time(nullptr);
  // The remainder is the time gone by since midnight. With 86400 seconds to a day, 200000 leaves
  // 27200, and the day began at 172800.
  const std::time_t midnight = now - now % kDay;  // today's, in UTC as the tests run
  for (const char* area : {"old", "new", "mixed"}) fs::create_directory(dir_ / area);
  writeFile("areas.txt", "Old\told\nNew\tnew\nMixed\tmixed\n");
  writeFile("old/FILES.BBS", "OLD.ZIP old\n");
  writeFile("new/FILES.BBS", "NEW.ZIP new\nGONE.ZIP missing\n");
  writeFile("mixed/FILES.BBS", "OLDER.ZIP older\nNEWER.ZIP newer\n");
  // In each case oldDate must lie before the cut and newDate on or after it, so one set of
  // expectations serves them all. For --since, ten days before December 20 is the day named, which
  // counts as new. An explicit --kind 1 wins over the 2 that a new-files list gets by itself.
  struct Case {
    std::string options;
    std::time_t oldDate, newDate;
    unsigned kind;
  } cases[] = {
      {"--since 2026-12-10", kDec20 - 15 * kDay, kDec20 - 10 * kDay + 1, 2},
      {"--days 7", now - 30 * kDay, now - 2 * kDay, 2},
      {"--days 7 --kind 1", now - 30 * kDay, now - 2 * kDay, 1},
      // The day at the cut: its first second is in, the second before it out.
      {"--days 0", midnight - 1, midnight, 2},
      {"--days 1", midnight - kDay - 1, midnight - kDay, 2},
  };
  for (const Case& c : cases) {
    // The same four files are written again with this case's dates, as the dates alone decide what
    // is listed.
    diskFile("old/OLD.ZIP", 1, c.oldDate);
    diskFile("new/NEW.ZIP", 2, c.newDate);
    diskFile("mixed/OLDER.ZIP", 3, c.oldDate);
    diskFile("mixed/NEWER.ZIP", 4, c.newDate);
    ASSERT_EQ(run(c.options + " --file-base areas.txt"), 0) << c.options << readFile("stderr.txt");
    const std::string exe = readFile("ALL.EXE");
    EXPECT_EQ(readHeader(exe).kind, c.kind) << c.options;
    const std::vector<std::string> all = lines();
    // Two areas of heading, rule and one file, with an empty line between them, make 7. Anything
    // more would be an old file, the missing GONE.ZIP or the heading of the area Old.
    ASSERT_EQ(all.size(), 7u) << c.options;
    EXPECT_EQ(all[0], "Area 2: New");
    // Only the 22 characters of name and size are compared, because the date after them changes
    // with the day the test runs.
    EXPECT_EQ(all[2].substr(0, 22), "NEW.ZIP" + std::string(14, ' ') + "2");
    EXPECT_EQ(all[4], "Area 3: Mixed");
    EXPECT_EQ(all[6].substr(0, 22), "NEWER.ZIP" + std::string(12, ' ') + "4");
    const auto areas = readInf(readFile("ALL.INF"));
    // The area file must skip the same area as the list and still give the numbers 2 and 3, or the
    // two would disagree.
    ASSERT_EQ(areas.size(), 2u) << c.options;
    EXPECT_EQ(areas[0].number, 2);
    EXPECT_EQ(areas[1].number, 3);
    EXPECT_EQ(exe.substr(areas[1].offset, 13), "Area 3: Mixed");
  }
}

// A character the code page lacks, or bytes that are no UTF-8, name the file
// (or option) and line they stand in; nothing is written.
TEST_F(FileBase, ACharacterTheCodePageLacksIsNamedWithItsPlace) {
  fs::create_directory(dir_ / "a");
  diskFile("a/A.ZIP", 1);
  writeFile("list.txt", "one\ntwo\nMu\xc3\xb1oz\n");
  writeFile("header.cfg", "# header\nsysop=\xd0\x96\n");
  // The file ends on the lead byte of a two-byte character, so the text is cut short in its second
  // line.
  writeFile("cut.txt", "one\n\xd0");
  writeFile("plain.txt", "one\ntwo\n");
  writeFile("euro.txt", "1|Top|1\n2|Euro \xe2\x82\xac|2\n");
  struct Case {
    std::string areas, filesBbs, args, message;
  } cases[] = {
      {"Utilities\ta\n", "A.ZIP ok\n\n  Mu\xc3\xb1oz\n", "--codepage 866 --file-base areas.txt",
       "a/FILES.BBS:3: the character U+00F1 (\xc3\xb1) is not in code page 866"},
      {"# x\n\xff\xfe\ta\n", "", "--file-base areas.txt",
       "areas.txt:2: not UTF-8 text (--input-codepage N reads a file base written in code page "
       "N)"},
      {"Utilities\ta\n", "A.ZIP \xff\n", "--file-base areas.txt",
       "a/FILES.BBS:1: not UTF-8 text (--input-codepage N reads a file base written in code "
       "page N)"},
      {"Utilities\ta\n", "", "--bbs '\xd0\x96' --file-base areas.txt",
       "--bbs: the character U+0416 (\xd0\x96) is not in code page 437"},
      {"Utilities\ta\n", "", "--settings header.cfg --file-base areas.txt",
       "header.cfg:2: the character U+0416 (\xd0\x96) is not in code page 437"},
      {"", "", "--codepage 866 list.txt",
       "list.txt:3: the character U+00F1 (\xc3\xb1) is not in code page 866"},
      {"", "", "--codepage 866 cut.txt", "cut.txt:2: not UTF-8 text"},
      {"", "", "--codepage 866 --areas euro.txt plain.txt",
       "euro.txt:2: the character U+20AC (\xe2\x82\xac) is not in code page 866"},
  };
  for (const Case& c : cases) {
    writeFile("areas.txt", c.areas);
    writeFile("a/FILES.BBS", c.filesBbs);
    // An executable left by an earlier run would make the check below fail for the wrong reason.
    fs::remove(dir_ / "ALL.EXE");
    EXPECT_EQ(run(c.args), 2) << c.args;
    // Bad input, not bad usage: the usage text is not offered.
    EXPECT_EQ(readFile("stderr.txt"), "mklist: " + c.message + "\n") << c.args;
    EXPECT_FALSE(fs::exists(dir_ / "ALL.EXE")) << c.args;
  }
  // The prepared listing in UTF-8, with its area names, into code page 850.
  writeFile("areas.txt", "1|D\xc3\xa9mo|2\n");
  // The same list.txt that code page 866 refused goes through here, since code page 850 has the
  // character, as byte A4.
  ASSERT_EQ(run("--codepage 850 --areas areas.txt list.txt"), 0) << readFile("stderr.txt");
  const std::string exe = readFile("ALL.EXE");
  // The listing runs from textStart to the very end of the executable, with each LF of the input
  // written as CRLF.
  EXPECT_EQ(exe.substr(readHeader(exe).textStart), "one\r\ntwo\r\nMu\xa4oz\r\n");
  EXPECT_EQ(readInf(readFile("ALL.INF")).at(0).name, "D\x82mo");
}

// A file base written in code page 866, as DOS BBSes wrote it: refused as no
// UTF-8 with the option named; read with --input-codepage 866 it gives the
// list the same file base gives in UTF-8, its names matching the disk's.
TEST_F(FileBase, ACodePage866FileBaseIsReadWithInputCodepage) {
  fs::create_directory(dir_ / "ru");
  diskFile("ru/READ.ME", 10);
  diskFile("ru/\xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb.txt", 3);  // on the disk in UTF-8
  const std::string utf8Areas = "\xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb\xd1\x8b\tru\n";
  const std::string utf8Files =
      "READ.ME \xd0\x9f\xd1\x80\xd0\xbe\xd1\x87\xd1\x82\xd0\xb8\n"
      "\xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb.txt \xd0\x9e\xd0\xb1\n";
  const std::string areas866 = "\x94\xa0\xa9\xab\xeb\tru\n";
  const std::string files866 = "READ.ME \x8f\xe0\xae\xe7\xe2\xa8\n\x94\xa0\xa9\xab.txt \x8e\xa1\n";
  // Both ways of reading must end in these lines. The sizes 10 and 3 show that the names were
  // matched with the disk, as an unmatched one would say "missing".
  const std::vector<std::string> list866 = {
      "Area 1: \x94\xa0\xa9\xab\xeb", std::string(13, '\xC4'),
      "READ.ME             10 12-20-26  \x8f\xe0\xae\xe7\xe2\xa8",
      "\x94\xa0\xa9\xab.txt             3 12-20-26  \x8e\xa1"};
  writeFile("areas.txt", utf8Areas);
  writeFile("ru/FILES.BBS", utf8Files);
  ASSERT_EQ(run("--codepage 866 --file-base areas.txt"), 0) << readFile("stderr.txt");
  EXPECT_EQ(lines(), list866);
  // Kept as the reference, because later runs replace ALL.EXE.
  const std::string fromUtf8 = readFile("ALL.EXE");

  // Only the two text files change to code page 866. The file names on the disk stay in UTF-8, so
  // the names read must be converted before they are looked up.
  writeFile("areas.txt", areas866);
  writeFile("ru/FILES.BBS", files866);
  struct Case {
    std::string options;
    std::string error;  // empty: the list above
  } cases[] = {
      {.options = "--codepage 866",
       .error = "areas.txt:1: not UTF-8 text (--input-codepage N reads a file base written in "
                "code page N)"},
      {.options = "--input-codepage 866 --codepage 866", .error = ""},
      {.options = "--input-codepage 866",
       .error = "areas.txt:1: the character U+0424 (\xd0\xa4) is not in code page 437"},
      {.options = "--input-codepage 1252 --codepage 866",
       .error = "--input-codepage must be one of 437, 850, 852, 857, 860, 861, 863, 865, 866, "
                "1125, not 1252"},
  };
  for (const Case& c : cases) {
    // Without this, a run that wrote nothing could pass on the file of the run before.
    fs::remove(dir_ / "ALL.EXE");
    const int status = run(c.options + " --file-base areas.txt");
    if (c.error.empty()) {
      ASSERT_EQ(status, 0) << c.options << readFile("stderr.txt");
      EXPECT_EQ(readFile("stderr.txt"), "") << c.options;
      // The whole executable must match, not just the lines, so the input code page may leave no
      // trace in it.
      EXPECT_EQ(readFile("ALL.EXE"), fromUtf8) << c.options;
    } else {
      EXPECT_EQ(status, 2) << c.options;
      // Only the start is compared, so a line that follows, such as the pointer to --help that bad
      // usage brings, does not matter.
      EXPECT_TRUE(readFile("stderr.txt").starts_with("mklist: " + c.error + "\n"))
          << c.options << "\n"
          << readFile("stderr.txt");
      EXPECT_FALSE(fs::exists(dir_ / "ALL.EXE")) << c.options;
    }
  }
}

TEST_F(FileBase, RefusesWhatDoesNotFit) {
  fs::create_directory(dir_ / "a");
  writeFile("list.txt", "x\n");
  writeFile("notab.txt", "Utilities a\n");
  writeFile("noname.txt", " \ta\n");
  // The length of 17 carries the text past its NUL. The directory must be refused, not quietly cut
  // to "a", which exists.
  writeFile("nul.txt", std::string("Utilities\ta\0/etc\n", 17));
  writeFile("ok.txt", "Utilities\ta\n");
  writeFile("gone.txt", "Utilities\tmissing\n");
  // Status 2 is for options that clash or lack --file-base, for malformed values and for bad lines
  // in the areas file. Status 1 is for a file or directory that is not there: gone.txt is well
  // formed, but its directory does not exist.
  struct Case {
    std::string args;
    int status;
  } cases[] = {
      {"--file-base ok.txt list.txt", 2},
      {"--file-base ok.txt --generate 5", 2},
      {"--file-base ok.txt --areas ok.txt", 2},
      {"--file-base ok.txt --wrap", 2},
      {"--since 2026-12-01 list.txt", 2},
      {"--follow-links list.txt", 2},
      {"--input-codepage 866 list.txt", 2},
      {"--file-base ok.txt --since 2026-12-01 --days 3", 2},
      {"--file-base ok.txt --since 12/01/26", 2},
      {"--file-base ok.txt --since 2026-13-01", 2},
      {"--file-base ok.txt --codepage 1252", 2},
      {"--file-base notab.txt", 2},
      {"--file-base noname.txt", 2},
      {"--file-base nul.txt", 2},
      {"--file-base gone.txt", 1},
      {"--file-base nothere.txt", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), c.status) << c.args;
    EXPECT_FALSE(readFile("stderr.txt").empty()) << c.args;
    // Nothing is removed between cases, because no run in this test may write the executable.
    EXPECT_FALSE(fs::exists(dir_ / "ALL.EXE")) << c.args;
  }
  // The first case is run again because stderr.txt now holds the message of the last one. Bad
  // usage must end with the pointer to --help, which errors in the input do not get.
  EXPECT_EQ(run("--file-base ok.txt list.txt"), 2);
  EXPECT_TRUE(readFile("stderr.txt").ends_with("\nTry 'mklist --help'.\n"))
      << readFile("stderr.txt");
}

}  // namespace
