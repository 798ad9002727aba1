// `quobrix --find TEXT PATH...` on a shelf in a temporary directory: two list
// executables of two BBSes with their .INF files (one in a subdirectory), a
// ZIP with a text list, a text list in code page 866 and a damaged archive.
// The lines exactly as printed, their order (the paths as given, a
// directory's lists in the byte order of their paths, each list's lines in
// order), the text on standard error and the exit status; and plain-text
// lists whose lines end with a lone LF, on disk and zipped, numbered as the
// viewer numbers them.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/e2e/list_image.h"
#include "tests/e2e/scratch_dir.h"
#include "tests/support/reference_line_reader.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shell_run.h"

namespace e2e {
namespace {

class FindStory : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "shelf/alpha");
    ListImage alpha;
    alpha.bbsName = "Alpha BBS";
    alpha.text =
        "AREA 1 Utilities\r\n"
        "PKZIP.EXE  the zip packer\r\n"
        "ARJ.EXE    another packer\r\n"
        // "zip" across the 80th column is not found, as S does not find it; the
        // line's last two bytes come as a row of their own, line 5 ("p").
        "LONG.TXT" +
        std::string(72, ' ') + "zip\r\n" + "UNZIP.ZIP  \x1b[31mred\x1b[0m and a zip\r\n";
    write("shelf/alpha/ALLFILES.EXE", alpha.bytes());
    write("shelf/alpha/ALLFILES.INF", "");
    ListImage beta;
    beta.bbsName = "Beta BBS";
    beta.text = "ZIPPER.ZIP the Beta zipper\r\nother line\r\n";
    write("shelf/BETA.EXE", beta.bytes());
    write("shelf/BETA.INF", "");
    write("FILES.TXT", "DOOM.ZIP   from the zip\r\nDOOM2.ZIP  again\r\n");
    const auto zipped = test_support::runShell("cd '" + dir.path().string() +
                                               "' && zip -q shelf/LISTS.ZIP FILES.TXT");
    ASSERT_EQ(zipped.status, 0) << zipped.output;
    // Code page 866: "ФАЙЛОВЫЙ МЕНЕДЖЕР", then a line in lower case "менеджер".
    write("shelf/cyr/RU.TXT",
          "FAR.ZIP    \x94\x80\x89\x8b\x8e\x82\x9b\x89 \x8c\x85\x8d\x85\x84\x86\x85\x90\r\n"
          "NC.ZIP     \xac\xa5\xad\xa5\xa4\xa6\xa5\xe0\r\n");
    write("shelf/DAMAGED.ZIP", std::string("PK\x03\x04", 4) + "cut short");
  }

  void write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories((dir.path() / name).parent_path());
    ASSERT_TRUE(test_support::writeBytes((dir.path() / name).string(), bytes));
  }

  struct Run {
    int status;
    std::string out;
    std::string err;
  };
  // quobrix with `args` (and the environment `env`, "NAME=value ...") in the directory.
  Run find(const std::string& args, const std::string& env = "") {
    const std::string d = dir.path().string();
    const auto r = test_support::runShell("cd '" + d + "' && " + env + " '" QUOBRIX_BINARY "' " +
                                          args + " >out.txt 2>err.txt");
    return {r.status, test_support::readBytes(d + "/out.txt"),
            test_support::readBytes(d + "/err.txt")};
  }

  ScratchDir dir;
};

const char* const kDamaged =
    "quobrix: shelf/DAMAGED.ZIP: the archive cannot be read: Truncated ZIP file header\n";

TEST_F(FindStory, EveryHitAsPathLineAndTextInTheShelfsOrder) {
  const Run r = find("--codepage 866 --find zip shelf");
  EXPECT_EQ(r.out,
            "shelf/BETA.EXE:1:ZIPPER.ZIP the Beta zipper\n"
            "shelf/LISTS.ZIP{FILES.TXT}:1:DOOM.ZIP   from the zip\n"
            "shelf/LISTS.ZIP{FILES.TXT}:2:DOOM2.ZIP  again\n"
            "shelf/alpha/ALLFILES.EXE:2:PKZIP.EXE  the zip packer\n"
            "shelf/alpha/ALLFILES.EXE:6:UNZIP.ZIP  \\e[31mred\\e[0m and a zip\n"
            "shelf/cyr/RU.TXT:1:FAR.ZIP    ФАЙЛОВЫЙ МЕНЕДЖЕР\n"
            "shelf/cyr/RU.TXT:2:NC.ZIP     менеджер\n");
  EXPECT_EQ(r.err, kDamaged);
  EXPECT_EQ(r.status, 2) << "a list could not be read";
}

