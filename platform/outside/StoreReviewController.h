#pragma once
// The store's review request: the application asks, the platform decides whether anything is
// shown. Stand-in for an outside service that does not exist on this platform: each request is
// recorded and logged in one line; nothing is shown.

#include <atomic>

namespace platform::outside {

class StoreReviewController {
 public:
  static void requestReview();
  // The requests made since the process started.
  static int requestCount();

 private:
  static std::atomic<int>& count();
};

}  // namespace platform::outside
