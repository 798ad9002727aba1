// The dos tests' fixture: a fresh scratch directory for each test, removed with
// everything in it afterwards, and small helpers to put files into it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/scratch_dir.h"

namespace dos::testing {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.emplace("qb-dos");
    dir_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }

  // The full name of `rel` inside the temporary directory.
  std::string path(const std::string& rel) const { return dir_ + "/" + rel; }

  void writeFile(const std::string& rel, const std::string& content) const {
    scratch_->write(rel, content);
  }
  std::string readFile(const std::string& rel) const { return scratch_->read(rel); }
  void makeDir(const std::string& rel) const { scratch_->makeDir(rel); }
  bool present(const std::string& rel) const { return scratch_->exists(rel); }

  std::optional<test_support::ScratchDir> scratch_;
  std::string dir_;
};

}  // namespace dos::testing
