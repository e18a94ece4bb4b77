#pragma once
// Asks once, shortly after launch, for permission to track the user.

#include <atomic>
#include <functional>

namespace sentrova {

class AppTrackingTransparencyService {
 public:
  static constexpr double kRequestDelay = 1.0;

  static AppTrackingTransparencyService& shared();
  AppTrackingTransparencyService() = default;

  // 1.0 s later, on the main queue, asks the platform; when the answer comes (on the platform's
  // thread) sets isAuthorized and calls `completion`, if given, with it.
  void requestTracking(std::function<void(bool)> completion = nullptr);
  bool isAuthorized() const { return isAuthorized_.load(); }

 private:
  std::atomic<bool> isAuthorized_{false};
};

}  // namespace sentrova
