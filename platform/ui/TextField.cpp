/*
 * Implements a one-line field whose Label subview shows either the placeholder or the text,
 * rebuilt by refresh after each change. A single static pointer records which field is first
 * responder; becoming and resigning send editing actions and post keyboard notifications. Every
 * edit, whether typed, pasted or deleted, goes through replace, which clamps the range, asks the
 * delegate, edits plain or attributed text and sends editingChanged.
 */
#include "platform/ui/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/gfx/Font.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace fd = platform::foundation;

namespace {
// One slot shared by every field; the destructor clears it, so it never points at a destroyed
// field.
TextField*& current() {
  static TextField* field = nullptr;
  return field;
}

constexpr const char* kBullet = "\xE2\x80\xA2";

// The offset of the character that ends UTF-8 text (0 for none).
std::size_t lastCharacterStart(const std::string& text) {
  std::size_t end = text.empty() ? 0 : text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

// One bullet per character, each with the attributes of the character it hides.
gfx::AttributedString bullets(const gfx::AttributedString& text) {
  gfx::AttributedString out;
  const std::string& s = text.string();
  // attributesAt takes a UTF-16 offset, so this counter advances by each character's UTF-16
  // length: 1 for most characters, 2 for a four-byte UTF-8 one.
  std::size_t index16 = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t next = i + 1;
    while (next < s.size() && (static_cast<unsigned char>(s[next]) & 0xC0) == 0x80) ++next;
    out.append(gfx::AttributedString(kBullet, text.attributesAt(index16)));
    index16 += gfx::utf16Length(std::string_view(s).substr(i, next - i));
    i = next;
  }
  return out;
}
}  // namespace

TextField::TextField() : TextField(Rect{0, 0, 200, 34}) {}

TextField::TextField(Rect frame) : Control(frame) {
  label_ = std::make_shared<Label>();
  label_->setUserInteractionEnabled(false);
  addSubview(label_);
  // Shows the empty placeholder state from construction on.
  refresh();
}

TextField::~TextField() {
  if (current() == this) current() = nullptr;
}

void TextField::setText(std::string text) {
  text_ = std::move(text);
  attributed_.reset();
  refresh();
}

void TextField::setAttributedText(gfx::AttributedString text) {
  text_ = text.string();
  attributed_ = std::move(text);
  refresh();
}

void TextField::setTextAlignment(gfx::TextAlignment alignment) {
  alignment_ = alignment;
  label_->setTextAlignment(alignment);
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
    // The placeholder ignores textColor_ and always uses this faint gray.
    label_->setTextColor(Color::rgba(0.24, 0.24, 0.26, 0.3));
    return;
  }
  gfx::AttributedString shown = attributed_ ? *attributed_ : gfx::AttributedString(text_);
  if (secure_) shown = bullets(shown);
  // Attributed text keeps its runs; plain text goes through setText so the label's own font and
  // alignment apply.
  if (attributed_)
    label_->setAttributedText(std::move(shown));
  else
    label_->setText(shown.string());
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
  // A number pad is 216 points tall, any other keyboard 260, plus the bottom safe-area inset: with
  // an inset of 34 a default keyboard is 294.
  return (type == KeyboardType::numberPad ? 216 : 260) + bottom;
}

void TextField::postKeyboard(bool showing) {
  Size screen = DeviceProfile::current().screenSize;
  double height = keyboardHeight(keyboardType);
  // The hidden frame starts at the screen's bottom edge, just off screen.
  Rect end = showing ? Rect{0, screen.height - height, screen.width, height}
                     : Rect{0, screen.height, screen.width, height};
  fd::UserInfo info{{KeyboardNotification::frameEndKey, end},
                    {KeyboardNotification::animationCurveKey, 7u},
                    {KeyboardNotification::animationDurationKey, kKeyboardAnimationDuration}};
  auto& center = fd::NotificationCenter::defaultCenter();
  // All four notifications go out together with the same user info: will, willChangeFrame, did,
  // didChangeFrame.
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
    // Cleared before the other field's editingDidEnd so its handlers no longer see it as first
    // responder.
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
  // Only a field inside `view` is resigned; none or one elsewhere returns false.
  if (!field || !field->isDescendantOf(&view)) return false;
  return field->resignFirstResponder();
}

bool TextField::replace(gfx::TextRange range, const std::string& replacement) {
  const std::size_t length = gfx::utf16Length(text_);
  range.location = std::min(range.location, length);
  // Clamped to the text: with 5 units, range {7, 3} becomes {5, 0}, and with an empty replacement
  // the call then does nothing and returns false.
  range.length = std::min(range.length, length - range.location);
  if (range.length == 0 && replacement.empty()) return false;
  if (auto listener = delegate.lock())
    if (!listener->shouldChangeCharacters(*this, range, replacement)) return false;
  gfx::AttributedString edited = attributed_ ? *attributed_ : gfx::AttributedString(text_);
  edited.replaceCharacters(range, replacement);
  text_ = edited.string();
  // Plain text stays plain; only a field that already had attributes keeps the edited runs.
  if (attributed_) attributed_ = std::move(edited);
  refresh();
  sendActions(ControlEvent::editingChanged);
  return true;
}

void TextField::insertText(const std::string& typed) {
  std::string accepted;
  for (char c : typed)
    if (keyboardType != KeyboardType::numberPad || (c >= '0' && c <= '9')) accepted += c;
  if (accepted.empty()) return;
  replace({gfx::utf16Length(text_), 0}, accepted);
}

void TextField::paste(const std::string& characters) {
  replace({gfx::utf16Length(text_), 0}, characters);
}

void TextField::deleteBackward() {
  if (text_.empty()) return;
  const std::size_t start = lastCharacterStart(text_);
  const std::size_t length = gfx::utf16Length(text_);
  // The last character's UTF-16 length: an emoji of four UTF-8 bytes removes the range {length -
  // 2, 2}.
  const std::size_t last = gfx::utf16Length(std::string_view(text_).substr(start));
  replace({length - last, last}, "");
}

void TextField::touchesEnded(const TouchList& touches, const Event* event) {
  // Whether the lift is inside is measured before Control handles the touch.
  bool inside = pointInside(touches.front()->location(this), event);
  Control::touchesEnded(touches, event);
  if (inside) becomeFirstResponder();
}

void TextField::didMoveToWindow() {
  // A root that is not a Window means the field is out of any window; resigning does nothing
  // unless it is first responder.
  if (!dynamic_cast<const Window*>(rootView())) resignFirstResponder();
}

}  // namespace platform::ui
