/*
 * Builds a demonstration screen from the toolkit's pieces: a title placed by constraints, a
 * draggable card with a shadow, picture and caption, a gradient button that counts taps, and a
 * note placed by constraints under the button. Frames come from the current device profile's
 * screen width and top safe-area inset, so that profile must be set before makeToolkitShowcase
 * runs. CounterButton and DraggableCard each override only the touch phases they react to.
 */
#include "platform/host/ToolkitShowcase.h"

#include <string>

#include "platform/gfx/Image.h"
#include "platform/gfx/Text.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace platform::host {

namespace {

using ui::Color;
using ui::Rect;

// Splits a 0xRRGGBB value into channels divided by 255: for example 0xFF8000 gives red 1, green
// about 0.502 and blue 0.
Color hex(unsigned rgb) {
  return Color::rgba(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                     (rgb & 0xFF) / 255.0);
}

// A pill that darkens while pressed and counts releases inside it.
class CounterButton : public ui::View {
 public:
  std::string className() const override { return "CounterButton"; }
  std::shared_ptr<ui::Label> title;
  int count = 0;

  // Any touch that begins on the button presses it; later moves press or release it as the finger
  // crosses its bounds.
  void touchesBegan(const ui::TouchList&, const ui::Event*) override { setPressed(true); }
  void touchesMoved(const ui::TouchList& touches, const ui::Event*) override {
    setPressed(inside(touches));
  }
  void touchesEnded(const ui::TouchList& touches, const ui::Event*) override {
    // A release counts only when the first touch ends inside the bounds; the title is then
    // rebuilt, so the third such release shows TAPPED 3.
    if (inside(touches)) {
      ++count;
      title->setAttributedText(label());
    }
    setPressed(false);
  }
  void touchesCancelled(const ui::TouchList&, const ui::Event*) override { setPressed(false); }

  // Zero taps show TAP ME; every version is white, centered and size 30.
  gfx::AttributedString label() const {
    return gfx::AttributedString(count == 0 ? "TAP ME" : "TAPPED " + std::to_string(count),
                                 {.font = gfx::Font::named("ProximaNovaExCn-Extrabld", 30),
                                  .color = Color::white(),
                                  .paragraph = gfx::ParagraphStyle{gfx::TextAlignment::center, 0}});
  }

 private:
  bool inside(const ui::TouchList& touches) const {
    // Only the first touch is checked, in this view's own coordinates; an empty list counts as
    // outside.
    return !touches.empty() && bounds().contains(touches.front()->location(this));
  }
  void setPressed(bool pressed) {
    // Pressed, the view shrinks to 97% and drops to 80% opacity; released, the identity transform
    // and full opacity return.
    setTransform(pressed ? ui::AffineTransform::scale(0.97, 0.97) : ui::AffineTransform{});
    setAlpha(pressed ? 0.8 : 1);
  }
};

// A card that follows the finger while dragged.
class DraggableCard : public ui::View {
 public:
  std::string className() const override { return "DraggableCard"; }
  void touchesBegan(const ui::TouchList& t, const ui::Event*) override {
    // The window location is remembered so each move shifts the center by the finger's travel
    // since the last event.
    if (!t.empty()) last_ = t.front()->locationInWindow;
  }
  void touchesMoved(const ui::TouchList& t, const ui::Event*) override {
    if (t.empty()) return;
    ui::Point p = t.front()->locationInWindow;
    ui::Point c = center();
    // A move from (100, 200) to (110, 195) shifts the center 10 right and 5 up.
    setCenter({c.x + p.x - last_.x, c.y + p.y - last_.y});
    last_ = p;
  }

 private:
  ui::Point last_;
};

std::shared_ptr<ui::Label> label(const std::string& s, const char* font, double size, Color color,
                                 gfx::TextAlignment alignment) {
  auto l = std::make_shared<ui::Label>();
  l->setText(s);
  l->setFont(gfx::Font::named(font, size));
  l->setTextColor(color);
  l->setTextAlignment(alignment);
  l->setNumberOfLines(0);
  return l;
}

}  // namespace

