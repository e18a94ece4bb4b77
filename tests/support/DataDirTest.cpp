#include "support/DataDirTest.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/Runtime.h"

using platform::foundation::Paths;
using platform::foundation::Simulation;

void DataDirTest::SetUp() {
  dir_ = std::make_unique<TempDir>();
  previous_ = Paths::dataDir();
  Paths::setDataDir(dir_->path());
}

void DataDirTest::TearDown() {
  Paths::setDataDir(previous_.value_or(std::filesystem::path{}));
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
