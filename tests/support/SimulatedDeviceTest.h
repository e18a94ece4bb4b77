#pragma once
// A simulated test with a fresh simulated device installed: speaker, battery, accelerometer,
// camera and the window brightness record.

#include <memory>

#include "platform/host/SimulatedDevice.h"
#include "support/DataDirTest.h"

class SimulatedDeviceTest : public SimulatedTest {
 protected:
  void SetUp() override {
    SimulatedTest::SetUp();
    device_ = platform::host::SimulatedDevice::install();
  }
  void TearDown() override {
    device_.reset();
    SimulatedTest::TearDown();
  }
  platform::host::SimulatedDevice& device() { return *device_; }

 private:
  std::shared_ptr<platform::host::SimulatedDevice> device_;
};
