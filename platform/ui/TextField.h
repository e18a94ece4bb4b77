#pragma once
// A one-line text field. Tapping it makes it the first responder: the on-screen keyboard (here
// a simulated one, not drawn) comes up and the keyboard notifications are posted on the default
// notification centre; resigning takes it down again, and so does the field leaving the window.
// Typed text arrives through insertText and deleteBackward (tests, or a host that feeds keys),
// pasted text through paste; the delegate may refuse each change, and every accepted one sends
// editingChanged. A number pad types digits only (pasting is not typing). Secure entry shows
// bullets instead of the characters.
//
// Attributed text keeps its attributes while the user types (new characters take those of the
// character before them); what it does not set, the field's font, colour and alignment give.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/WeakRef.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Control.h"

namespace platform::gfx {
class Font;
}

namespace platform::ui {

class Label;
class TextField;

enum class KeyboardType { defaultType, numberPad };

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  // Asked before every change the user makes: replacing `range` (UTF-16 units of the current
  // text) by `replacement`; false refuses it.
  virtual bool shouldChangeCharacters(TextField& /*field*/, gfx::TextRange /*range*/,
                                      const std::string& /*replacement*/) {
    return true;
  }
};

class TextField : public Control {
 public:
  TextField();
  explicit TextField(Rect frame);
  ~TextField() override;

  const std::string& text() const { return text_; }
  // Sends nothing; drops attributed text.
  void setText(std::string text);
  const std::optional<gfx::AttributedString>& attributedText() const { return attributed_; }
  // Sends nothing; the text becomes the attributed text's characters.
  void setAttributedText(gfx::AttributedString text);
  gfx::TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(gfx::TextAlignment alignment);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder);
  void setFont(gfx::Font font);
  void setTextColor(Color color);
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool secure);
  KeyboardType keyboardType = KeyboardType::defaultType;
  foundation::WeakRef<TextFieldDelegate> delegate;

  bool isFirstResponder() const;
  bool becomeFirstResponder();
  bool resignFirstResponder();
  // The field that has the keyboard, if any.
  static TextField* firstResponder();
  // Resigns the first responder when it lies inside `view` (the keyboard goes away); true when
  // one did.
  static bool endEditing(View& view);

  // Typing on the keyboard, at the end of the text.
  void insertText(const std::string& characters);
  void deleteBackward();
  // Pasting at the end of the text.
  void paste(const std::string& characters);
  // The user replacing a selected run (UTF-16 units, cut at the end); true when accepted.
  bool replace(gfx::TextRange range, const std::string& replacement);

  // The simulated keyboard's height for a type on the current device (safe area included).
  static double keyboardHeight(KeyboardType type);
  static constexpr double kKeyboardAnimationDuration = 0.25;

  void layoutSubviews() override;
  void touchesEnded(const TouchList& touches, const Event* event) override;
  void didMoveToWindow() override;

 private:
  void refresh();
  void postKeyboard(bool showing);

  std::string text_;
  std::optional<gfx::AttributedString> attributed_;
  gfx::TextAlignment alignment_ = gfx::TextAlignment::natural;
  std::string placeholder_;
  bool secure_ = false;
  Color textColor_ = Color::black();
  std::shared_ptr<Label> label_;
};

}  // namespace platform::ui
