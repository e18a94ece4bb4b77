#include "platform/device/Brightness.h"

#include <algorithm>
#include <cmath>

namespace platform::device {

Brightness& Brightness::shared() {
  static auto* instance = new Brightness();
  return *instance;
}

void Brightness::set(double value) {
  value = std::isnan(value) ? 1.0 : std::clamp(value, 0.0, 1.0);
  std::vector<std::function<void(double)>> observers;
  {
    std::lock_guard lock(mutex_);
    value_ = value;
    for (auto& [id, observer] : observers_) observers.push_back(observer);
  }
  for (auto& observer : observers) observer(value);
}

double Brightness::value() const {
  std::lock_guard lock(mutex_);
  return value_;
}

int Brightness::addObserver(std::function<void(double)> observer) {
  std::lock_guard lock(mutex_);
  observers_.emplace_back(++nextId_, std::move(observer));
  return nextId_;
}

void Brightness::removeObserver(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace platform::device
