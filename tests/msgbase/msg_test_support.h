// Helpers shared by the message base tests: a temporary directory that is
// removed afterwards, and whole-file reads and writes of byte strings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace msgtest {

// The message base tests' scratch directory; dir() ends with a slash.
class TempDir : public test_support::ScratchDir {
 public:
  TempDir() : ScratchDir("qb-msgbase") {}
};

inline std::string readFile(const std::string& name) { return test_support::readBytes(name); }

inline void writeFile(const std::string& name, const std::string& bytes) {
  test_support::writeBytes(name, bytes);
}

// The names in `dir`, sorted.
inline std::vector<std::string> listDir(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline std::uint16_t word(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

inline std::uint32_t dword(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(word(bytes, at)) |
         (static_cast<std::uint32_t>(word(bytes, at + 2)) << 16);
}

}  // namespace msgtest
