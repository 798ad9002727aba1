// VIVOVERA.CFG and VIVOVERA.COL when they are there but cannot be opened (a
// directory of that name, no read permission, no descriptor left, a link to
// itself) or are no file a caller wrote (a device or a FIFO, which may never
// end, a file larger than 1 MiB, a line longer than 4,200 bytes or one holding
// a NUL byte): the code goes back to the caller for its run-time error, with
// the reason where the code says too little, and nothing is taken from the
// file, as if it were missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "config/list_colours.h"
#include "config/lister_config.h"
#include "temp_dir.h"
#include "tests/support/child_check.h"
#include "tests/support/unprivileged.h"

namespace {

using dos::DosError;

enum class Shape {
  directory,
  unreadable,
  noDescriptor,
  linkToItself,
  device,
  fifoHeldOpen,
  sparseGigabytes,
  overOneMiB,
  longLine,
  nulByte,
};

struct Case {
  const char* what;
  const char* file;
  Shape shape;
  DosError code;
  const char* refusal = "";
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
    {.what = "config a link to itself",
     .file = "VIVOVERA.CFG",
     .shape = Shape::linkToItself,
     .code = DosError::accessDenied},
    {.what = "config a link to a device",
     .file = "VIVOVERA.CFG",
     .shape = Shape::device,
     .code = DosError::accessDenied,
     .refusal = "is not a regular file"},
    {.what = "colours a link to a device",
     .file = "VIVOVERA.COL",
     .shape = Shape::device,
     .code = DosError::accessDenied,
     .refusal = "is not a regular file"},
    {.what = "config a FIFO a writer holds open",
     .file = "VIVOVERA.CFG",
     .shape = Shape::fifoHeldOpen,
     .code = DosError::accessDenied,
     .refusal = "is not a regular file"},
    {.what = "config of four sparse gigabytes",
     .file = "VIVOVERA.CFG",
     .shape = Shape::sparseGigabytes,
     .code = DosError::accessDenied,
     .refusal = "is larger than 1 MiB, more than a configuration file holds"},
    {.what = "colours one byte over 1 MiB",
     .file = "VIVOVERA.COL",
     .shape = Shape::overOneMiB,
     .code = DosError::accessDenied,
     .refusal = "is larger than 1 MiB, more than a configuration file holds"},
    {.what = "config a line of 4201 bytes",
     .file = "VIVOVERA.CFG",
     .shape = Shape::longLine,
     .code = DosError::accessDenied,
     .refusal = "line 2 is longer than 4200 bytes"},
    {.what = "config a NUL byte in a path",
     .file = "VIVOVERA.CFG",
     .shape = Shape::nulByte,
     .code = DosError::accessDenied,
     .refusal = "line 1 holds a NUL byte"},
    {.what = "colours a NUL byte in a number",
     .file = "VIVOVERA.COL",
     .shape = Shape::nulByte,
     .code = DosError::accessDenied,
     .refusal = "line 1 holds a NUL byte"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Loads the file named by the case: the code, whether anything was taken from
// it (the request mode, or colours other than the defaults), and the reason.
std::string load(const std::string& file, const std::string& path) {
  std::string refusal;
  if (file == "VIVOVERA.CFG") {
    config::ListerConfig cfg;
    const DosError e = config::LoadConfig("ALLFILES.EXE", cfg, path, &refusal);
    return std::to_string(dos::code(e)) + (cfg.requestMode() ? " read" : " nothing read") +
           (refusal.empty() ? "" : ": " + refusal);
  }
  config::ListColours colours;
  const DosError e = config::LoadColours(colours, path, &refusal);
  return std::to_string(dos::code(e)) +
         (colours == config::ListColours{} ? " nothing read" : " read") +
         (refusal.empty() ? "" : ": " + refusal);
}

// The load in a child that an alarm ends after 10 seconds: a file that never
// ends must not hold the test for good.
std::optional<std::string> loadWithin10Seconds(const std::string& file, const std::string& path) {
  return test_support::runInChild(
      [] {
        ::alarm(10);
        return true;
      },
      [&] { return load(file, path); });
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
    case Shape::linkToItself:
      std::filesystem::create_symlink(c.file, path);
      seen = load(c.file, path);
      break;
    case Shape::device:
      std::filesystem::create_symlink("/dev/zero", path);
      seen = loadWithin10Seconds(c.file, path);
      break;
    case Shape::fifoHeldOpen: {
      // Held open for writing and never written: a read would wait for good.
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      const int writer = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_GE(writer, 0);
      seen = loadWithin10Seconds(c.file, path);
      ::close(writer);
      break;
    }
    case Shape::sparseGigabytes:
      dir.write(c.file, content);
      ASSERT_EQ(::truncate(path.c_str(), off_t{4} << 30), 0);
      seen = loadWithin10Seconds(c.file, path);
      break;
    case Shape::overOneMiB:
      dir.write(c.file, content + std::string((std::size_t{1} << 20) + 1 - content.size(), '\n'));
      seen = load(c.file, path);
      break;
    case Shape::longLine:
      dir.write(c.file, "Outbound /out\r\nNetmail " + std::string(4201 - 8, 'n') + "\r\n2\r\n");
      seen = load(c.file, path);
      break;
    case Shape::nulByte:
      dir.write(c.file, std::string(content).insert(content.find('\r'), 1, '\0'));
      seen = load(c.file, path);
      break;
  }
  ASSERT_TRUE(seen);
  EXPECT_EQ(*seen, std::to_string(dos::code(c.code)) + " nothing read" +
                       (c.refusal[0] == '\0' ? "" : std::string(": ") + c.refusal));
}

INSTANTIATE_TEST_SUITE_P(Files, UnopenableFile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& p) {
                           return config_test::caseName(p.param.what);
                         });

}  // namespace
