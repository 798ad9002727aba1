// Installing: `cmake --install` puts the programs, their manual pages and the
// README under the prefix, and `cpack -G DEB` makes a Debian package of them
// with its dependencies found by dpkg-shlibdeps, whose unpacked quobrix runs.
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
    "bin/mklist",
    "share/man/man1/quobrix.1.gz",
    "share/man/man1/mklist.1.gz",
    "share/doc/quobrix/README.md",
};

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

  const ShellRun pack = runShell("cd " + q(scratch.path()) + " && cpack -G DEB --config " +
                                 q(build + "/CPackConfig.cmake") + " -B " + q(scratch.path()));
  ASSERT_EQ(pack.status, 0) << pack.output;
  std::string deb;
  for (const auto& entry : fs::directory_iterator(scratch.path())) {
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  }
  ASSERT_FALSE(deb.empty()) << pack.output;
  const std::string version = runShell("dpkg-deb -f " + q(deb) + " Version").output;
  EXPECT_EQ(fs::path(deb).filename().string().rfind(
                "quobrix_" + version.substr(0, version.size() - 1) + "_", 0),
            0u)
      << deb;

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
  EXPECT_EQ(run.output, "quobrix " + version);
  EXPECT_EQ(runShell(q(root + "/usr/bin/mklist") + " --help").status, 0);
}

}  // namespace
