// A temporary working directory for one story, removed with everything in it.
// The stories build paths with std::filesystem, so the directory is given as one.
#pragma once

#include <filesystem>

#include "tests/support/scratch_dir.h"

namespace e2e {

class ScratchDir : public test_support::ScratchDir {
 public:
  ScratchDir() : test_support::ScratchDir("qb-e2e") {}

  [[nodiscard]] std::filesystem::path path() const { return test_support::ScratchDir::path(); }
};

}  // namespace e2e
