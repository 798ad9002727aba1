// Installing: `cmake --install` puts the programs, their manual pages, their
// bash completions (which complete as they should from where they are
// installed), the README, the copyright file and the changelog under the
// prefix, and
// `cpack -G DEB` makes a Debian package of them with its dependencies found by
// dpkg-shlibdeps, whose unpacked quobrix runs and in which lintian finds no
// error or warning.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/scratch_dir.h"
#include "tests/support/shell_run.h"

namespace {

namespace fs = std::filesystem;

using test_support::runShell;
using test_support::ShellRun;

bool have(const char* program) {
  return runShell(std::string("command -v ") + program).status == 0;
}

std::string q(const std::string& s) { return "'" + s + "'"; }

const char* const kInstalled[] = {
    "bin/quobrix",
    "bin/quobrix-mklist",
    "share/man/man1/quobrix.1.gz",
    "share/man/man1/quobrix-mklist.1.gz",
    "share/doc/quobrix/README.md",
    "share/doc/quobrix/copyright",
    "share/doc/quobrix/changelog.gz",
    "share/bash-completion/completions/quobrix",
    "share/bash-completion/completions/quobrix-mklist",
};

// What bash completes for the command line `words` (the last one the word
// being completed) by the completion file of `share` (its programs on PATH
// from `bin`), in the directory `cwd`: the candidates, one a line.
std::string completed(const std::string& share, const std::string& bin, const std::string& cwd,
                      const std::string& words) {
  const std::string script =
      "cd " + q(cwd) + " && PATH=" + q(bin) + ":$PATH bash -c '" +
      "for f in \"$0\"/bash-completion/completions/*; do . \"$f\"; done; " + "COMP_WORDS=(" +
      words + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); " +
      "complete -p ${COMP_WORDS[0]} >/dev/null || exit 1; " +
      "f=$(complete -p ${COMP_WORDS[0]} | sed \"s/.*-F \\([^ ]*\\).*/\\1/\"); " +
      "$f; printf \"%s\\n\" \"${COMPREPLY[@]}\" | sort' " + q(share);
  return runShell(script).output;
}

// The completions of both programs, as installed: their options (the
// generator's read from its --help), a code page, and the lists a directory
// holds.
void expectCompletions(const std::string& share, const std::string& bin,
                       const std::string& scratch) {
  const std::string dir = scratch + "/lists";
  fs::create_directories(dir + "/dl");
  for (const char* name : {"LISTS.ZIP", "allfiles.exe", "notes.doc"})
    test_support::writeBytes(dir + "/" + name, "");
  EXPECT_EQ(completed(share, bin, dir, "quobrix --o"), "--output\n");
  EXPECT_EQ(completed(share, bin, dir, "quobrix --codepage 86"), "860\n861\n863\n865\n866\n");
  EXPECT_EQ(completed(share, bin, dir, "quobrix \"\""), "LISTS.ZIP\nallfiles.exe\ndl\n");
  EXPECT_EQ(completed(share, bin, dir, "quobrix LISTS.ZIP /"), "/x\n");
  EXPECT_EQ(completed(share, bin, dir, "quobrix-mklist --file-b"), "--file-base\n");
  EXPECT_EQ(completed(share, bin, dir, "quobrix-mklist --out LI"), "LISTS.ZIP\n");
}

// The licence as the package states it: the copyright file in Debian's
// machine-readable form with LICENSE's text, and a changelog whose newest
// entry is the package's version.
void expectLicenceAndChangelog(const std::string& doc, const std::string& version) {
  const std::string copyright = test_support::readBytes(doc + "/copyright");
  EXPECT_EQ(copyright.rfind(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
            0u)
      << copyright;
  EXPECT_NE(copyright.find("\nFiles: *\nCopyright: 2026 The Quobrix for Linux developers\n"
                           "License: Expat\n Permission is hereby granted"),
            std::string::npos)
      << copyright;
  // Every line of LICENSE after its copyright line, indented, blank ones as " .".
  const std::string licence = test_support::readBytes(std::string(QUOBRIX_SOURCE_DIR) + "/LICENSE");
  std::string body = licence.substr(licence.find("\n\nPermission") + 2);
  std::string indented;
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t end = body.find('\n', at);
    const std::string line = body.substr(at, end - at);
    indented += line.empty() ? " .\n" : " " + line + "\n";
    at = end + 1;
  }
  EXPECT_TRUE(copyright.ends_with("License: Expat\n" + indented)) << copyright;

  const ShellRun changelog = runShell("gzip -dc " + q(doc + "/changelog.gz"));
  EXPECT_EQ(changelog.status, 0);
  EXPECT_EQ(changelog.output.rfind("quobrix (" + version + ") unstable; urgency=medium\n", 0), 0u)
      << changelog.output;
  EXPECT_NE(changelog.output.find("\n -- "), std::string::npos) << changelog.output;
}

