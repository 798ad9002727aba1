// Operations on named entries: the no-replace rename (also raced by two
// processes), erase, make directory, the exists, size and directory tests, and
// unique names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "dos/dos_file.h"
#include "dos/rename_by_link.h"
#include "temp_dir.h"
#include "tests/support/child_check.h"

namespace dos {
namespace {

using FileOpsTest = testing::TempDirTest;

TEST_F(FileOpsTest, RenameMovesAFileAndResolvesBothNames) {
  writeFile("Net/Tmp1234", "msg");
  // The source is found as Net/Tmp1234. The target has no match in Net, so only its directory is
  // corrected and 7.msg stays as given.
  ASSERT_EQ(renameNoReplace(path("NET\\TMP1234"), path("net/7.msg")), DosError::ok);
  EXPECT_FALSE(present("Net/Tmp1234"));
  EXPECT_EQ(readFile("Net/7.msg"), "msg");
}

TEST_F(FileOpsTest, RenameRefusesATargetThatExistsUnderAnotherSpelling) {
  writeFile("TMP1", "new");
  writeFile("5.MSG", "old");
  // On a case-sensitive disk 5.msg and 5.MSG could lie side by side, so the system's own
  // no-replace check would not stop this. The target has to be looked up in any case first.
  EXPECT_EQ(renameNoReplace(path("TMP1"), path("5.msg")), DosError::accessDenied);
  EXPECT_EQ(readFile("5.MSG"), "old");
  EXPECT_EQ(readFile("TMP1"), "new");
}

// Only a source missing from an existing directory gives fileNotFound; a missing directory on
// either side gives pathNotFound, and the source then stays in place.
TEST_F(FileOpsTest, RenameOfAMissingNameGivesTwoOrThree) {
  writeFile("here", "x");
  EXPECT_EQ(renameNoReplace(path("gone"), path("other")), DosError::fileNotFound);
  EXPECT_EQ(renameNoReplace(path("nodir/gone"), path("other")), DosError::pathNotFound);
  EXPECT_EQ(renameNoReplace(path("here"), path("nodir/other")), DosError::pathNotFound);
  EXPECT_TRUE(present("here"));
}

using RenameFn = DosError (*)(const std::string&, const std::string&);

// Has exactly the signature of RenameFn, so that both ways of renaming fit the one test parameter.
DosError viaRenameNoReplace(const std::string& from, const std::string& to) {
  return renameNoReplace(from, to);
}

// Both ways of renaming: the one the system normally takes and the link
// fallback used on file systems without a no-replace rename.
class RenameWays : public testing::TempDirTest, public ::testing::WithParamInterface<RenameFn> {};

TEST_P(RenameWays, RefuseAnExistingTargetAndKeepBothFiles) {
  writeFile("new", "new message");
  writeFile("5.msg", "old message");
  EXPECT_EQ(GetParam()(path("new"), path("5.msg")), DosError::accessDenied);
  EXPECT_EQ(readFile("5.msg"), "old message");
  EXPECT_EQ(readFile("new"), "new message");

  EXPECT_EQ(GetParam()(path("new"), path("6.msg")), DosError::ok);
  EXPECT_EQ(readFile("6.msg"), "new message");
  EXPECT_FALSE(present("new"));
  // The source went away with the successful rename above, so a second rename from it finds
  // nothing.
  EXPECT_EQ(GetParam()(path("new"), path("7.msg")), DosError::fileNotFound);
}

// Two processes that each want the same message number: exactly one gets it,
// and the file under that number is the winner's, whole.
TEST_P(RenameWays, RacingToOneTargetLetExactlyOneWin) {
  // One round could pass merely because the processes happened to run one after the other, so the
  // race is repeated with fresh names.
  for (int round = 0; round < 20; ++round) {
    const std::string n = std::to_string(round);
    const std::string target = path("race" + n + ".msg");
    const std::string sources[2] = {path("a" + n), path("b" + n)};
    writeFile("a" + n, "from a");
    writeFile("b" + n, "from b");
    // Nothing is ever written to this pipe. The reads return at end of file once every copy of the
    // write end is closed, so each child must close its own copy first or it would wait forever.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
      children[i] = ::fork();
      ASSERT_GE(children[i], 0);
      // The child leaves through _exit, so it never returns into the test framework, where its
      // teardown would remove the scratch directory under the parent and the other child.
      if (children[i] == 0) {
        ::close(go[1]);
        char c;
        (void)!::read(go[0], &c, 1);  // both start when the pipe closes
        const DosError e = GetParam()(sources[i], target);
        ::_exit(e == DosError::ok ? 0 : e == DosError::accessDenied ? 1 : 2);
      }
    }
    ::close(go[0]);
    ::close(go[1]);
    // A status of 0 is the winner, 1 a refusal because the target exists, and 2 any other error.
    // Only one 0 with one 1 passes, so two refusals fail as well as two winners.
    int results[2];
    for (int i = 0; i < 2; ++i) {
      int status = 0;
      ASSERT_EQ(::waitpid(children[i], &status, 0), children[i]);
      // A child killed by a signal has no exit status to read, so this is checked first.
      ASSERT_TRUE(WIFEXITED(status));
      results[i] = WEXITSTATUS(status);
    }
    ASSERT_TRUE((results[0] == 0 && results[1] == 1) || (results[0] == 1 && results[1] == 0))
        << "round " << round << ": " << results[0] << ", " << results[1];
    const bool aWon = results[0] == 0;
    EXPECT_EQ(readFile("race" + n + ".msg"), aWon ? "from a" : "from b");
    // The winner's source name must be gone and the loser's must still be there, so that the loser
    // can try again under another number.
    EXPECT_FALSE(present((aWon ? "a" : "b") + n));
    EXPECT_TRUE(present((aWon ? "b" : "a") + n));
  }
}

INSTANTIATE_TEST_SUITE_P(Both, RenameWays,
                         ::testing::Values(&viaRenameNoReplace, &detail::renameByLink),
                         [](const ::testing::TestParamInfo<RenameFn>& p) {
                           // The names go by position in the list of values: index 0 is the normal
                           // way and index 1 the link fallback, so both must be changed together.
                           return std::string(p.index == 0 ? "Normal" : "LinkFallback");
                         });

TEST_F(FileOpsTest, EraseRemovesFilesOnly) {
  writeFile("Old.Tmp", "x");
  makeDir("adir");
  EXPECT_EQ(erase(path("OLD.TMP")), DosError::ok);
  EXPECT_FALSE(present("Old.Tmp"));
  EXPECT_EQ(erase(path("OLD.TMP")), DosError::fileNotFound);
  EXPECT_EQ(erase(path("nodir/x")), DosError::pathNotFound);
  // A directory is refused even when it is empty, as it is here.
  EXPECT_EQ(erase(path("adir")), DosError::accessDenied);
  EXPECT_TRUE(present("adir"));
}

TEST_F(FileOpsTest, MakeDirectoryMakesOneLevel) {
  makeDir("Fd");
  EXPECT_EQ(makeDirectory(path("FD\\NetMail")), DosError::ok);
  EXPECT_TRUE(isDirectory(path("Fd/NetMail")));
  EXPECT_EQ(makeDirectory(path("fd/netmail")), DosError::accessDenied);  // exists already
  EXPECT_FALSE(present("Fd/netmail"));  // no second spelling beside it
  EXPECT_EQ(makeDirectory(path("no/such/level")), DosError::pathNotFound);
  EXPECT_EQ(makeDirectory(path("Fd/Out/")), DosError::ok);  // trailing separator
  EXPECT_TRUE(isDirectory(path("Fd/Out")));
}

TEST_F(FileOpsTest, FileExistsTellsAMissingFileFromOneThatDoesNotOpen) {
  writeFile("Net/VIVOVERA.CFG", "");
  makeDir("Net/Sub");
  ASSERT_EQ(::symlink("VIVOVERA.CFG", path("Net/link").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", path("Net/dangling").c_str()), 0);
  // The code and the answer are separate: a missing entry is ok with false, while an entry that
  // does not open gives an error with false. A link counts by what it points to.
  struct Case {
    std::string name;
    DosError code;
    bool exists;
  } cases[] = {
      {.name = path("Net/VIVOVERA.CFG"), .code = DosError::ok, .exists = true},
      {.name = path("net\\vivovera.cfg"), .code = DosError::ok, .exists = true},
      {.name = path("Net/link"), .code = DosError::ok, .exists = true},
      // Nothing there: missing, and no error.
      {.name = path("Net/missing"), .code = DosError::ok, .exists = false},
      {.name = path("Net/dangling"), .code = DosError::ok, .exists = false},
      {.name = path("nodir/x"), .code = DosError::ok, .exists = false},
      {.name = path("Net/VIVOVERA.CFG/x"), .code = DosError::ok, .exists = false},  // ENOTDIR
      {.name = "", .code = DosError::ok, .exists = false},
      // There, but no file to read: the open's code.
      {.name = path("Net/Sub"), .code = DosError::accessDenied, .exists = false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a call that left it untouched would fail.
    bool exists = !c.exists;
    EXPECT_EQ(fileExists(c.name, exists), c.code) << c.name;
    EXPECT_EQ(exists, c.exists) << c.name;
  }
}

TEST_F(FileOpsTest, FileExistsWithoutADescriptorLeftIsTooManyFiles) {
  writeFile("VIVOVERA.CFG", "");
  // With no descriptor to spare the file cannot be opened, although it is there. The outcome is
  // returned as text, which joins the code and the flag in one value.
  const auto seen = test_support::runWithSpareDescriptors(0, [&] {
    bool exists = true;
    const DosError e = fileExists(path("VIVOVERA.CFG"), exists);
    return std::to_string(code(e)) + (exists ? " exists" : " not there");
  });
  ASSERT_TRUE(seen);
  // The flag is false for a file that exists, so a caller has to look at the code before believing
  // the flag.
  EXPECT_EQ(*seen, "4 not there");
}

TEST_F(FileOpsTest, SameFileFollowsNamesInAnyCaseAndLinks) {
  writeFile("dl/ALLFILES.TXT", "list");
  writeFile("dl/OTHER.TXT", "list");
  // A hard link is a second name for the same file, so the names alone cannot settle the question.
  ASSERT_EQ(::link(path("dl/ALLFILES.TXT").c_str(), path("dl/linked.txt").c_str()), 0);
  struct Case {
    std::string a;
    std::string b;
    bool same;
  } cases[] = {
      {path("dl/ALLFILES.TXT"), path("dl/ALLFILES.TXT"), true},
      {path("dl/ALLFILES.TXT"), path("DL\\allfiles.TXT"), true},  // found in any case
      {path("dl/ALLFILES.TXT"), path("dl/linked.txt"), true},
      {path("dl/ALLFILES.TXT"), path("dl/OTHER.TXT"), false},  // equal bytes, two files
      {path("dl/ALLFILES.TXT"), path("dl/missing.TXT"), false},
      {path("dl/missing.TXT"), path("dl/missing.TXT"), false},
      {"", "", false},
  };
  // A name that finds nothing is not the same file even as itself, so two equal missing names, or
  // two empty ones, give false.
  for (const Case& c : cases) EXPECT_EQ(sameFile(c.a, c.b), c.same) << c.a << " " << c.b;
}

// There is no error code here: a plain file, a missing entry and an empty name all just give
// false.
TEST_F(FileOpsTest, IsDirectoryAnswersTheNulTest) {
  makeDir("Fd/NetMail");
  writeFile("Fd/file", "x");
  EXPECT_TRUE(isDirectory(path("Fd/NetMail")));
  EXPECT_TRUE(isDirectory(path("FD\\NETMAIL\\")));
  EXPECT_TRUE(isDirectory(dir_));
  EXPECT_FALSE(isDirectory(path("Fd/file")));
  EXPECT_FALSE(isDirectory(path("Fd/none")));
  EXPECT_FALSE(isDirectory(""));
}

TEST_F(FileOpsTest, FileSizeOfAnyNamedEntry) {
  writeFile("Dir/Seven", "1234567");
  std::int64_t size = -1;
  ASSERT_EQ(fileSize(path("DIR/SEVEN"), size), DosError::ok);
  EXPECT_EQ(size, 7);
  // The value is not checked, because the size of a directory depends on the file system.
  ASSERT_EQ(fileSize(path("dir"), size), DosError::ok);  // a directory has a size too
  EXPECT_EQ(fileSize(path("Dir/none"), size), DosError::fileNotFound);
  EXPECT_EQ(fileSize(path("none/none"), size), DosError::pathNotFound);
}

TEST_F(FileOpsTest, UniqueFilesAreDistinctEmptyAndEightCharactersLong) {
  makeDir("NetMail");
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    std::string name;
    // Even rounds give the directory without a closing separator and odd rounds with a backslash,
    // each in the wrong case. The names made must still start with NetMail/ as it is on the disk.
    const std::string dirForm = i % 2 == 0 ? path("NETMAIL") : path("netmail") + "\\";
    ASSERT_EQ(createUniqueFile(dirForm, name), DosError::ok);
    // Must hold before the next step, since substr throws when its start lies beyond the end of
    // the string.
    ASSERT_EQ(name.substr(0, path("NetMail/").size()), path("NetMail/"));
    const std::string leaf = name.substr(path("NetMail/").size());
    EXPECT_EQ(leaf.size(), 8u) << leaf;
    EXPECT_EQ(leaf.find('.'), std::string::npos) << leaf;
    bool exists = false;
    EXPECT_EQ(fileExists(name, exists), DosError::ok);
    EXPECT_TRUE(exists);
    EXPECT_EQ(readFile("NetMail/" + leaf), "");
    names.insert(name);
  }
  // The set drops duplicates, so a count of 50 means that no name was given twice.
  EXPECT_EQ(names.size(), 50u);
}

TEST_F(FileOpsTest, UniqueFileInAMissingDirectoryFails) {
  // A failed call must clear the old text, so that a caller cannot take it for the name of a new
  // file.
  std::string name = "stale";
  EXPECT_EQ(createUniqueFile(path("nodir"), name), DosError::pathNotFound);
  EXPECT_EQ(name, "");
}

TEST_F(FileOpsTest, UniqueFileInTheCurrentDirectory) {
  // With a null buffer and size 0, getcwd on Linux allocates the string itself, and it has to be
  // freed here.
  char* old = ::getcwd(nullptr, 0);
  ASSERT_NE(old, nullptr);
  ASSERT_EQ(::chdir(dir_.c_str()), 0);
  std::string name;
  const DosError e = createUniqueFile("", name);
  // Goes back before the result is checked: a failing assertion returns at once and would leave
  // later tests in the wrong directory.
  ASSERT_EQ(::chdir(old), 0);
  ::free(old);
  ASSERT_EQ(e, DosError::ok);
  // An empty directory name gives the bare eight characters, with no path in front.
  EXPECT_EQ(name.size(), 8u);
  EXPECT_TRUE(present(name));
}

}  // namespace
}  // namespace dos
