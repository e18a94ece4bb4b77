/*
 * Holds the answer to the tracking request. The request is asked on the main queue after a delay,
 * and the answer is recorded atomically because it arrives on another thread.
 */
#include "services/AppTrackingTransparencyService.h"

#include "platform/device/TrackingAuthorization.h"
#include "platform/foundation/Dispatch.h"

namespace sentrova {

using platform::device::TrackingAuthorization;
using platform::device::TrackingAuthorizationStatus;

AppTrackingTransparencyService& AppTrackingTransparencyService::shared() {
  // Never freed, so the `this` captured by the delayed closures stays valid for the life of the
  // process.
  static auto* instance = new AppTrackingTransparencyService();
  return *instance;
}

void AppTrackingTransparencyService::requestTracking(std::function<void(bool)> completion) {
  platform::foundation::DispatchQueue::main().asyncAfter(
      kRequestDelay, [this, completion = std::move(completion)] {
        TrackingAuthorization::requestTrackingAuthorization(
            [this, completion](TrackingAuthorizationStatus status) {
              const bool authorized = status == TrackingAuthorizationStatus::authorized;
              // Stored before `completion` runs, so `isAuthorized` already gives the new answer
              // inside the callback.
              isAuthorized_.store(authorized);
              if (completion) completion(authorized);
            });
      });
}

}  // namespace sentrova
