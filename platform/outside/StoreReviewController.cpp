/*
 * Counts review requests in a function-local static atomic shared by the whole process, and logs
 * one line per request.
 */
#include "platform/outside/StoreReviewController.h"

#include "platform/foundation/Log.h"

namespace platform::outside {

std::atomic<int>& StoreReviewController::count() {
  static std::atomic<int> requests{0};
  return requests;
}

void StoreReviewController::requestReview() {
  ++count();
  foundation::log("Store review: requested (nothing is shown on this platform)");
}

int StoreReviewController::requestCount() { return count().load(); }

}  // namespace platform::outside
