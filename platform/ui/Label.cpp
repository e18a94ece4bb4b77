/*
 * Keeps plain or styled text plus style settings, and builds a text layout only when one is
 * needed, caching it until a setting changes. Setters that can change the measured size go through
 * contentChanged, which drops the layout, invalidates the natural size and redraws. Colour and
 * alignment only drop the layout and redraw. Measuring and drawing share the same cached layout.
 */
#include "platform/ui/Label.h"

namespace platform::ui {

Label::Label() { setUserInteractionEnabled(false); }
Label::~Label() = default;

void Label::contentChanged() {
  layout_.reset();
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

void Label::setText(std::string text) {
  // This returns early only when the string is equal and no styled text is set. With styled text
  // present, setting the same string still clears the styling.
  if (text == text_ && !attributed_) return;
  text_ = std::move(text);
  attributed_.reset();
  contentChanged();
}

void Label::setAttributedText(std::optional<gfx::AttributedString> text) {
  attributed_ = std::move(text);
  // text_ mirrors the styled string, so the empty checks in measuring and drawing cover both forms
  // of text.
  text_ = attributed_ ? attributed_->string() : std::string();
  contentChanged();
}

void Label::setFont(gfx::Font font) {
  font_ = std::move(font);
  contentChanged();
}

void Label::setTextColor(Color color) {
  if (color == textColor_) return;
  textColor_ = color;
  layout_.reset();
  setNeedsDisplay();
}

void Label::setTextAlignment(gfx::TextAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  layout_.reset();
  setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
  if (lines == numberOfLines_) return;
  // Negative counts are stored as 0 (any number of lines). The early return compares the raw
  // argument, so a negative value always passes it.
  numberOfLines_ = lines < 0 ? 0 : lines;
  contentChanged();
}

void Label::setAdjustsFontSizeToFitWidth(bool shrink) {
  if (shrink == shrinkToFit_) return;
  shrinkToFit_ = shrink;
  contentChanged();
}

void Label::setMinimumScaleFactor(double factor) {
  minimumScaleFactor_ = factor;
  contentChanged();
}

gfx::TextLayout& Label::layout() const {
  if (!layout_) {
    // Plain text is wrapped in an unstyled attributed string so one layout path serves both forms.
    // The defaults fill in whatever the attributes leave out.
    gfx::AttributedString text = attributed_ ? *attributed_ : gfx::AttributedString(text_);
    gfx::TextDefaults defaults{font_, textColor_, alignment_};
    gfx::TextOptions options{numberOfLines_, shrinkToFit_, minimumScaleFactor_};
    layout_ = std::make_unique<gfx::TextLayout>(std::move(text), defaults, options);
  }
  return *layout_;
}

Size Label::intrinsicContentSize(double widthLimit) const {
  // Empty text measures 0 by 0 without building a layout.
  if (text_.empty()) return {0, 0};
  // A label that shrinks its text to fit asks for no more than the single-line width it has.
  return layout().measure(numberOfLines_ == 1 ? gfx::TextLayout::kUnlimited : widthLimit);
}

void Label::draw(gfx::Context& context, Rect) {
  if (text_.empty()) return;
  layout().draw(context, bounds());
}

}  // namespace platform::ui
