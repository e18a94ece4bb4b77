/*
 * Keeps one process-wide SDK that logs only the first launch notice, ignores the launch options
 * and always returns true.
 */
#include "platform/outside/SocialSdk.h"

#include "platform/foundation/Log.h"

namespace platform::outside {

using foundation::log;

SocialSdk& SocialSdk::shared() {
  static auto* sdk = new SocialSdk();
  return *sdk;
}

bool SocialSdk::applicationDidFinishLaunching(const std::map<std::string, std::string>&) {
  if (!launched_.exchange(true)) log("Social SDK: launch finished");
  return true;
}

}  // namespace platform::outside
