/*
 * Every member holds the state's lock for one read or write, so a reader on another thread sees a
 * whole fed sample, never parts of two feeds.
 */
#include "platform/device/SimulatedAccelerometer.h"

namespace platform::device {

bool SimulatedAccelerometer::isAvailable() { return state_.lock()->available; }

std::optional<Acceleration> SimulatedAccelerometer::read() { return state_.lock()->current; }

void SimulatedAccelerometer::setAvailable(bool available) { state_.lock()->available = available; }

void SimulatedAccelerometer::feed(double x, double y, double z) {
  state_.lock()->current = Acceleration{x, y, z};
}

void SimulatedAccelerometer::feedNothing() { state_.lock()->current.reset(); }

}  // namespace platform::device
