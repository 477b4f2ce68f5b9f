// A fixture for runs of the real binary: a fresh directory holding the driver file, as a user's
// build directory does, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_platform.h"

namespace testing_support {

class DemoDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = MakeTempDirectory();
    std::filesystem::copy_file(DROMB_DRIVER_FILE, directory_ / "SVGA256.BGI");
  }
  void TearDown() override {
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
  }

  std::filesystem::path directory_;
};

}  // namespace testing_support
