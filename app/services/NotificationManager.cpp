/*
 * Defines the two payload-free channels, each built once on first use with its name and no payload
 * conversions, and never deleted.
 */
#include "services/NotificationManager.h"

namespace sentrova {

template <>
const NotificationManager<NoPayload>& NotificationManager<NoPayload>::historyWasUpdated() {
  static const auto* channel = new NotificationManager<NoPayload>{"history_was_updated", {}, {}};
  return *channel;
}

template <>
const NotificationManager<NoPayload>& NotificationManager<NoPayload>::somePapramsWasUpdated() {
  static const auto* channel =
      new NotificationManager<NoPayload>{"some_paprams_was_updated", {}, {}};
  return *channel;
}

}  // namespace sentrova
