#pragma once
// A one-line text field. Tapping it makes it the first responder: the on-screen keyboard (here
// a simulated one, not drawn) comes up and the keyboard notifications are posted on the default
// notification centre; resigning takes it down again. Typed text arrives through insertText and
// deleteBackward (tests, or a host that feeds keys), each change sending editingChanged. A number
// pad takes digits only. Secure entry shows bullets instead of the characters.

#include <memory>
#include <string>

#include "platform/ui/Control.h"

namespace platform::gfx {
class Font;
}

namespace platform::ui {

class Label;

enum class KeyboardType { defaultType, numberPad };

class TextField : public Control {
 public:
  TextField();
  explicit TextField(Rect frame);
  ~TextField() override;
  std::string className() const override { return "TextField"; }

  const std::string& text() const { return text_; }
  // Sends nothing.
  void setText(std::string text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder);
  void setFont(gfx::Font font);
  void setTextColor(Color color);
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool secure);
  KeyboardType keyboardType = KeyboardType::defaultType;

  bool isFirstResponder() const;
  bool becomeFirstResponder();
  bool resignFirstResponder();
  // The field that has the keyboard, if any.
  static TextField* firstResponder();
  // Resigns the first responder when it lies inside `view` (the keyboard goes away); true when
  // one did.
  static bool endEditing(View& view);

  // Typing on the keyboard.
  void insertText(const std::string& characters);
  void deleteBackward();

  // The simulated keyboard's height for a type on the current device (safe area included).
  static double keyboardHeight(KeyboardType type);
  static constexpr double kKeyboardAnimationDuration = 0.25;

  void layoutSubviews() override;
  void touchesEnded(const TouchList& touches, const Event* event) override;

 private:
  void refresh();
  void postKeyboard(bool showing);

  std::string text_;
  std::string placeholder_;
  bool secure_ = false;
  Color textColor_ = Color::black();
  std::shared_ptr<Label> label_;
};

}  // namespace platform::ui
