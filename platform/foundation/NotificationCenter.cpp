#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>

namespace platform::foundation {

struct NotificationCenter::Observer {
  std::uint64_t id;
  std::string name;
  std::function<void(const Notification&)> block;
  std::atomic<bool> removed{false};
};

NotificationCenter& NotificationCenter::defaultCenter() {
  static auto* center = new NotificationCenter;  // never destroyed
  return *center;
}

ObserverToken NotificationCenter::addObserver(std::string name,
                                              std::function<void(const Notification&)> block) {
  std::lock_guard lock(mutex_);
  const std::uint64_t id = nextId_++;
  auto observer = std::make_shared<Observer>();
  observer->id = id;
  observer->name = std::move(name);
  observer->block = std::move(block);
  observers_.push_back(std::move(observer));
  return ObserverToken(id);
}

void NotificationCenter::removeObserver(const ObserverToken& token) {
  std::lock_guard lock(mutex_);
  const auto it = std::find_if(observers_.begin(), observers_.end(),
                               [&](const auto& o) { return o->id == token.id_; });
  if (it == observers_.end()) return;
  (*it)->removed = true;
  observers_.erase(it);
}

void NotificationCenter::post(const Notification& notification) {
  std::vector<std::shared_ptr<Observer>> matching;
  {
    std::lock_guard lock(mutex_);
    for (const auto& o : observers_)
      if (o->name == notification.name) matching.push_back(o);
  }
  // Called without the lock, so that an observer may post, add or remove observers.
  for (const auto& o : matching) {
    if (!o->removed && o->block) o->block(notification);
  }
}

void NotificationCenter::post(std::string name, std::any object, std::optional<UserInfo> userInfo) {
  post(Notification{std::move(name), std::move(object), std::move(userInfo)});
}

}  // namespace platform::foundation
