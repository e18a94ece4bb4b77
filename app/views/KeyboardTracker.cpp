/*
 * Turns the keyboard notifications into Keyboard snapshots and filters them before reporting. Each
 * notification goes through keyboardDidChange, which parses it with Keyboard::from and stores the
 * result through setKeyboard, where the report rule runs. The destructor hands back the tokens
 * kept by start.
 */
#include "views/KeyboardTracker.h"

#include <any>
#include <cmath>

#include "platform/ui/DeviceProfile.h"
#include "platform/ui/KeyboardNotifications.h"

namespace sentrova {

namespace fd = platform::foundation;
namespace ui = platform::ui;

namespace {
// std::any_cast on a pointer yields null when the stored type is not exactly T, so a wrong type
// counts as missing.
template <class T>
const T* member(const fd::UserInfo& info, const char* key) {
  auto it = info.find(key);
  return it == info.end() ? nullptr : std::any_cast<T>(&it->second);
}
}  // namespace

std::optional<Keyboard> Keyboard::from(const fd::Notification& notification) {
  if (!notification.userInfo) return std::nullopt;
  const auto& info = *notification.userInfo;
  const auto* frame = member<ui::Rect>(info, ui::KeyboardNotification::frameEndKey);
  const auto* curve = member<unsigned>(info, ui::KeyboardNotification::animationCurveKey);
  const auto* duration = member<double>(info, ui::KeyboardNotification::animationDurationKey);
  if (!frame || !curve || !duration) return std::nullopt;
  Keyboard keyboard;
  keyboard.frame = *frame;
  keyboard.duration = *duration;
  // On an 844-high screen, an end frame starting at y 508 gives 336, which is up; a frame starting
  // at 844 or lower gives 0 or less, which is down.
  keyboard.height = ui::DeviceProfile::current().screenSize.height - frame->minY();
  keyboard.state = keyboard.height < 100 ? State::down : State::up;
  // A curve of 7 becomes 7 << 16 = 458752, and adding bit 2 gives 458756.
  keyboard.options = (*curve << 16) | beginFromCurrentState;
  return keyboard;
}

KeyboardTracker::~KeyboardTracker() {
  for (const auto& token : tokens_) fd::NotificationCenter::defaultCenter().removeObserver(token);
}

void KeyboardTracker::setKeyboard(std::optional<Keyboard> keyboard) {
  auto previous = keyboard_;
  keyboard_ = std::move(keyboard);
  if (!keyboard_) return;
  // Wobbles are skipped only when there is a previous snapshot and the keyboard stands above 100.
  // The first snapshot, any drop to 100 or below and any change of more than 10 points are
  // reported.
  if (previous && keyboard_->height > 100 && std::abs(keyboard_->height - previous->height) <= 10)
    return;
  if (completion) completion(*keyboard_, isFirstChange);
  isFirstChange = false;
}

void KeyboardTracker::start(std::function<void(const Keyboard&, bool)> newCompletion) {
  // Observers are added once; a later start only swaps the closure.
  if (tokens_.empty()) {
    namespace kn = ui::KeyboardNotification;
    for (const char* name : {kn::willShow, kn::didShow, kn::willHide, kn::didHide,
                             kn::willChangeFrame, kn::didChangeFrame})
      tokens_.push_back(fd::NotificationCenter::defaultCenter().addObserver(
          name, [this](const fd::Notification& n) { keyboardDidChange(n); }));
  }
  completion = std::move(newCompletion);
}

void KeyboardTracker::keyboardDidChange(const fd::Notification& notification) {
  if (auto keyboard = Keyboard::from(notification)) setKeyboard(std::move(keyboard));
}

}  // namespace sentrova
