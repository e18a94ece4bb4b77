#pragma once
// Permission to track the user across other companies' applications, answered on a global
// queue by the installed backend. Linux has no tracking (nothing is installed): every request is
// answered "denied". The simulated device may script another answer.

#include <functional>
#include <memory>

namespace platform::device {

enum class TrackingAuthorizationStatus { notDetermined, restricted, denied, authorized };

class TrackingBackend {
 public:
  virtual ~TrackingBackend() = default;
  virtual TrackingAuthorizationStatus answer() = 0;
};

class TrackingAuthorization {
 public:
  // Installs the backend (nullptr: none).
  static void use(std::shared_ptr<TrackingBackend> backend);
  static void requestTrackingAuthorization(
      std::function<void(TrackingAuthorizationStatus)> completion);
  static int requestCount();
};

}  // namespace platform::device
