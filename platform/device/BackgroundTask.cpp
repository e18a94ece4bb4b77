#include "platform/device/BackgroundTask.h"

#include <vector>

#include "platform/foundation/Dispatch.h"

namespace platform::device {

namespace {
struct Registry {
  std::mutex mutex;
  BackgroundTaskIdentifier next = 0;
  std::map<BackgroundTaskIdentifier, std::function<void()>> tasks;
};
Registry& registry() {
  static auto* instance = new Registry();
  return *instance;
}
}  // namespace

BackgroundTaskIdentifier BackgroundTask::begin(std::function<void()> expirationHandler) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  const auto id = ++r.next;
  r.tasks.emplace(id, std::move(expirationHandler));
  return id;
}

void BackgroundTask::end(BackgroundTaskIdentifier identifier) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.tasks.erase(identifier);
}

std::size_t BackgroundTask::activeCount() {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  return r.tasks.size();
}

void BackgroundTask::expireAll() {
  std::vector<std::function<void()>> handlers;
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& [id, handler] : r.tasks) {
      if (handler) handlers.push_back(handler);
    }
  }
  for (auto& handler : handlers) foundation::DispatchQueue::main().async(handler);
}

}  // namespace platform::device
