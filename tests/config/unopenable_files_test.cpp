// VIVOVERA.CFG and VIVOVERA.COL when they are there but cannot be opened (a
// directory of that name, no read permission, no descriptor left): the code
// goes back to the caller for its run-time error, and nothing is taken from
// the file, as if it were missing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "config/list_colours.h"
#include "config/lister_config.h"
#include "temp_dir.h"
#include "tests/support/child_check.h"
#include "tests/support/unprivileged.h"

namespace {

using dos::DosError;

enum class Shape { directory, unreadable, noDescriptor };

struct Case {
  const char* what;
  const char* file;
  Shape shape;
  DosError code;
};

const Case kCases[] = {
    {.what = "config a directory",
     .file = "VIVOVERA.CFG",
     .shape = Shape::directory,
     .code = DosError::accessDenied},
    {.what = "config unreadable",
     .file = "VIVOVERA.CFG",
     .shape = Shape::unreadable,
     .code = DosError::accessDenied},
    {.what = "config without a descriptor",
     .file = "VIVOVERA.CFG",
     .shape = Shape::noDescriptor,
     .code = DosError::tooManyOpenFiles},
    {.what = "colours a directory",
     .file = "VIVOVERA.COL",
     .shape = Shape::directory,
     .code = DosError::accessDenied},
    {.what = "colours unreadable",
     .file = "VIVOVERA.COL",
     .shape = Shape::unreadable,
     .code = DosError::accessDenied},
    {.what = "colours without a descriptor",
     .file = "VIVOVERA.COL",
     .shape = Shape::noDescriptor,
     .code = DosError::tooManyOpenFiles},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Loads the file named by the case: the code, and whether anything was taken
// from it (the request mode, or colours other than the defaults).
std::string load(const std::string& file, const std::string& path) {
  if (file == "VIVOVERA.CFG") {
    config::ListerConfig cfg;
    const DosError e = config::LoadConfig("ALLFILES.EXE", cfg, path);
    return std::to_string(dos::code(e)) + (cfg.requestMode() ? " read" : " nothing read");
  }
  config::ListColours colours;
  const DosError e = config::LoadColours(colours, path);
  return std::to_string(dos::code(e)) +
         (colours == config::ListColours{} ? " nothing read" : " read");
}

class UnopenableFile : public testing::TestWithParam<Case> {};

TEST_P(UnopenableFile, IsItsCodeAndNothingIsRead) {
  const Case& c = GetParam();
  config_test::TempDir dir;
  const std::string path = dir.file(c.file);
  const std::string content = c.file == std::string("VIVOVERA.CFG")
                                  ? "Outbound:/out\r\n\r\n2\r\n280\r\n1\r\n0\r\n"
                                  : "14\r\n1\r\n";
  std::optional<std::string> seen;
  switch (c.shape) {
    case Shape::directory:
      dir.makeDir(c.file);
      seen = load(c.file, path);
      break;
    case Shape::unreadable: {
      dir.write(c.file, content);
      ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
      // Root reads every file: loaded as an ordinary user.
      const auto run =
          test_support::runUnprivileged(dir.path(), [&] { return std::tuple{load(c.file, path)}; });
      if (run.skipped) GTEST_SKIP() << run.reason;
      ASSERT_TRUE(run.seen) << run.reason;
      seen = std::get<0>(*run.seen);
      break;
    }
    case Shape::noDescriptor:
      dir.write(c.file, content);
      seen = test_support::runWithSpareDescriptors(0, [&] { return load(c.file, path); });
      break;
  }
  ASSERT_TRUE(seen);
  EXPECT_EQ(*seen, std::to_string(dos::code(c.code)) + " nothing read");
}

INSTANTIATE_TEST_SUITE_P(Files, UnopenableFile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& p) {
                           return config_test::caseName(p.param.what);
                         });

}  // namespace
