#pragma once
// The simulated device's accelerometer: every sample reads the acceleration last fed (in g);
// feedNothing() makes samples come without data.

#include <mutex>

#include "platform/device/Accelerometer.h"

namespace platform::device {

class SimulatedAccelerometer : public AccelerometerSource {
 public:
  bool isAvailable() override;
  std::optional<Acceleration> read() override;

  void setAvailable(bool available);
  void feed(double x, double y, double z);
  void feedNothing();

 private:
  std::mutex mutex_;
  bool available_ = true;
  std::optional<Acceleration> current_ = Acceleration{0, 0, -1};
};

}  // namespace platform::device
