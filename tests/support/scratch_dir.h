// A fresh scratch directory for one test, removed with everything in it when
// the test is done, and whole-file reads and writes of byte strings. Every
// test directory builds its own temporary files on this one helper.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace test_support {

// The bytes of the file `name`; empty when it cannot be read.
[[nodiscard]] inline std::string readBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes `name` hold exactly `bytes`; false when it cannot be written.
inline bool writeBytes(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// A directory made by mkdtemp under the system's temporary directory. The
// destructor first gives the owner back every permission a test took away
// (a read-only directory cannot be emptied otherwise), then removes it all.
class ScratchDir {
 public:
  // `prefix` begins the directory's name, so that leftovers show their origin.
  // Throws std::runtime_error when no directory can be made: no test can run.
  explicit ScratchDir(std::string_view prefix = "qb-test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a scratch directory from " + pattern);
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    const auto all = std::filesystem::perms::owner_all;
    const auto add = std::filesystem::perm_options::add;
    std::filesystem::permissions(path_, all, add, ec);
    // Each directory gets its permissions back before the iterator enters it.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_symlink(ec)) std::filesystem::permissions(it->path(), all, add, ec);
      ec.clear();
    }
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // The directory, without a trailing slash.
  [[nodiscard]] const std::string& path() const { return path_; }
  // The directory with a trailing slash.
  [[nodiscard]] std::string dir() const { return path_ + "/"; }
  // The full name of `rel` inside the directory.
  [[nodiscard]] std::string file(std::string_view rel) const {
    return path_ + "/" + std::string(rel);
  }

  // Makes `rel` hold exactly `bytes`, making the directories on its way.
  void write(std::string_view rel, std::string_view bytes) const {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file(rel)).parent_path(), ec);
    writeBytes(file(rel), bytes);
  }
  // The bytes of `rel`; empty when it cannot be read.
  [[nodiscard]] std::string read(std::string_view rel) const { return readBytes(file(rel)); }
  [[nodiscard]] bool exists(std::string_view rel) const {
    return std::filesystem::exists(file(rel));
  }
  void makeDir(std::string_view rel) const { std::filesystem::create_directories(file(rel)); }

 private:
  std::string path_;
};

}  // namespace test_support
