/*
 * Points the shared data folder at a fresh temporary folder for each test and restores the
 * previous one afterwards; SimulatedTest also resets the simulation around both.
 */
#include "support/DataDirTest.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/UserDefaults.h"

using platform::foundation::Paths;
using platform::foundation::Simulation;
using platform::foundation::UserDefaults;

void DataDirTest::SetUp() {
  dir_ = std::make_unique<TempDir>();
  previous_ = Paths::dataDir();
  Paths::setDataDir(dir_->path());
  UserDefaults::resetStandard();  // an empty settings store in the new folder
}

void DataDirTest::TearDown() {
  // The previous folder, or an empty path when there was none, is put back before the temporary
  // folder is deleted.
  Paths::setDataDir(previous_.value_or(std::filesystem::path{}));
  UserDefaults::resetStandard();  // unsaved values go with the test
  dir_.reset();
}

void SimulatedTest::SetUp() {
  Simulation::reset();
  DataDirTest::SetUp();
}

void SimulatedTest::TearDown() {
  Simulation::reset();
  DataDirTest::TearDown();
}
