#pragma once
// The social-network SDK, told of the finished launch.
// Stand-in for an outside service that does not exist on this platform: it accepts its calls,
// logs one line when started and remembers what it was told (for tests). Credentials given to it
// are never logged.

#include <atomic>
#include <map>
#include <string>

namespace platform::outside {

class SocialSdk {
 public:
  static SocialSdk& shared();
  // Told that the application finished launching, with its launch options.
  bool applicationDidFinishLaunching(const std::map<std::string, std::string>& launchOptions);
  bool isLaunched() const { return launched_.load(); }

 private:
  std::atomic<bool> launched_{false};
};

}  // namespace platform::outside
