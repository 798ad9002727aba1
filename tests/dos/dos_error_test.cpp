// errno values and the DOS codes the file layer turns them into.
#include "dos/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "temp_dir.h"

namespace dos {
namespace {

struct ErrnoCase {
  int err;
  DosError expected;
};

class ErrnoMapping : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoMapping, MapsToItsDosCode) {
  // Called without a path hint, so ENOENT becomes fileNotFound here; the MissingName test covers
  // the hint. Comparing through code() makes a failure show the DOS numbers.
  EXPECT_EQ(code(fromErrno(GetParam().err)), code(GetParam().expected))
      << "errno " << GetParam().err;
}

// Several errno values share one DOS code, so the original cause cannot be recovered from the
// result: EEXIST, EISDIR and EROFS all come out as accessDenied.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrnoMapping,
    ::testing::Values(
        ErrnoCase{0, DosError::ok}, ErrnoCase{ENOENT, DosError::fileNotFound},
        ErrnoCase{ENOTDIR, DosError::pathNotFound}, ErrnoCase{EACCES, DosError::accessDenied},
        ErrnoCase{EPERM, DosError::accessDenied}, ErrnoCase{EROFS, DosError::accessDenied},
        ErrnoCase{EBUSY, DosError::accessDenied}, ErrnoCase{ETXTBSY, DosError::accessDenied},
        ErrnoCase{EISDIR, DosError::accessDenied}, ErrnoCase{EEXIST, DosError::accessDenied},
        ErrnoCase{EMFILE, DosError::tooManyOpenFiles},
        ErrnoCase{ENFILE, DosError::tooManyOpenFiles}, ErrnoCase{EBADF, DosError::invalidHandle},
        ErrnoCase{ENOSPC, DosError::writeFailed}, ErrnoCase{EDQUOT, DosError::writeFailed},
        ErrnoCase{ENOMEM, DosError::outOfMemory}));

// The numbers are not consecutive, so adding or reordering enumerators must not shift them.
TEST(DosErrorCodes, HaveTheirDosNumbers) {
  EXPECT_EQ(code(DosError::fileNotFound), 2);
  EXPECT_EQ(code(DosError::pathNotFound), 3);
  EXPECT_EQ(code(DosError::accessDenied), 5);
  EXPECT_EQ(code(DosError::noMoreFiles), 18);
  EXPECT_EQ(code(DosError::readPastEnd), 100);
  EXPECT_EQ(code(DosError::writeFailed), 101);
  EXPECT_EQ(code(DosError::outOfMemory), 203);
}

using MissingName = testing::TempDirTest;

// ENOENT is 2 when only the last component is missing and 3 when a directory
// on the way is; the hint is what tells them apart.
TEST_F(MissingName, IsPathNotFoundOnlyWhenADirectoryOnTheWayIsMissing) {
  makeDir("sub");
  // A regular file, used below as if it were a directory.
  writeFile("plain", "x");
  EXPECT_EQ(fromErrno(ENOENT, path("sub/missing.txt").c_str()), DosError::fileNotFound);
  // A bare name has no directory part that could be missing, so it stays fileNotFound.
  EXPECT_EQ(fromErrno(ENOENT, "missing.txt"), DosError::fileNotFound);
  EXPECT_EQ(fromErrno(ENOENT, path("nodir/missing.txt").c_str()), DosError::pathNotFound);
  // Backslashes separate components as slashes do; read as one long file name, this hint would
  // give fileNotFound.
  EXPECT_EQ(fromErrno(ENOENT, path("nodir\\deeper\\x").c_str()), DosError::pathNotFound);
  // The component before x exists but is no directory. Existence alone is therefore not enough for
  // the hint check, which has to answer pathNotFound here.
  EXPECT_EQ(fromErrno(ENOENT, path("plain/x").c_str()), DosError::pathNotFound);
}

}  // namespace
}  // namespace dos
