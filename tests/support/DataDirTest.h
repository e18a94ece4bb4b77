#pragma once
// Fixtures. DataDirTest gives each test its own empty data folder (config and state folders
// beneath it) and an empty standard settings store kept there. SimulatedTest also starts and ends
// each test with an empty simulation: virtual clocks at their start values and nothing pending.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "support/TempDir.h"

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::filesystem::path& dataDir() const { return dir_->path(); }

 private:
  std::unique_ptr<TempDir> dir_;
  std::optional<std::filesystem::path> previous_;
};

class SimulatedTest : public DataDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};
