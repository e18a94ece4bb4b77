#pragma once
// A simulated test with a fresh simulated device installed: speaker, battery, accelerometer,
// camera and the window brightness record.

#include <memory>

#include "platform/host/SimulatedDevices.h"
#include "support/DataDirTest.h"

class SimulatedDeviceTest : public SimulatedTest {
 protected:
  void SetUp() override {
    SimulatedTest::SetUp();
    device_ = platform::host::SimulatedDevices::install();
  }
  void TearDown() override {
    device_.reset();
    SimulatedTest::TearDown();
  }
  platform::host::SimulatedDevices& device() { return *device_; }

 private:
  std::shared_ptr<platform::host::SimulatedDevices> device_;
};
