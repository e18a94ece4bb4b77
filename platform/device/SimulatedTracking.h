#pragma once
// The simulated device's answer to tracking requests: "denied", as on Linux, until a test
// scripts another.

#include <atomic>

#include "platform/device/TrackingAuthorization.h"

namespace platform::device {

class SimulatedTracking : public TrackingBackend {
 public:
  TrackingAuthorizationStatus answer() override { return answer_.load(); }
  void setAnswer(TrackingAuthorizationStatus answer) { answer_.store(answer); }

 private:
  std::atomic<TrackingAuthorizationStatus> answer_{TrackingAuthorizationStatus::denied};
};

}  // namespace platform::device
