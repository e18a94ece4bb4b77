/*
 * Keeps the observers in a guarded list, each under a fresh id. A post copies the matching
 * observers' shared pointers under the lock and calls their blocks outside it. removeObserver sets
 * the removed flag before erasing the entry, so a post already holding a copy skips that observer,
 * while shared ownership keeps its block alive.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>

namespace platform::foundation {

struct NotificationCenter::Observer {
  std::uint64_t id;
  std::string name;
  std::function<void(const Notification&)> block;
  // Atomic, as a removal on another thread may set it while a post reads it.
  std::atomic<bool> removed{false};
};

NotificationCenter& NotificationCenter::defaultCenter() {
  static auto* center = new NotificationCenter;  // never destroyed
  return *center;
}

ObserverToken NotificationCenter::addObserver(std::string name,
                                              std::function<void(const Notification&)> block) {
  auto observers = observers_.lock();
  // Ids start at 1, so the default token's id 0 never matches an observer.
  const std::uint64_t id = observers->nextId++;
  auto observer = std::make_shared<Observer>();
  observer->id = id;
  observer->name = std::move(name);
  observer->block = std::move(block);
  observers->list.push_back(std::move(observer));
  return ObserverToken(id);
}

void NotificationCenter::removeObserver(const ObserverToken& token) {
  auto observers = observers_.lock();
  auto& list = observers->list;
  const auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& o) { return o->id == token.id_; });
  // An unknown token, an already removed one or the default one does nothing.
  if (it == list.end()) return;
  (*it)->removed = true;
  list.erase(it);
}

void NotificationCenter::post(const Notification& notification) {
  std::vector<std::shared_ptr<Observer>> matching;
  {
    auto observers = observers_.lock();
    for (const auto& o : observers->list)
      if (o->name == notification.name) matching.push_back(o);
  }
  // Called without the lock, so that an observer may post, add or remove observers.
  for (const auto& o : matching) {
    // An empty block is skipped rather than called.
    if (!o->removed && o->block) o->block(notification);
  }
}

void NotificationCenter::post(std::string name, std::any object, std::optional<UserInfo> userInfo) {
  post(Notification{std::move(name), std::move(object), std::move(userInfo)});
}

}  // namespace platform::foundation
