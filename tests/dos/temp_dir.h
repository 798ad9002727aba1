// A fresh temporary directory for one test, removed with everything in it
// afterwards, and small helpers to put files into it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace dos::testing {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "qb-dos-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override {
    std::error_code ec;
    // Give back permissions a test took away, so that everything can go.
    for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(dir_, ec);
  }

  // The full name of `rel` inside the temporary directory.
  std::string path(const std::string& rel) const { return dir_ + "/" + rel; }

  void writeFile(const std::string& rel, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(path(rel)).parent_path());
    std::ofstream f(path(rel), std::ios::binary);
    f << content;
  }
  std::string readFile(const std::string& rel) const {
    std::ifstream f(path(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  void makeDir(const std::string& rel) const { std::filesystem::create_directories(path(rel)); }
  bool present(const std::string& rel) const { return std::filesystem::exists(path(rel)); }

  std::string dir_;
};

inline bool runningAsRoot() { return ::geteuid() == 0; }

}  // namespace dos::testing
