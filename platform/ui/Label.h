#pragma once
// A view showing text: plain text with a font, colour and alignment, or styled text; a number
// of lines (0 = any) with word wrapping, and optional shrinking to fit the width. Its natural
// size is the text's measured size (for the width the layout gives it, when it wraps). The text
// is drawn vertically centred in the bounds.

#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Font.h"
#include "platform/gfx/Text.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Label : public View {
 public:
  Label();
  ~Label() override;

  // Plain text; setting it replaces styled text.
  const std::string& text() const { return text_; }
  void setText(std::string text);
  // Styled text; absent attributes take the label's font, colour and alignment.
  const std::optional<gfx::AttributedString>& attributedText() const { return attributed_; }
  void setAttributedText(std::optional<gfx::AttributedString> text);

  const std::optional<gfx::Font>& font() const { return font_; }  // absent: the system font 17
  void setFont(gfx::Font font);
  Color textColor() const { return textColor_; }
  void setTextColor(Color color);
  gfx::TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(gfx::TextAlignment alignment);
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines);
  bool adjustsFontSizeToFitWidth() const { return shrinkToFit_; }
  void setAdjustsFontSizeToFitWidth(bool shrink);
  double minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(double factor);

  using View::intrinsicContentSize;
  Size intrinsicContentSize(double widthLimit) const override;
  void draw(gfx::Context& context, Rect rect) override;

 private:
  void contentChanged();
  gfx::TextLayout& layout() const;

  std::string text_;
  std::optional<gfx::AttributedString> attributed_;
  std::optional<gfx::Font> font_;
  Color textColor_ = Color::black();
  gfx::TextAlignment alignment_ = gfx::TextAlignment::natural;
  int numberOfLines_ = 1;
  bool shrinkToFit_ = false;
  double minimumScaleFactor_ = 0;
  mutable std::unique_ptr<gfx::TextLayout> layout_;
};

}  // namespace platform::ui
