// The manual pages in the tree: clean under `groff -ww` and `mandoc -T lint`,
// shown by `man -l`, and naming every option the programs' own usage texts give.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "tests/support/scratch_dir.h"
#include "tests/support/shell_run.h"

namespace {

using test_support::runShell;
using test_support::ShellRun;

struct Page {
  const char* file;
  const char* program;
  const char* name;  // the NAME line as man shows it
};

const Page kPages[] = {
    {"doc/quobrix.1", QUOBRIX_BINARY, "quobrix - full-screen viewer for BBS file list executables"},
    {"doc/quobrix-mklist.1", MKLIST_BINARY,
     "quobrix-mklist - build a BBS file list executable and its area file"},
};

std::string path(const Page& p) { return std::string(QUOBRIX_SOURCE_DIR) + "/" + p.file; }

TEST(ManPages, CleanUnderGroffAndMandoc) {
  for (const Page& p : kPages) {
    if (runShell("command -v groff").status == 0) {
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
    const ShellRun man = runShell("MANWIDTH=80 MANPAGER=cat PAGER=cat man -l '" + path(p) + "'");
    EXPECT_EQ(man.status, 0) << p.file << man.output;
    EXPECT_NE(man.output.find(p.name), std::string::npos) << p.file << man.output;
  }
}

TEST(ManPages, NameEveryOptionOfTheUsage) {
  for (const Page& p : kPages) {
    const std::string usage = runShell(std::string("'") + p.program + "' --help").output;
    const std::string page = test_support::readBytes(path(p));
    std::set<std::string> options;
    const std::regex option(R"(--[a-z][a-z0-9-]*[a-z0-9])");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
         it != std::sregex_iterator(); ++it) {
      options.insert(it->str());
    }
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
