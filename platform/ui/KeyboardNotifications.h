#pragma once
// The on-screen keyboard's notifications on the default notification centre, with their user
// information: the keyboard's frame at the end of its animation (a Rect in screen points), the
// animation curve (unsigned: 0 ease in-out, 1 ease in, 2 ease out, 3 linear, 7 the keyboard's
// own) and the animation duration (double, seconds).

namespace platform::ui::KeyboardNotification {

inline constexpr const char* willShow = "KeyboardWillShowNotification";
inline constexpr const char* didShow = "KeyboardDidShowNotification";
inline constexpr const char* willHide = "KeyboardWillHideNotification";
inline constexpr const char* didHide = "KeyboardDidHideNotification";
inline constexpr const char* willChangeFrame = "KeyboardWillChangeFrameNotification";
inline constexpr const char* didChangeFrame = "KeyboardDidChangeFrameNotification";

inline constexpr const char* frameEndKey = "KeyboardFrameEndUserInfoKey";
inline constexpr const char* animationCurveKey = "KeyboardAnimationCurveUserInfoKey";
inline constexpr const char* animationDurationKey = "KeyboardAnimationDurationUserInfoKey";

}  // namespace platform::ui::KeyboardNotification
