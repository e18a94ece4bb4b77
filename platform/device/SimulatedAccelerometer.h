#pragma once
// The simulated device's accelerometer: every sample reads the acceleration last fed (in g);
// feedNothing() makes samples come without data.

#include "platform/device/Accelerometer.h"
#include "platform/foundation/Guarded.h"

namespace platform::device {

class SimulatedAccelerometer : public AccelerometerSource {
 public:
  bool isAvailable() override;
  std::optional<Acceleration> read() override;

  void setAvailable(bool available);
  void feed(double x, double y, double z);
  void feedNothing();

 private:
  struct State {
    bool available = true;
    std::optional<Acceleration> current = Acceleration{0, 0, -1};
  };
  foundation::Guarded<State> state_;
};

}  // namespace platform::device
