// The generator on a file base that strangers fill: symbolic links in an area
// are not followed unless asked for, and a file whose name the list cannot hold
// is left out with a warning while the rest is listed. The messages show a
// name's control bytes escaped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/mklist_fixture.h"

namespace {

namespace fs = std::filesystem;

using namespace mklist_test;

const std::string kRule(13, '\xC4');  // under "Area 1: Files"

// FILES.BBS, a file and an area's directory as links to what the generator's
// user may read but must not publish.
TEST_F(FileBase, LinksInTheFileBaseAreFollowedOnlyWhenAsked) {
  const std::string secret = "SHADOW.TXT root:$6$secret\n";
  writeFile("secret.txt", secret);
  setDate("secret.txt");
  for (const char* d : {"base/a", "base/real", "base/b"}) fs::create_directories(dir_ / d);
  writeFile("base/areas.txt", "Files\ta\nLinked\tlinked\nAfter\tb\n");
  diskFile("base/a/REAL.ZIP", 3);
  ASSERT_EQ(::symlink("../../secret.txt", path("base/a/FILES.BBS").c_str()), 0);
  ASSERT_EQ(::symlink("../../secret.txt", path("base/a/SHADOW.TXT").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", path("base/a/DANGLING.ZIP").c_str()), 0);
  ASSERT_EQ(::symlink("real", path("base/linked").c_str()), 0);
  writeFile("base/real/FILES.BBS", "INNER.ZIP inner\n");
  diskFile("base/real/INNER.ZIP", 4);
  writeFile("base/b/FILES.BBS", "B.ZIP b\n");
  diskFile("base/b/B.ZIP", 5);
  const std::string shadowSize = std::to_string(secret.size());

  struct Case {
    std::string options;
    std::vector<std::string> lines;
    std::vector<int> areas;
    std::vector<std::string> warnings;
  } cases[] = {
      {.options = "",
       .lines = {"Area 1: Files", kRule, "REAL.ZIP             3 12-20-26", "", "Area 3: After",
                 kRule, "B.ZIP                5 12-20-26  b"},
       .areas = {1, 3},
       .warnings = {"warning: base/a/DANGLING.ZIP: a symbolic link, not followed (--follow-links "
                    "follows it); the file is not listed",
                    "warning: base/a/FILES.BBS: a symbolic link, not followed (--follow-links "
                    "follows it); not read as the area's descriptions",
                    "warning: base/a/SHADOW.TXT: a symbolic link, not followed (--follow-links "
                    "follows it); the file is not listed",
                    "warning: base/areas.txt:1: no FILES.BBS in base/a",
                    "warning: base/areas.txt:2: the area's directory base/linked is a symbolic "
                    "link, not followed (--follow-links follows it); the area is left out"}},
      {.options = "--follow-links",
       .lines = {"Area 1: Files", kRule,
                 "SHADOW.TXT          " + shadowSize + " 12-20-26  root:$6$secret",
                 "REAL.ZIP             3 12-20-26", "", "Area 2: Linked", std::string(14, '\xC4'),
                 "INNER.ZIP            4 12-20-26  inner", "", "Area 3: After", kRule,
                 "B.ZIP                5 12-20-26  b"},
       .areas = {1, 2, 3},
       .warnings = {"warning: base/a/DANGLING.ZIP: No such file or directory; the file is not "
                    "listed"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(c.options + " --file-base base/areas.txt"), 0)
        << c.options << readFile("stderr.txt");
    EXPECT_EQ(lines(), c.lines) << c.options;
    std::vector<int> numbers;
    for (const InfRecord& r : readInf(readFile("ALL.INF"))) numbers.push_back(r.number);
    EXPECT_EQ(numbers, c.areas) << c.options;
    const std::string errors = readFile("stderr.txt");
    for (const std::string& w : c.warnings) {
      EXPECT_NE(errors.find("mklist: " + w), std::string::npos) << c.options << "\n" << errors;
    }
    std::size_t warned = 0;
    for (std::size_t at = 0; (at = errors.find("warning:", at)) != std::string::npos; ++at) {
      ++warned;
    }
    EXPECT_EQ(warned, c.warnings.size()) << c.options << "\n" << errors;
  }
}

// Uploaded names: one the code page lacks a character of, one that is no
// UTF-8, ones with control bytes (on the disk and in FILES.BBS), and an area
// directory named with control bytes.
TEST_F(FileBase, NamesTheListCannotHoldAreLeftOutWithAWarning) {
  const std::string control = "ctl\x1b]0;owned\x07";
  fs::create_directory(dir_ / "names");
  fs::create_directory(dir_ / control);
  writeFile("areas.txt", "Names\tnames\nControl\t" + control + "\n");
  writeFile("names/FILES.BBS",
            "OK.ZIP fine\n\xe6\x97\xa5\xe6\x9c\xac.zip Japanese\n  more about it\n"
            "BAD\x1b.ZIP gone\n");
  for (const std::string name :
       {"OK.ZIP", "\xe6\x97\xa5\xe6\x9c\xac.zip", "A\xff.ZIP", "ESC\x1b[2J.ZIP", "BEL\x07.ZIP"}) {
    diskFile("names/" + name, 1);
  }
  diskFile(control + "/C.ZIP", 2);

  ASSERT_EQ(run("--file-base areas.txt"), 0) << readFile("stderr.txt");
  EXPECT_EQ(lines(),
            (std::vector<std::string>{
                "Area 1: Names", kRule, "OK.ZIP               1 12-20-26  fine", "",
                "Area 2: Control", std::string(15, '\xC4'), "C.ZIP                2 12-20-26"}));
  EXPECT_EQ(readFile("stderr.txt"),
            "mklist: warning: names/FILES.BBS:2: in the name, the character U+65E5 "
            "(\xe6\x97\xa5) is not in code page 437; the entry is left out\n"
            "mklist: warning: names/FILES.BBS:4: the name holds control characters; the entry "
            "is left out\n"
            "mklist: warning: names/A\\xff.ZIP: the name is not UTF-8; the file is not listed\n"
            "mklist: warning: names/BEL\\x07.ZIP: the name holds control characters; the file "
            "is not listed\n"
            "mklist: warning: names/ESC\\e[2J.ZIP: the name holds control characters; the file "
            "is not listed\n"
            "mklist: warning: areas.txt:2: no FILES.BBS in ctl\\e]0;owned\\x07; its files have "
            "no description\n");

  // A directory that cannot be read ends the run, its name escaped too.
  writeFile("areas.txt", "Gone\tgone\x1b[2J\n");
  EXPECT_EQ(run("--file-base areas.txt"), 1);
  EXPECT_EQ(readFile("stderr.txt"),
            "mklist: areas.txt:1: cannot read the directory gone\\e[2J: No such file or "
            "directory\n");
}

}  // namespace
