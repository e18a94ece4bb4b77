#pragma once
// Permission to track the user across other companies' applications. This platform has no
// tracking: a request is answered "denied", on a global queue. A simulated device may script
// another answer.

#include <functional>
#include <optional>

namespace platform::device {

enum class TrackingAuthorizationStatus { notDetermined, restricted, denied, authorized };

class TrackingAuthorization {
 public:
  static void requestTrackingAuthorization(
      std::function<void(TrackingAuthorizationStatus)> completion);
  static int requestCount();
  // Scripted answer of a simulated device; nullopt restores the platform's own ("denied").
  static void setSimulatedAnswer(std::optional<TrackingAuthorizationStatus> answer);
};

}  // namespace platform::device
