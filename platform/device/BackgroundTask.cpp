/*
 * Keeps a process-wide registry mapping increasing identifiers to expiry handlers under one lock;
 * begin adds an entry, end removes one, and expireAll posts copies of the handlers to the main
 * queue.
 */
#include "platform/device/BackgroundTask.h"

#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Guarded.h"

namespace platform::device {

namespace {
struct Tasks {
  BackgroundTaskIdentifier next = 0;
  std::map<BackgroundTaskIdentifier, std::function<void()>> handlers;
};
foundation::Guarded<Tasks>& registry() {
  static auto* instance = new foundation::Guarded<Tasks>();
  return *instance;
}
}  // namespace

BackgroundTaskIdentifier BackgroundTask::begin(std::function<void()> expirationHandler) {
  auto tasks = registry().lock();
  // Pre-increment makes the first identifier 1, so kInvalidBackgroundTask (0) is never handed out.
  const auto id = ++tasks->next;
  tasks->handlers.emplace(id, std::move(expirationHandler));
  return id;
}

void BackgroundTask::end(BackgroundTaskIdentifier identifier) {
  registry().lock()->handlers.erase(identifier);
}

std::size_t BackgroundTask::activeCount() { return registry().lock()->handlers.size(); }

void BackgroundTask::expireAll() {
  // Empty handlers are skipped, and the lock is released before dispatching. Tasks stay registered
  // until each is ended.
  std::vector<std::function<void()>> handlers;
  {
    auto tasks = registry().lock();
    for (auto& [id, handler] : tasks->handlers) {
      if (handler) handlers.push_back(handler);
    }
  }
  for (auto& handler : handlers) foundation::DispatchQueue::main().async(handler);
}

}  // namespace platform::device
