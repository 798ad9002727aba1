// What the generator's tests share: the real mklist run in a scratch directory,
// and the list executable and its area file read back byte by byte, as the
// viewer reads them: the list start from the MZ header, the list header's six
// texts and kind, and the .INF's 49-byte records; a file base's files made
// with their dates, and its list's lines.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace mklist_test {

inline unsigned u8(const std::string& s, std::size_t at) {
  return static_cast<unsigned char>(s.at(at));
}
inline unsigned u16(const std::string& s, std::size_t at) {
  return u8(s, at) | (u8(s, at + 1) << 8);
}
inline std::uint32_t u32(const std::string& s, std::size_t at) {
  return u16(s, at) | (static_cast<std::uint32_t>(u16(s, at + 2)) << 16);
}

// Where the list header starts, as the MZ header declares it.
inline std::size_t listStart(const std::string& exe) {
  const unsigned last = u16(exe, 2);
  const unsigned pages = u16(exe, 4);
  return last == 0 ? pages * 512u : (pages - 1) * 512u + last;
}

struct Header {
  std::vector<std::string> fields;
  unsigned kind = 0;
  std::size_t textStart = 0;
};

inline Header readHeader(const std::string& exe) {
  Header h;
  std::size_t at = listStart(exe);
  for (int i = 0; i < 6; ++i) {
    const unsigned n = u8(exe, at);
    h.fields.push_back(exe.substr(at + 1, n));
    at += 1 + n;
  }
  h.kind = u8(exe, at);
  h.textStart = at + 1;
  return h;
}

struct InfRecord {
  int number;
  std::string name;
  std::uint32_t offset;
};

inline std::vector<InfRecord> readInf(const std::string& inf) {
  std::vector<InfRecord> out;
  for (std::size_t at = 0; at + 49 <= inf.size(); at += 49) {
    out.push_back({static_cast<std::int16_t>(u16(inf, at)), inf.substr(at + 3, u8(inf, at + 2)),
                   u32(inf, at + 43)});
    EXPECT_EQ(u16(inf, at + 47), 0u);
  }
  return out;
}

class MklistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.emplace("mklist_test");
    dir_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  void writeFile(const std::string& name, const std::string& data) const {
    scratch_->write(name, data);
  }
  std::string readFile(const std::string& name) const { return scratch_->read(name); }

  // Runs mklist with `args` (already quoted for the shell) in the scratch
  // directory, its output in stdout.txt and stderr.txt; returns its exit status.
  int mklist(const std::string& args) const {
    const std::string cmd =
        "cd '" + dir_.string() + "' && '" MKLIST_BINARY "' " + args + " >stdout.txt 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  std::optional<test_support::ScratchDir> scratch_;
  std::filesystem::path dir_;
};

// 2026-12-20 12:00 UTC, the date every file of a file base test has unless it
// says otherwise.
inline constexpr std::time_t kDec20 = 1797768000;
inline constexpr std::time_t kDay = 86400;

// A file base in the scratch directory, made into ALL.EXE with TZ=UTC, so that
// the dates shown are the ones set.
class FileBase : public MklistTest {
 protected:
  void SetUp() override {
    MklistTest::SetUp();
    const char* tz = std::getenv("TZ");
    if (tz != nullptr) savedTz_ = tz;
    setenv("TZ", "UTC", 1);
  }
  void TearDown() override {
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    MklistTest::TearDown();
  }
  // A file of `size` bytes dated `when`.
  void diskFile(const std::string& name, std::size_t size, std::time_t when = kDec20) const {
    writeFile(name, std::string(size, 'x'));
    setDate(name, when);
  }
  void setDate(const std::string& name, std::time_t when = kDec20) const {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path(name).c_str(), times, 0), 0) << name;
  }
  int run(const std::string& args) const { return mklist("--out ALL.EXE " + args); }
  // The list text as written, split into its CR LF lines.
  std::vector<std::string> lines() const {
    const std::string exe = readFile("ALL.EXE");
    const std::string text = exe.substr(readHeader(exe).textStart);
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      EXPECT_NE(end, std::string::npos) << "a line without CR LF: " << text.substr(at);
      if (end == std::string::npos) break;
      out.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return out;
  }
  // The lines after an area's heading and its rule.
  std::vector<std::string> body() const {
    std::vector<std::string> all = lines();
    return all.size() < 2 ? all : std::vector<std::string>(all.begin() + 2, all.end());
  }

 private:
  std::optional<std::string> savedTz_;
};

}  // namespace mklist_test
