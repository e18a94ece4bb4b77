#include "platform/device/SimulatedAccelerometer.h"

namespace platform::device {

bool SimulatedAccelerometer::isAvailable() {
  std::lock_guard lock(mutex_);
  return available_;
}

std::optional<Acceleration> SimulatedAccelerometer::read() {
  std::lock_guard lock(mutex_);
  return current_;
}

void SimulatedAccelerometer::setAvailable(bool available) {
  std::lock_guard lock(mutex_);
  available_ = available;
}

void SimulatedAccelerometer::feed(double x, double y, double z) {
  std::lock_guard lock(mutex_);
  current_ = Acceleration{x, y, z};
}

void SimulatedAccelerometer::feedNothing() {
  std::lock_guard lock(mutex_);
  current_.reset();
}

}  // namespace platform::device
