/*
 * Keeps a button's title label and image view in step with the control's state and lays them out
 * side by side. Per-state titles, colours and images live in three maps. Every setter and every
 * state change ends in apply, which resolves the current state with a fallback to normal, pushes
 * the result into the subviews, and asks for a new intrinsic size and layout.
 */
#include "platform/ui/Button.h"

#include <algorithm>

namespace platform::ui {

Button::Button() {
  title_ = std::make_shared<Label>();
  title_->setTextColor(Color::rgba(0, 122 / 255.0, 1));
  title_->setTextAlignment(gfx::TextAlignment::center);
  image_ = std::make_shared<ImageView>();
  image_->setContentMode(ContentMode::scaleAspectFit);
  addSubview(image_);
  addSubview(title_);
}

Label& Button::titleLabel() { return *title_; }
ImageView& Button::imageView() { return *image_; }

template <class T>
const T* Button::lookup(const std::map<ControlState, T>& table, ControlState state) {
  auto it = table.find(state);
  // A state with no entry of its own falls back to normal, so a highlighted button with only a
  // normal title shows that title. Null when normal is missing too.
  if (it == table.end()) it = table.find(ControlState::normal);
  return it == table.end() ? nullptr : &it->second;
}

ControlState Button::currentState() const {
  // Disabled outranks highlighted, which outranks selected.
  if (!isEnabled()) return ControlState::disabled;
  if (isHighlighted()) return ControlState::highlighted;
  if (isSelected()) return ControlState::selected;
  return ControlState::normal;
}

void Button::setTitle(std::optional<std::string> title, ControlState state) {
  // nullopt removes the state's own title so that state falls back to the normal one.
  if (title)
    titles_[state] = *title;
  else
    titles_.erase(state);
  apply();
}

std::optional<std::string> Button::title(ControlState state) const {
  const std::string* t = lookup(titles_, state);
  return t ? std::optional<std::string>(*t) : std::nullopt;
}

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
  if (color)
    colors_[state] = *color;
  else
    colors_.erase(state);
  apply();
}

void Button::setImage(std::shared_ptr<const gfx::Image> image, ControlState state) {
  if (image)
    images_[state] = std::move(image);
  else
    images_.erase(state);
  apply();
}

void Button::stateChanged() {
  Control::stateChanged();
  apply();
}

void Button::apply() {
  ControlState state = currentState();
  const std::string* t = lookup(titles_, state);
  title_->setText(t ? *t : std::string());
  // With no colour for this state or for normal, the label keeps whatever colour it last had, at
  // first the one set in the constructor.
  if (const Color* c = lookup(colors_, state)) title_->setTextColor(*c);
  const auto* img = lookup(images_, state);
  image_->setImage(img ? *img : nullptr);
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

Size Button::intrinsicContentSize(double) const {
  Size text = title_->text().empty() ? Size{0, 0} : title_->intrinsicContentSize();
  Size img = image_->image() ? image_->image()->size() : Size{0, 0};
  // The spacing counts only when both image and text take width. Example: a 20x20 image, 50x17
  // text, spacing 8 and insets of 10 all round give 98 x 40.
  double gap = text.width > 0 && img.width > 0 ? imageTitleSpacing : 0;
  return {img.width + gap + text.width + contentEdgeInsets.left + contentEdgeInsets.right,
          std::max(img.height, text.height) + contentEdgeInsets.top + contentEdgeInsets.bottom};
}

void Button::layoutSubviews() {
  Control::layoutSubviews();
  Rect area = bounds().inset(contentEdgeInsets);
  Size text = title_->text().empty() ? Size{0, 0} : title_->intrinsicContentSize();
  Size img = image_->image() ? image_->image()->size() : Size{0, 0};
  double gap = text.width > 0 && img.width > 0 ? imageTitleSpacing : 0;
  // Image and title side by side, centred; the title gets what width is left.
  double titleWidth = std::min(text.width, std::max(0.0, area.width() - img.width - gap));
  double total = img.width + gap + titleWidth;
  double x = area.midX() - total / 2;
  image_->setFrame({x, area.midY() - img.height / 2, img.width, img.height});
  title_->setFrame({x + img.width + gap, area.midY() - text.height / 2, titleWidth, text.height});
}

}  // namespace platform::ui
