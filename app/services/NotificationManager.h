#pragma once
// A typed notification channel on the default notification centre: a name plus optional
// conversions between a payload of type T and the notification's user information.
// Observers register with the default centre for the channel's `name` directly.
//
// The application's channels carry no payload (T = NoPayload):
//   NotificationManager<>::historyWasUpdated()      "history_was_updated"
//   NotificationManager<>::somePapramsWasUpdated()  "some_paprams_was_updated"

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/foundation/NotificationCenter.h"

namespace sentrova {

using NoPayload = std::monostate;

template <class T = NoPayload>
class NotificationManager {
 public:
  using UserInfo = platform::foundation::UserInfo;

  std::string name;
  std::function<UserInfo(const T&)> combineUserInfoDictionary;
  std::function<std::optional<T>(const UserInfo&)> parseUserInfoDictionary;

  // Posts `name` on the default centre, synchronously on this thread, with `object` and, when
  // there is a value and `combineUserInfoDictionary` is set, the user information made of it.
  void post(std::any object = {}, std::optional<T> value = std::nullopt) const {
    std::optional<UserInfo> userInfo;
    if (value && combineUserInfoDictionary) userInfo = combineUserInfoDictionary(*value);
    platform::foundation::NotificationCenter::defaultCenter().post(name, std::move(object),
                                                                   std::move(userInfo));
  }

  // The channels of the application (defined for T = NoPayload only).
  static const NotificationManager& historyWasUpdated();
  static const NotificationManager& somePapramsWasUpdated();
};

template <>
const NotificationManager<NoPayload>& NotificationManager<NoPayload>::historyWasUpdated();
template <>
const NotificationManager<NoPayload>& NotificationManager<NoPayload>::somePapramsWasUpdated();

}  // namespace sentrova