// One test, not two: both install from the same build tree.
TEST(Installing, UnderAPrefixAndAsADebianPackage) {
  for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps", "dpkg"}) {
    if (!have(tool)) GTEST_SKIP() << tool << " is not installed (Debian package dpkg-dev)";
  }
  test_support::ScratchDir scratch("qb-package");
  const std::string build = QUOBRIX_BINARY_DIR;

  const std::string prefix = scratch.file("prefix");
  const ShellRun install = runShell("cmake --install " + q(build) + " --prefix " + q(prefix));
  ASSERT_EQ(install.status, 0) << install.output;
  for (const char* file : kInstalled) {
    EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
  }
  EXPECT_EQ(runShell(q(prefix + "/bin/quobrix") + " --version").status, 0);
  expectCompletions(prefix + "/share", prefix + "/bin", scratch.path());
  EXPECT_FALSE(fs::exists(prefix + "/bin/mklist"));
  // man finds the installed pages by their names and shows them without a warning.
  if (have("man")) {
    for (const char* page : {"quobrix", "quobrix-mklist"}) {
      const std::string man = "MANWIDTH=80 MANPAGER=cat PAGER=cat man --warnings -M " +
                              q(prefix + "/share/man") + " " + page;
      const ShellRun shown = runShell(man + " 2>/dev/null");
      EXPECT_EQ(shown.status, 0) << page;
      EXPECT_NE(shown.output.find(std::string("\n       ") + page + " - "), std::string::npos)
          << page << shown.output;
      EXPECT_EQ(runShell(man + " 2>&1 >/dev/null").output, "") << page;
    }
  }

  const ShellRun pack = runShell("cd " + q(scratch.path()) + " && cpack -G DEB --config " +
                                 q(build + "/CPackConfig.cmake") + " -B " + q(scratch.path()));
  ASSERT_EQ(pack.status, 0) << pack.output;
  std::string deb;
  for (const auto& entry : fs::directory_iterator(scratch.path())) {
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  }
  ASSERT_FALSE(deb.empty()) << pack.output;
  std::string version = runShell("dpkg-deb -f " + q(deb) + " Version").output;
  if (!version.empty()) version.pop_back();
  EXPECT_EQ(fs::path(deb).filename().string().rfind("quobrix_" + version + "_", 0), 0u) << deb;

  const ShellRun contents = runShell("dpkg-deb -c " + q(deb));
  ASSERT_EQ(contents.status, 0) << contents.output;
  for (const char* file : kInstalled) {
    EXPECT_NE(contents.output.find(std::string(" ./usr/") + file + "\n"), std::string::npos)
        << file << " missing from\n"
        << contents.output;
  }
  // Nothing of the build's own (tests, benchmarks, static libraries) goes in.
  EXPECT_EQ(contents.output.find("test_"), std::string::npos) << contents.output;
  EXPECT_EQ(contents.output.find("bench"), std::string::npos) << contents.output;
  EXPECT_EQ(contents.output.find(".a\n"), std::string::npos) << contents.output;

  const std::string depends = runShell("dpkg-deb -f " + q(deb) + " Depends").output;
  EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
  EXPECT_NE(depends.find("libstdc++6"), std::string::npos) << depends;
  // Lists kept in archives are read through libarchive.
  EXPECT_NE(depends.find("libarchive13"), std::string::npos) << depends;

  const std::string root = scratch.file("root");
  const ShellRun unpack = runShell("dpkg -x " + q(deb) + " " + q(root));
  ASSERT_EQ(unpack.status, 0) << unpack.output;
  const ShellRun run = runShell(q(root + "/usr/bin/quobrix") + " --version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "quobrix " + version + "\n");
  EXPECT_EQ(runShell(q(root + "/usr/bin/quobrix-mklist") + " --help").status, 0);
  expectLicenceAndChangelog(root + "/usr/share/doc/quobrix", version);
  expectCompletions(root + "/usr/share", root + "/usr/bin", scratch.path());

  // Debian's package checker finds no error in it.
  if (!have("lintian")) GTEST_SKIP() << "lintian is not installed";
  const ShellRun lintian = runShell("lintian --no-tag-display-limit " + q(deb));
  EXPECT_EQ(lintian.output.find("E: "), std::string::npos) << lintian.output;
  EXPECT_EQ(lintian.output.find("W: "), std::string::npos) << lintian.output;
}

}  // namespace
