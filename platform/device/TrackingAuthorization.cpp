#include "platform/device/TrackingAuthorization.h"

#include <atomic>
#include <mutex>

#include "platform/foundation/Dispatch.h"

namespace platform::device {

namespace {
std::mutex answerMutex;
std::optional<TrackingAuthorizationStatus> scripted;
std::atomic<int> requests{0};
}  // namespace

void TrackingAuthorization::requestTrackingAuthorization(
    std::function<void(TrackingAuthorizationStatus)> completion) {
  requests.fetch_add(1);
  TrackingAuthorizationStatus answer;
  {
    std::lock_guard lock(answerMutex);
    answer = scripted.value_or(TrackingAuthorizationStatus::denied);
  }
  foundation::DispatchQueue::global().async([completion = std::move(completion), answer] {
    if (completion) completion(answer);
  });
}

int TrackingAuthorization::requestCount() { return requests.load(); }

void TrackingAuthorization::setSimulatedAnswer(std::optional<TrackingAuthorizationStatus> answer) {
  std::lock_guard lock(answerMutex);
  scripted = answer;
}

}  // namespace platform::device
