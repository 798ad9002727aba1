// What the configuration tests share: a scratch directory removed with its
// files, and table case descriptions turned into test names.
#pragma once

#include <cctype>
#include <string>

#include "tests/support/scratch_dir.h"

namespace config_test {

// A table case's description as a test name (letters and digits, else '_').
inline std::string caseName(const char* what) {
  std::string name;
  for (; *what != '\0'; ++what)
    name += std::isalnum(static_cast<unsigned char>(*what)) != 0 ? *what : '_';
  return name;
}

class TempDir : public test_support::ScratchDir {
 public:
  TempDir() : ScratchDir("qbcfg") {}
};

}  // namespace config_test
