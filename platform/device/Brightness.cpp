/*
 * Holds one process-wide brightness and its observers under a guard; set stores the clamped value,
 * then calls every observer.
 */
#include "platform/device/Brightness.h"

#include <algorithm>
#include <cmath>

namespace platform::device {

Brightness& Brightness::shared() {
  static auto* instance = new Brightness();
  return *instance;
}

void Brightness::set(double value) {
  // NaN becomes 1.0; 1.5 becomes 1 and -0.2 becomes 0.
  value = std::isnan(value) ? 1.0 : std::clamp(value, 0.0, 1.0);
  std::vector<std::function<void(double)>> observers;
  {
    auto state = state_.lock();
    state->value = value;
    for (auto& [id, observer] : state->observers) observers.push_back(observer);
  }
  // Observers are copied and called after the lock is released, so one may add or remove observers
  // or read value without deadlocking.
  for (auto& observer : observers) observer(value);
}

double Brightness::value() const { return state_.lock()->value; }

int Brightness::addObserver(std::function<void(double)> observer) {
  auto state = state_.lock();
  // Ids start at 1 and are never reused.
  state->observers.emplace_back(++state->nextId, std::move(observer));
  return state->nextId;
}

void Brightness::removeObserver(int id) {
  auto state = state_.lock();
  std::erase_if(state->observers, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace platform::device
