// The entry of both test programs: the unit/component/e2e binary runs on the simulated
// runtime, the threaded binary on the real one. Either way the tests run on the simulated
// device (a test may install a fresh one of its own), and no test writes into the user's own
// folders: the whole run gets a temporary data folder.

#include <gtest/gtest.h>

#include "platform/foundation/Paths.h"
#include "platform/foundation/Runtime.h"
#include "platform/host/SimulatedDevices.h"
#include "support/TempDir.h"

int main(int argc, char** argv) {
  using platform::foundation::Runtime;
  using platform::foundation::RuntimeKind;
#ifdef SENTROVA_TEST_RUNTIME_REAL
  Runtime::use(RuntimeKind::real);
#else
  Runtime::use(RuntimeKind::simulated);
#endif
  const auto devices = platform::host::SimulatedDevices::install();
  ::testing::InitGoogleTest(&argc, argv);
  TempDir dataDir("sentrova-run");
  platform::foundation::Paths::setDataDir(dataDir.path());
  return RUN_ALL_TESTS();
}
