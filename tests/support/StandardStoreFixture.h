#pragma once
// Points the standard settings store at a fresh, empty data folder for the length of a test.

#include <gtest/gtest.h>

#include <memory>

#include "support/TempFolder.h"

namespace sentrova_test {

class StandardStoreFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Drops the values not yet synchronised and reloads the store from its file, as a new
  // process would.
  void restartStore();
  const TempFolder& dataFolder() const { return *folder_; }

 private:
  std::unique_ptr<TempFolder> folder_;
};

}  // namespace sentrova_test
