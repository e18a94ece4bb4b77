#pragma once
// The notification centre: named notifications delivered synchronously, on the posting thread,
// to every observer registered for the name at the moment of the post. Thread-safe: observers
// may be added, removed and posted to from any thread. An observer removed before or during a
// post on the same thread is not called afterwards.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Guarded.h"

namespace platform::foundation {

// User information: text keys, values of any type.
using UserInfo = std::map<std::string, std::any>;

struct Notification {
  std::string name;
  std::any object;                   // empty: no object
  std::optional<UserInfo> userInfo;  // absent: no user information
};

// What removes an observer. Removal is explicit (see removeObserver); dropping the token does
// not remove it.
class ObserverToken {
 public:
  ObserverToken() = default;
  bool isValid() const { return id_ != 0; }
  bool operator==(const ObserverToken&) const = default;

 private:
  friend class NotificationCenter;
  explicit ObserverToken(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

class NotificationCenter {
 public:
  static NotificationCenter& defaultCenter();

  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  ObserverToken addObserver(std::string name, std::function<void(const Notification&)> block);
  void removeObserver(const ObserverToken& token);

  void post(const Notification& notification);
  void post(std::string name, std::any object = {}, std::optional<UserInfo> userInfo = {});

 private:
  struct Observer;
  struct Observers {
    std::uint64_t nextId = 1;
    std::vector<std::shared_ptr<Observer>> list;  // in order of registration
  };
  Guarded<Observers> observers_;
};

}  // namespace platform::foundation
