// Two real processes saving into one directory at the same moment: every
// message ends up either under a number of its own or, when the other process
// took that number first, in its temporary file with code 5. None is lost or
// overwritten.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "msg_test_support.h"
#include "msgbase/msg_base.h"

namespace msgbase {
namespace {

using msgtest::readFile;
using msgtest::TempDir;

constexpr int kPerProcess = 150;

std::string subjectOf(const std::string& bytes) {
  if (bytes.size() < 144) return {};
  const std::string field = bytes.substr(72, 72);
  return field.substr(0, field.find('\0'));
}

// The child's work: saves kPerProcess messages and writes "stored lost other"
// into `report`. Never returns.
[[noreturn]] void saveMany(int process, const std::string& dir, const std::string& report,
                           int startFd) {
  char c = 0;
  (void)!::read(startFd, &c, 1);  // returns when the parent lets both start
  int stored = 0, taken = 0, other = 0;
  for (int i = 0; i < kPerProcess; ++i) {
    std::unique_ptr<MsgBase> base;
    if (!openMsgBase(base, "F" + dir)) {
      ++other;
      continue;
    }
    base->startNewMessage();
    const std::string subject = "P" + std::to_string(process) + "-" + std::to_string(i);
    base->setSubject(subject);
    base->writeLine("text of " + subject);
    const std::uint16_t code = base->save();
    if (code == 0) {
      ++stored;
    } else if (code == 5) {
      ++taken;
    } else {
      ++other;
    }
    closeMsgBase(base);
  }
  if (FILE* f = std::fopen(report.c_str(), "w")) {
    std::fprintf(f, "%d %d %d\n", stored, taken, other);
    std::fclose(f);
  }
  ::_exit(0);
}

TEST(Concurrency, TwoProcessesSavingAtOnceLoseNothing) {
  TempDir t;
  const std::string dir = t.file("netmail");
  std::filesystem::create_directory(dir);
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    kids[k] = ::fork();
    ASSERT_GE(kids[k], 0);
    if (kids[k] == 0) {
      ::close(start[1]);
      saveMany(k, dir, t.file("report" + std::to_string(k)), start[0]);
    }
  }
  ::close(start[0]);
  ::close(start[1]);  // both children read end-of-file now and start together
  for (pid_t kid : kids) {
    int status = 0;
    ASSERT_EQ(::waitpid(kid, &status, 0), kid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  int stored = 0, taken = 0;
  for (int k = 0; k < 2; ++k) {
    int s = -1, tk = -1, o = -1;
    ASSERT_EQ(std::sscanf(readFile(t.file("report" + std::to_string(k))).c_str(), "%d %d %d", &s,
                          &tk, &o),
              3);
    EXPECT_EQ(o, 0) << "process " << k << " saw codes other than 0 and 5";
    EXPECT_EQ(s + tk, kPerProcess);
    stored += s;
    taken += tk;
  }

  // Every message is in the directory exactly once: numbered or temporary.
  std::map<std::string, int> seen;
  int numbered = 0, temporary = 0;
  for (const std::string& name : msgtest::listDir(dir)) {
    const std::string bytes = readFile(dir + "/" + name);
    const std::string subject = subjectOf(bytes);
    ++seen[subject];
    EXPECT_EQ(bytes.substr(190), "text of " + subject + "\r" + '\0') << name;
    if (name.size() > 4 && name.substr(name.size() - 4) == ".msg") {
      ++numbered;
    } else {
      ++temporary;
    }
  }
  EXPECT_EQ(numbered, stored);
  EXPECT_EQ(temporary, taken);
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(2 * kPerProcess));
  for (const auto& [subject, count] : seen) EXPECT_EQ(count, 1) << subject;
  std::printf("[ figures  ] %d messages stored, %d found their number taken\n", stored, taken);
}

}  // namespace
}  // namespace msgbase
