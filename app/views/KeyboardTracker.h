#pragma once
// Watches the on-screen keyboard and reports, through one closure, a `Keyboard` snapshot each
// time the keyboard's height settles at a new value (changes of 10 points or less while it is
// up are not reported).

#include <functional>
#include <optional>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Geometry.h"

namespace sentrova {

struct Keyboard {
  enum class State { up, down };
  // Animation option bits: the curve sits in bits 16 and up; begin-from-current-state is bit 2.
  static constexpr unsigned beginFromCurrentState = 1u << 2;

  double duration = 0;
  unsigned options = 0;
  double height = 0;  // main screen height minus the top of the keyboard's end frame
  State state = State::down;
  platform::ui::Rect frame;

  // Reads a keyboard notification; absent when its user information lacks the end frame, the
  // curve or the duration (or one has another type).
  static std::optional<Keyboard> from(const platform::foundation::Notification& notification);
};

class KeyboardTracker {
 public:
  KeyboardTracker() = default;
  ~KeyboardTracker();
  KeyboardTracker(const KeyboardTracker&) = delete;
  KeyboardTracker& operator=(const KeyboardTracker&) = delete;

  std::function<void(const Keyboard&, bool isFirstChange)> completion;
  bool isFirstChange = true;

  const std::optional<Keyboard>& keyboard() const { return keyboard_; }
  // Every write runs the report rule.
  void setKeyboard(std::optional<Keyboard> keyboard);

  // Observes the six keyboard notifications (show, hide and frame changes, will and did) and
  // keeps `completion`, replacing an earlier one.
  void start(std::function<void(const Keyboard&, bool isFirstChange)> completion);
  void keyboardDidChange(const platform::foundation::Notification& notification);

 private:
  std::optional<Keyboard> keyboard_;
  std::vector<platform::foundation::ObserverToken> tokens_;
};

}  // namespace sentrova
