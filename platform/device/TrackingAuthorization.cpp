/*
 * Each request is counted, answered by whichever backend the slot holds at that moment, and handed
 * to the completion later on DispatchQueue::global(), never on the caller's stack.
 */
#include "platform/device/TrackingAuthorization.h"

#include <atomic>

#include "platform/foundation/BackendSlot.h"
#include "platform/foundation/Dispatch.h"

namespace platform::device {

namespace {

class NoTracking : public TrackingBackend {
 public:
  TrackingAuthorizationStatus answer() override { return TrackingAuthorizationStatus::denied; }
};

foundation::BackendSlot<TrackingBackend>& slot() {
  // Until a backend is installed the slot lends a NoTracking that answers denied, and the first
  // such use logs one line.
  static auto* slot = new foundation::BackendSlot<TrackingBackend>(
      "Tracking", [] { return std::make_shared<NoTracking>(); });
  return *slot;
}

std::atomic<int> requests{0};

}  // namespace

void TrackingAuthorization::use(std::shared_ptr<TrackingBackend> backend) {
  slot().install(std::move(backend));
}

void TrackingAuthorization::requestTrackingAuthorization(
    std::function<void(TrackingAuthorizationStatus)> completion) {
  requests.fetch_add(1);
  const TrackingAuthorizationStatus answer = slot().get()->answer();
  foundation::DispatchQueue::global().async([completion = std::move(completion), answer] {
    if (completion) completion(answer);
  });
}

int TrackingAuthorization::requestCount() { return requests.load(); }

}  // namespace platform::device
