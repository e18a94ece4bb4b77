#pragma once
// An input event handed to touch handlers alongside the touches it concerns.

#include <vector>

namespace platform::ui {

class Touch;

class Event {
 public:
  enum class Type { touches, motion, presses };
  Type type = Type::touches;
  double timestamp = 0;
  std::vector<Touch*> allTouches;
};

}  // namespace platform::ui
