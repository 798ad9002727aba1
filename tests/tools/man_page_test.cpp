// The manual pages in the tree: clean under `groff -ww` and `mandoc -T lint`,
// shown by `man -l`, holding in each section what a user looks up there, and
// naming every option the programs' own usage texts give.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tests/support/shell_run.h"

namespace {

using test_support::runShell;
using test_support::ShellRun;

// The checks run real tools through a shell and judge the status and output that come back. path()
// joins a page's file to the source tree, and runShell() calls groff, mandoc, man or the built
// program itself. The section check cuts one section out of the text man prints and searches only
// there, while the option check reads the page's raw roff and looks for the options found in the
// program's --help.
struct Page {
  const char* file;
  const char* program;
  const char* name;  // the NAME line as man shows it
};

// The loops over this table take up a new page by themselves, but the section lists in
// HoldWhatAUserLooksUp name their files separately and need their own rows.
const Page kPages[] = {
    {"doc/quobrix.1", QUOBRIX_BINARY, "quobrix - full-screen viewer for BBS file list executables"},
    {"doc/quobrix-mklist.1", MKLIST_BINARY,
     "quobrix-mklist - build a BBS file list executable and its area file"},
};

std::string path(const Page& p) { return std::string(QUOBRIX_SOURCE_DIR) + "/" + p.file; }

TEST(ManPages, CleanUnderGroffAndMandoc) {
  for (const Page& p : kPages) {
    if (runShell("command -v groff").status == 0) {
      // -z drops the formatted page, so the output holds only messages. groff exits with 0 after
      // mere warnings, which makes the empty output the check that catches them.
      const ShellRun groff = runShell("groff -ww -man -Tutf8 -z '" + path(p) + "'");
      EXPECT_EQ(groff.status, 0) << p.file;
      EXPECT_EQ(groff.output, "") << p.file;
    }
    if (runShell("command -v mandoc").status == 0) {
      const ShellRun lint = runShell("mandoc -T lint '" + path(p) + "'");
      EXPECT_EQ(lint.status, 0) << p.file;
      EXPECT_EQ(lint.output, "") << p.file;
    }
  }
}

TEST(ManPages, ShownByManL) {
  if (runShell("command -v man").status != 0) GTEST_SKIP() << "no man";
  for (const Page& p : kPages) {
    // cat as the pager keeps man from waiting for a key. The name is sought in one piece, so it
    // must fit on one line of the 80 columns; the longer one has 67 characters.
    const ShellRun man = runShell("MANWIDTH=80 MANPAGER=cat PAGER=cat man -l '" + path(p) + "'");
    EXPECT_EQ(man.status, 0) << p.file << man.output;
    EXPECT_NE(man.output.find(p.name), std::string::npos) << p.file << man.output;
  }
}

// The text of section `heading` as man shows it: from its heading line to the
// next line that starts in column 1.
std::string section(const std::string& shown, const std::string& heading) {
  // The line ends on both sides keep a mention of the heading inside a sentence from matching.
  const std::size_t start = shown.find("\n" + heading + "\n");
  if (start == std::string::npos) return "";
  // Past both line ends and the heading: for KEYS that is start + 6, the first character of the
  // section's body.
  std::size_t end = start + heading.size() + 2;
  while (end < shown.size()) {
    const std::size_t next = shown.find('\n', end);
    if (next == std::string::npos || next + 1 >= shown.size()) return shown.substr(start);
    end = next + 1;
    // An empty line does not end a section; a character other than a blank in column 1 does.
    if (shown[end] != ' ' && shown[end] != '\n') break;
  }
  return shown.substr(start, end - start);
}

// What a user looks up, section by section.
TEST(ManPages, HoldWhatAUserLooksUp) {
  // The blanks around a single key, as in "       S ", tie it to its place at the start of an
  // entry, so that a capital S somewhere in the prose does not count.
  struct Expect {
    const char* file;
    const char* heading;
    std::vector<std::string> texts;
  } expects[] = {
      {"doc/quobrix.1",
       "KEYS",
       {"Up, Down", "PgUp, PgDn", "Home, End", "Space", "       S ", "       L ", "       A ",
        "       I ", "       T ", "       R ", "       V ", "Right, Left", "       C ", "F1", "Esc",
        "In the pick lists", "Space to mark"}},
      {"doc/quobrix.1",
       "FILES",
       {"LIST.EXE", "LIST.INF", "VIVOVERA.CFG", "VIVOVERA.COL", "LIST.TXT", "LIST.TAG",
        "NNNNnnnn.REQ", "nnnnnnnn.bsy", "n.msg", "current directory", "beside the list"}},
      {"doc/quobrix.1",
       "VIVOVERA.CFG",
       {"Line 1", "Line 2", "Lines 3 to 6", "Line 7 on", "Outbound /var/spool/ftn/outb",
        "ALLFILES.EXE 2:281/527 C", "0119020F.CLO", "Netmail /var/spool/ftn/netmail"}},
      {"doc/quobrix.1", "ENVIRONMENT", {"NO_COLOR", "TERM", "COLORTERM"}},
      {"doc/quobrix.1",
       "EXIT STATUS",
       {"0", "1", "2", "3", "4", "5", "100", "101", "203", "XXXX:YYYY"}},
      {"doc/quobrix-mklist.1",
       "FILE BASE",
       {"The areas file", "FILES.BBS", "[n]", "comment", "FOO.ZIP          12345 12-20-26  Foo",
        "missing", "--described-only", "--input-codepage", "Links", "--follow-links",
        "Names the list cannot hold", "linux-6.1.tar.gz\n"}},
      {"doc/quobrix-mklist.1", "EXIT STATUS", {"0", "1", "2"}},
  };
  for (const Expect& e : expects) {
    const std::string shown = runShell(std::string("MANWIDTH=80 MANPAGER=cat PAGER=cat man -l '") +
                                       QUOBRIX_SOURCE_DIR + "/" + e.file + "' 2>/dev/null")
                                  .output;
    const std::string text = section(shown, e.heading);
    ASSERT_FALSE(text.empty()) << e.file << " has no section " << e.heading << "\n" << shown;
    for (const std::string& t : e.texts) {
      EXPECT_NE(text.find(t), std::string::npos)
          << e.file << " " << e.heading << " does not hold \"" << t << "\"\n"
          << text;
    }
  }
}

TEST(ManPages, NameEveryOptionOfTheUsage) {
  for (const Page& p : kPages) {
    const std::string usage = runShell(std::string("'") + p.program + "' --help").output;
    const std::string page = test_support::readBytes(path(p));
    std::set<std::string> options;
    // A match ends on a letter or digit, so punctuation after an option stays out.
    const std::regex option(R"(--[a-z][a-z0-9-]*[a-z0-9])");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
         it != std::sregex_iterator(); ++it) {
      options.insert(it->str());
    }
    // Without this, a program that printed no usage would leave the set empty, and the loop below
    // would pass with nothing checked.
    EXPECT_GT(options.size(), 1u) << p.file;
    for (const std::string& o : options) {
      // In roff every hyphen of an option is written \-.
      std::string roff;
      for (const char c : o) roff += c == '-' ? std::string("\\-") : std::string(1, c);
      EXPECT_NE(page.find(roff), std::string::npos) << p.file << " does not name " << o;
    }
  }
}

}  // namespace
