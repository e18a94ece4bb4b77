#pragma once
// A push button: a control with a title label and an image view, per-state titles, title
// colours and images (highlighted, selected and disabled fall back to normal). Its natural size
// is its image and title side by side plus `contentEdgeInsets`. Add a touchUpInside target to
// act on taps.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform::ui {

enum class ControlState { normal, highlighted, disabled, selected };

class Button : public Control {
 public:
  Button();

  void setTitle(std::optional<std::string> title, ControlState state = ControlState::normal);
  std::optional<std::string> title(ControlState state = ControlState::normal) const;
  void setTitleColor(std::optional<Color> color, ControlState state = ControlState::normal);
  void setImage(std::shared_ptr<const gfx::Image> image, ControlState state = ControlState::normal);
  // The state whose title, colour and image show now.
  ControlState currentState() const;

  Label& titleLabel();
  ImageView& imageView();
  EdgeInsets contentEdgeInsets;
  double imageTitleSpacing = 0;

  using View::intrinsicContentSize;
  Size intrinsicContentSize(double widthLimit) const override;
  void layoutSubviews() override;

 protected:
  void stateChanged() override;

 private:
  void apply();
  template <class T>
  static const T* lookup(const std::map<ControlState, T>& table, ControlState state);

  std::shared_ptr<Label> title_;
  std::shared_ptr<ImageView> image_;
  std::map<ControlState, std::string> titles_;
  std::map<ControlState, Color> colors_;
  std::map<ControlState, std::shared_ptr<const gfx::Image>> images_;
};

}  // namespace platform::ui