TEST_F(FindStory, ThePathsInTheOrderGivenAndTheExitStatus) {
  struct Case {
    const char* what;
    std::string args;
    std::string env = "";
    std::string out = "";
    std::string err = "";
    int status;
  };
  const Case cases[] = {
      {.what = "the paths as given, a directory's lists below it",
       .args = "--find ZIPPER shelf/BETA.EXE shelf/alpha ./shelf/LISTS.ZIP",
       .out = "shelf/BETA.EXE:1:ZIPPER.ZIP the Beta zipper\n",
       .status = 0},
      {.what = "found in a list named twice",
       .args = "--find doom2 shelf/LISTS.ZIP shelf/LISTS.ZIP",
       .out = "shelf/LISTS.ZIP{FILES.TXT}:2:DOOM2.ZIP  again\n"
              "shelf/LISTS.ZIP{FILES.TXT}:2:DOOM2.ZIP  again\n",
       .status = 0},
      {.what = "nothing found",
       .args = "--find 'no such text' shelf/alpha shelf/BETA.EXE",
       .status = 1},
      {.what = "a list missing, found in the others all the same",
       .args = "--find packer shelf/MISSING.TXT shelf/alpha",
       .out = "shelf/alpha/ALLFILES.EXE:2:PKZIP.EXE  the zip packer\n"
              "shelf/alpha/ALLFILES.EXE:3:ARJ.EXE    another packer\n",
       .err = "quobrix: shelf/MISSING.TXT: no such file\n",
       .status = 2},
      {.what = "a damaged archive, nothing found",
       .args = "--find 'no such text' shelf",
       .err = kDamaged,
       .status = 2},
      {.what = "code page 866: lower case finds upper case, printed in UTF-8",
       .args = "--codepage 866 --find менеджер shelf/cyr",
       .out = "shelf/cyr/RU.TXT:1:FAR.ZIP    ФАЙЛОВЫЙ МЕНЕДЖЕР\n"
              "shelf/cyr/RU.TXT:2:NC.ZIP     менеджер\n",
       .status = 0},
      {.what = "code page 866 by the variable",
       .args = "--find МЕНЕДЖЕР shelf/cyr/RU.TXT",
       .env = "QUOBRIX_CODEPAGE=866",
       .out = "shelf/cyr/RU.TXT:1:FAR.ZIP    ФАЙЛОВЫЙ МЕНЕДЖЕР\n"
              "shelf/cyr/RU.TXT:2:NC.ZIP     менеджер\n",
       .status = 0},
      {.what = "in code page 437 the Cyrillic letters are not in the text's code page",
       .args = "--find менеджер shelf/cyr",
       .err = "quobrix: --find: менеджер is not text of code page 437\n",
       .status = 2},
      {.what = "no path", .args = "--find zip", .status = 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Run r = find(c.args, c.env);
    EXPECT_EQ(r.out, c.out);
    if (c.what != std::string("no path")) {
      EXPECT_EQ(r.err, c.err);
    } else {
      EXPECT_TRUE(r.err.starts_with("quobrix: --find needs a path to search\nUsage:")) << r.err;
    }
    EXPECT_EQ(r.status, c.status);
  }
}

// A line's text as --find prints it from code page 437: the bytes these
// lists hold besides ASCII are é and a CR, which is escaped.
std::string shownText(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    if (c == '\x82') {
      out += "é";
    } else if (c == '\r') {
      out += "\\x0d";
    } else {
      out += c;
    }
  }
  return out;
}

// Every line of `file` whose row holds "zip" in any case, as --find prints
// it: numbered and cut by the plain-text list's rule (a lone LF ends a line,
// as CR LF does; up to 82 bytes), without its line end.
std::string expectedHits(const std::string& path, const std::string& file) {
  std::string out;
  std::int64_t number = 0;
  for (const test_support::ReferenceLine& l :
       test_support::referenceLines(file, 0, test_support::LineEnds::crLfOrLf)) {
    ++number;
    std::string row = l.row;
    for (char& c : row) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (row.find("ZIP") == std::string::npos) continue;
    std::string text = file.substr(static_cast<std::size_t>(l.start), l.taken);
    if (text.ends_with("\r\n")) {
      text.resize(text.size() - 2);
    } else if (text.ends_with('\n')) {
      text.pop_back();
    }
    out += path + ":" + std::to_string(number) + ":" + shownText(text) + "\n";
  }
  return out;
}

TEST_F(FindStory, PlainTextListsWithLinesEndedByALoneLfOnDiskAndZipped) {
  const std::string lfOnly =
      "AREA 1 Linux uploads\n"
      "ZIPTOOL.ZIP  made with zip\n"
      "\n"
      "CAF\x82.ZIP     caf\x82 menu\n"
      // 81 bytes and the LF: one line, its LF the 82nd byte.
      "WIDE.ZIP" +
      std::string(73, '.') + "\n" +
      // "zip" across the 80th column: the 82 bytes a line takes, then "p".
      "LONG.TXT" + std::string(72, ' ') + "zip\n" + "last zip line, no line end";
  const std::string mixed =
      "FIRST.ZIP  ended by CR LF\r\n"
      "SECOND.ZIP ended by LF\n"
      "\r\n"
      "THIRD.ZIP  a lone CR\rinside\n"
      "FOURTH.ZIP CR CR LF\r\r\n"
      "\n"
      "FIFTH.ZIP  ended by CR LF again\r\n";
  write("lf/FILES.BBS", lfOnly);
  write("lf/MIXED.TXT", mixed);
  const auto zipped = test_support::runShell(
      "cd '" + dir.path().string() + "/lf' && zip -q FB.ZIP FILES.BBS && zip -q MX.ZIP MIXED.TXT");
  ASSERT_EQ(zipped.status, 0) << zipped.output;

  const std::string expected =
      expectedHits("lf/FB.ZIP{FILES.BBS}", lfOnly) + expectedHits("lf/FILES.BBS", lfOnly) +
      expectedHits("lf/MIXED.TXT", mixed) + expectedHits("lf/MX.ZIP{MIXED.TXT}", mixed);
  // The rule held to, seen in lines of its own.
  ASSERT_NE(expected.find("lf/FILES.BBS:4:CAFé.ZIP     café menu\n"), std::string::npos);
  ASSERT_NE(expected.find("lf/FILES.BBS:8:last zip line, no line end\n"), std::string::npos);
  ASSERT_NE(expected.find("lf/MIXED.TXT:5:FOURTH.ZIP CR CR LF\\x0d\n"), std::string::npos);
  ASSERT_NE(expected.find("lf/MIXED.TXT:7:FIFTH.ZIP"), std::string::npos);
  const Run r = find("--find zip lf");
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
}  // namespace e2e
