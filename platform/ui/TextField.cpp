#include "platform/ui/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/gfx/Font.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace platform::ui {

namespace fd = platform::foundation;

namespace {
TextField*& current() {
  static TextField* field = nullptr;
  return field;
}

// Number of characters (code points) of UTF-8 text.
std::size_t characters(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

TextField::TextField() : TextField(Rect{0, 0, 200, 34}) {}

TextField::TextField(Rect frame) : Control(frame) {
  label_ = std::make_shared<Label>();
  label_->setUserInteractionEnabled(false);
  addSubview(label_);
  refresh();
}

TextField::~TextField() {
  if (current() == this) current() = nullptr;
}

void TextField::setText(std::string text) {
  text_ = std::move(text);
  refresh();
}

void TextField::setPlaceholder(std::string placeholder) {
  placeholder_ = std::move(placeholder);
  refresh();
}

void TextField::setFont(gfx::Font font) { label_->setFont(std::move(font)); }

void TextField::setTextColor(Color color) {
  textColor_ = color;
  refresh();
}

void TextField::setSecureTextEntry(bool secure) {
  secure_ = secure;
  refresh();
}

void TextField::refresh() {
  if (text_.empty()) {
    label_->setText(placeholder_);
    label_->setTextColor(Color::rgba(0.24, 0.24, 0.26, 0.3));
    return;
  }
  std::string shown;
  if (secure_) {
    for (std::size_t i = 0; i < characters(text_); ++i) shown += "\xE2\x80\xA2";  // bullet
  } else {
    shown = text_;
  }
  label_->setText(shown);
  label_->setTextColor(textColor_);
}

void TextField::layoutSubviews() {
  Control::layoutSubviews();
  label_->setFrame(bounds());
}

bool TextField::isFirstResponder() const { return current() == this; }
TextField* TextField::firstResponder() { return current(); }

double TextField::keyboardHeight(KeyboardType type) {
  double bottom = DeviceProfile::current().safeAreaInsets.bottom;
  return (type == KeyboardType::numberPad ? 216 : 260) + bottom;
}

void TextField::postKeyboard(bool showing) {
  Size screen = DeviceProfile::current().screenSize;
  double height = keyboardHeight(keyboardType);
  Rect end = showing ? Rect{0, screen.height - height, screen.width, height}
                     : Rect{0, screen.height, screen.width, height};
  fd::UserInfo info{{KeyboardNotification::frameEndKey, end},
                    {KeyboardNotification::animationCurveKey, 7u},
                    {KeyboardNotification::animationDurationKey, kKeyboardAnimationDuration}};
  auto& center = fd::NotificationCenter::defaultCenter();
  center.post(showing ? KeyboardNotification::willShow : KeyboardNotification::willHide, {}, info);
  center.post(KeyboardNotification::willChangeFrame, {}, info);
  center.post(showing ? KeyboardNotification::didShow : KeyboardNotification::didHide, {}, info);
  center.post(KeyboardNotification::didChangeFrame, {}, info);
}

bool TextField::becomeFirstResponder() {
  if (!isEnabled()) return false;
  if (current() == this) return true;
  bool keyboardUp = current() != nullptr;
  if (TextField* other = current()) {
    current() = nullptr;
    other->sendActions(ControlEvent::editingDidEnd);
  }
  current() = this;
  sendActions(ControlEvent::editingDidBegin);
  // Another field had the keyboard up: it stays, only its frame may change.
  if (!keyboardUp) postKeyboard(true);
  return true;
}

bool TextField::resignFirstResponder() {
  if (current() != this) return false;
  current() = nullptr;
  sendActions(ControlEvent::editingDidEnd);
  postKeyboard(false);
  return true;
}

bool TextField::endEditing(View& view) {
  TextField* field = current();
  if (!field || !field->isDescendantOf(&view)) return false;
  return field->resignFirstResponder();
}

void TextField::insertText(const std::string& typed) {
  std::string accepted;
  for (char c : typed)
    if (keyboardType != KeyboardType::numberPad || (c >= '0' && c <= '9')) accepted += c;
  if (accepted.empty()) return;
  text_ += accepted;
  refresh();
  sendActions(ControlEvent::editingChanged);
}

void TextField::deleteBackward() {
  if (text_.empty()) return;
  std::size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  text_.erase(end);
  refresh();
  sendActions(ControlEvent::editingChanged);
}

void TextField::touchesEnded(const TouchList& touches, const Event* event) {
  bool inside = pointInside(touches.front()->location(this), event);
  Control::touchesEnded(touches, event);
  if (inside) becomeFirstResponder();
}

}  // namespace platform::ui
