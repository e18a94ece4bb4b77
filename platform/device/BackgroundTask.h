#pragma once
// Background tasks: work the application asks to finish while it is not in front. A desktop
// program keeps running in the background, so a task only holds its identifier and its expiry
// handler until it is ended; expireAll() runs the handlers (the host at shutdown, tests).

#include <cstdint>
#include <functional>
#include <map>

namespace platform::device {

using BackgroundTaskIdentifier = std::uint64_t;
inline constexpr BackgroundTaskIdentifier kInvalidBackgroundTask = 0;

class BackgroundTask {
 public:
  static BackgroundTaskIdentifier begin(std::function<void()> expirationHandler);
  static void end(BackgroundTaskIdentifier identifier);  // unknown or invalid: nothing
  static std::size_t activeCount();
  // Runs the expiry handler of every task still active, on the main queue.
  static void expireAll();
};

}  // namespace platform::device