std::shared_ptr<ui::View> makeToolkitShowcase() {
  const auto& profile = ui::DeviceProfile::current();
  // w is the screen width and top the top safe-area inset; every vertical position below starts
  // from top.
  double w = profile.screenSize.width, top = profile.safeAreaInsets.top;
  auto root = std::make_shared<ui::View>(profile.bounds());
  root->name = "showcase";
  root->setBackgroundColor(hex(0xF2F4F7));

  // Laid out by constraints, as screens are.
  auto title = std::make_shared<ui::Label>();
  title->name = "titleLabel";
  gfx::AttributedString heading(gfx::uppercased("sentrova\n"),
                                {.font = gfx::Font::named("Onest-Black", 33)});
  heading.append(
      gfx::AttributedString(gfx::uppercased("toolkit"),
                            {.font = gfx::Font::named("Onest-Black", 33), .color = hex(0x277DFF)}));
  title->setAttributedText(heading);
  title->setNumberOfLines(0);
  root->addSubview(title);
  // The title is pinned 16 points below the safe-area top and 17 from the left edge.
  title->makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().equalToSuperview().offset(top + 16);
    make.left().equalToSuperview().offset(17);
  });

  auto card = std::make_shared<DraggableCard>();
  card->name = "card";
  // The card spans the width less 17 on each side: on a 390-point screen it is 356 wide, starting
  // 116 below the safe area.
  card->setFrame({17, top + 116, w - 34, 120});
  card->setBackgroundColor(Color::white());
  card->layer().setCornerRadius(24);
  card->layer().setShadowColor(Color::black());
  card->layer().setShadowOpacity(0.155);
  card->layer().setShadowOffset({0, 4});
  card->layer().setShadowRadius(4.5);
  auto picture = std::make_shared<ui::ImageView>(gfx::Image::named("dog.image"));
  picture->name = "picture";
  picture->setContentMode(ui::ContentMode::scaleAspectFit);
  picture->setFrame({16, 16, 88, 88});
  // The picture ignores touches so a press on it reaches the card and drags it.
  picture->setUserInteractionEnabled(false);
  card->addSubview(picture);
  auto caption = label("Drag this card.\nText, shadows and pictures are drawn by the toolkit.",
                       "Onest-Medium", 15, hex(0x777777), gfx::TextAlignment::left);
  caption->name = "caption";
  // The caption starts at x 120 and is 136 narrower than the card, leaving 16 on its right: it
  // ends at 120 + (w - 170) = w - 50, and the card is w - 34 wide.
  caption->setFrame({120, 16, w - 34 - 136, 88});
  card->addSubview(caption);
  root->addSubview(card);

  auto button = std::make_shared<CounterButton>();
  button->name = "button";
  button->setFrame({17, top + 260, w - 34, 65});
  button->layer().setCornerRadius(24);
  // Masking to bounds clips the gradient layer to the button's rounded corners.
  button->layer().setMasksToBounds(true);
  auto gradient = ui::GradientLayer::make();
  gradient->setColors({hex(0x0057FF), hex(0x3EA2FF)});
  // Start (0, 0.5) and end (1, 0.5) run the gradient from left to right across the middle, in the
  // layer's unit coordinates.
  gradient->setStartPoint({0, 0.5});
  gradient->setEndPoint({1, 0.5});
  gradient->setFrame({0, 0, w - 34, 65});
  button->layer().addSublayer(gradient);
  button->title = std::make_shared<ui::Label>();
  button->title->setAttributedText(button->label());
  // The title frame sits 16 in from each side of the button (w - 34 - 32 = w - 66); shrinking the
  // font keeps a longer count inside that width.
  button->title->setAdjustsFontSizeToFitWidth(true);
  button->title->setFrame({16, 0, w - 66, 65});
  // The title ignores touches so presses reach CounterButton itself.
  button->title->setUserInteractionEnabled(false);
  button->addSubview(button->title);
  root->addSubview(button);

  auto note = label("Русский текст: тревога включена. Drawn with Pango and Cairo.", "Onest-Regular",
                    13, hex(0x777777), gfx::TextAlignment::center);
  note->name = "note";
  root->addSubview(note);
  note->makeConstraints([&](ui::ConstraintMaker& make) {
    // The note hangs 15 below the button's bottom and is inset 17 on both sides, so it follows the
    // button's frame rather than a fixed y.
    make.top().equalTo(button->bottomAnchor()).offset(15);
    make.left().right().equalToSuperview().inset(17);
  });
  return root;
}

}  // namespace platform::host
