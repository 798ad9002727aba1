// The list executable and its area file are put in place only when both are
// whole: a run that fails (a file-size limit, as on a full disk; a link or a
// directory where the area file goes; a signal a moment into a large run)
// leaves the old ones as they were and nothing beside them, and nothing is
// written through a symbolic link. The real mklist runs on real files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "tests/support/child_check.h"
#include "tests/tools/mklist_fixture.h"

namespace {

namespace fs = std::filesystem;

using namespace mklist_test;

class ListOutput : public MklistTest {
 protected:
  // Every entry of the scratch directory but the run's own output, with what
  // it holds: a file's bytes, a link's target, or that it is a directory.
  std::map<std::string, std::string> entries() const {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      if (name == "stdout.txt" || name == "stderr.txt") continue;
      if (e.is_symlink()) {
        out[name] = "link to " + fs::read_symlink(e.path()).string();
      } else if (e.is_directory()) {
        out[name] = "directory";
      } else {
        out[name] = readFile(name);
      }
    }
    return out;
  }
  void oldList() const {
    writeFile("ALL.EXE", "the old list");
    writeFile("ALL.INF", "the old areas");
    writeFile("victim", "not to be written");
  }
};

TEST_F(ListOutput, AFailedRunLeavesTheOldListAndNothingElse) {
  // `name` replaced by a link to the victim.
  const auto linkAt = [&](const char* name) {
    return [this, name] {
      fs::remove(dir_ / name);
      fs::create_symlink("victim", dir_ / name);
    };
  };
  const std::string generate = "--generate 100000 --out ALL.EXE";
  struct Case {
    const char* what;
    std::function<void()> prepare;
    rlim_t sizeLimit;  // 0: none
    std::string args;
    std::string message;
  } cases[] = {
      {.what = "a file-size limit, as on a full disk",
       .prepare = [] {},
       .sizeLimit = 65536,
       .args = generate,
       .message = "mklist: cannot write ALL.EXE: File too large\n"},
      // 3 bytes of the list and 49 of the area file per area: the list is
      // whole before the area file meets the limit.
      {.what = "a file-size limit that the area file alone meets",
       .prepare =
           [&] {
             writeFile("areas.txt", [] {
               std::string text;
               for (int i = 0; i < 2000; ++i) text += "A\n";
               return text;
             }());
           },
       .sizeLimit = 20000,
       .args = "--area-marker A --out ALL.EXE areas.txt",
       .message = "mklist: cannot write ALL.INF: File too large\n"},
      {.what = "the area file a link",
       .prepare = linkAt("ALL.INF"),
       .sizeLimit = 0,
       .args = generate,
       .message = "mklist: ALL.INF is a symbolic link; the list is not written through it\n"},
      {.what = "the list executable a link",
       .prepare = linkAt("ALL.EXE"),
       .sizeLimit = 0,
       .args = generate,
       .message = "mklist: ALL.EXE is a symbolic link; the list is not written through it\n"},
      {.what = "a directory where the area file goes",
       .prepare =
           [&] {
             fs::remove(dir_ / "ALL.INF");
             fs::create_directory(dir_ / "ALL.INF");
           },
       .sizeLimit = 0,
       .args = generate,
       .message = "mklist: cannot create ALL.INF: it is a directory\n"},
  };
  for (const Case& c : cases) {
    for (const auto& [name, held] : entries()) fs::remove_all(dir_ / name);
    oldList();
    c.prepare();
    const std::map<std::string, std::string> before = entries();
    int status = -1;
    if (c.sizeLimit == 0) {
      status = mklist(c.args);
    } else {
      // The program itself must take the limit's signal as a failed write.
      const std::optional<std::string> seen = test_support::runInChild(
          [&] {
            ::signal(SIGXFSZ, SIG_DFL);
            const rlimit l{c.sizeLimit, c.sizeLimit};
            return ::setrlimit(RLIMIT_FSIZE, &l) == 0;
          },
          [&] { return std::to_string(mklist(c.args)); });
      ASSERT_TRUE(seen) << c.what;
      status = std::stoi(*seen);
    }
    EXPECT_EQ(status, 1) << c.what;
    EXPECT_EQ(readFile("stderr.txt"), c.message) << c.what;
    EXPECT_EQ(entries(), before) << c.what;
  }
}

// SIGTERM, SIGINT and SIGHUP once the list is being written: the program ends
// by the signal, and the old list stands alone.
TEST_F(ListOutput, ASignalDuringALargeRunLeavesTheOldList) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    for (const auto& [name, held] : entries()) fs::remove_all(dir_ / name);
    oldList();
    const std::map<std::string, std::string> before = entries();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (const int s : {SIGTERM, SIGINT, SIGHUP}) ::signal(s, SIG_DFL);
      if (::chdir(dir_.c_str()) != 0) ::_exit(127);
      (void)!std::freopen("/dev/null", "w", stdout);
      (void)!std::freopen("/dev/null", "w", stderr);
      ::execl(MKLIST_BINARY, "mklist", "--generate", "10000000", "--out", "ALL.EXE",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // A moment into the run: its temporary list has its first bytes.
    bool writing = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!writing && std::chrono::steady_clock::now() < deadline) {
      for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
        std::error_code ec;
        if (e.path().filename().string().starts_with(".ALL.EXE.") && e.file_size(ec) > 0) {
          writing = true;
        }
      }
      if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(writing) << signal;
    ::kill(pid, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << " " << status;
    EXPECT_EQ(entries(), before) << signal;
  }
}

TEST_F(ListOutput, ASuccessfulRunReplacesBothKeepingTheirPermissions) {
  oldList();
  ASSERT_EQ(::chmod(path("ALL.EXE").c_str(), 0640), 0);
  ASSERT_EQ(::chmod(path("ALL.INF").c_str(), 0604), 0);
  writeFile("list.txt", "Area 1 Files\nA.ZIP\n");
  ASSERT_EQ(mklist("--area-marker Area --out ALL.EXE list.txt"), 0) << readFile("stderr.txt");
  ASSERT_EQ(mklist("--area-marker Area --out NEW.EXE list.txt"), 0) << readFile("stderr.txt");
  const std::map<std::string, std::string> after = entries();
  EXPECT_EQ(after.size(), 6u);  // the two lists, the listing and the victim
  EXPECT_EQ(after.at("ALL.EXE"), after.at("NEW.EXE"));
  EXPECT_EQ(after.at("ALL.INF"), after.at("NEW.INF"));
  EXPECT_EQ(after.at("ALL.INF").size(), 49u);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct Mode {
    const char* name;
    mode_t mode;
  } modes[] = {
      {"ALL.EXE", 0640}, {"ALL.INF", 0604}, {"NEW.EXE", 0666 & ~mask}, {"NEW.INF", 0666 & ~mask}};
  for (const Mode& m : modes) {
    struct stat st {};
    ASSERT_EQ(::stat(path(m.name).c_str(), &st), 0) << m.name;
    EXPECT_EQ(st.st_mode & 0777, m.mode) << m.name;
  }
}

}  // namespace
