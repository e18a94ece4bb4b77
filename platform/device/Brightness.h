#pragma once
// The brightness of the application's own window, 0 (black picture) to 1 (as drawn), as a
// phone's screen brightness belongs to the application in front. The host dims the window's
// picture by it; the machine's backlight is never touched, so nothing outlives the program.
// Values outside 0..1 are clamped (50 is full brightness).

#include <functional>
#include <utility>
#include <vector>

#include "platform/foundation/Guarded.h"

namespace platform::device {

class Brightness {
 public:
  static Brightness& shared();

  void set(double value);  // main thread
  double value() const;

  // Told every set value (after clamping), on the thread that sets it. For hosts and the
  // simulated device's record; returns an id for removeObserver.
  int addObserver(std::function<void(double)> observer);
  void removeObserver(int id);

 private:
  Brightness() = default;
  struct State {
    double value = 1.0;
    int nextId = 0;
    std::vector<std::pair<int, std::function<void(double)>>> observers;
  };
  foundation::Guarded<State> state_;
};

}  // namespace platform::device
