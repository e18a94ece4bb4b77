#pragma once
// The slide-to-arm switch of the main and find headers: a track with a thumb that carries a
// caption. When the dragged thumb passes the right end or reaches the left end, the switch flips
// between inactive and active (whatever the direction), shakes, takes the look of its new state
// and reports the new state through `stateActivationStatusChanged`; the owner starts or stops
// what lies behind it. `reset()` puts it back to inactive without a report.
//
// While a flip animates (0.1 s) the drag recogniser is off, so a second flip cannot follow.
// A release anywhere short of an end, the far end included, slides the thumb back to the end of
// the current state and calls `gestureEnded`; a state animation's end always re-enables the
// recogniser, also when it was cut short.
//
//   auto sw = BaseView::create<MainSwitchView>(switchItamable(sound),
//   MainSwitchView::ColorScheme::first);

#include <functional>
#include <memory>

#include "extensions/Lazy.h"
#include "models/SwitchItamable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "views/BaseView.h"

namespace sentrova {

class MainSwitchView : public BaseView {
 public:
  enum class ColorScheme { first, second };
  static constexpr double kHeight = 72;
  static constexpr double kThumbWidth = 145;
  static constexpr double kAnimationDuration = 0.1;

  MainSwitchView(SwitchItamable selectedSound, ColorScheme colorScheme)
      : selectedSound(std::move(selectedSound)), colorScheme(colorScheme) {}

  Lazy<platform::ui::View> swipeView{[this](platform::ui::View& thumb) { configureThumb(thumb); }};
  Lazy<platform::ui::Label> titleLabel{
      [this](platform::ui::Label& label) { configureTitle(label); }};
  Lazy<platform::ui::ImageView> activatedImageView{[](platform::ui::ImageView& image) {
    image.setContentMode(platform::ui::ContentMode::scaleAspectFill);
    image.setClipsToBounds(true);
  }};
  // Owners replace it when the chosen item changes; it shows at the next flip to active.
  SwitchItamable selectedSound;
  std::shared_ptr<platform::ui::PanGestureRecognizer> panGesture;
  double currentPosition = 0;
  std::shared_ptr<platform::ui::LayoutConstraint> leftConstraint;
  bool stateIsChanging = false;
  bool isActivated = false;
  std::function<void()> gestureStarted;
  std::function<void()> gestureEnded;
  std::function<void(bool)> stateActivationStatusChanged;
  ColorScheme colorScheme;

  void setup() override;
  void setupAppearance() override;
  void setupLayout() override;
  virtual void addPanGesture();
  virtual void handlePanGesture(platform::ui::PanGestureRecognizer& recognizer);
  virtual void applyState();
  virtual void reset();

  // The colour of the inactive thumb and border.
  static platform::ui::Color color(ColorScheme scheme);

 private:
  void configureThumb(platform::ui::View& thumb);
  void configureTitle(platform::ui::Label& label);
  double farPosition();
  void moveThumb(double position);
  void applyLook();
  void layoutTrackSuperview();
  void animateState();
  void stateAnimationCompleted();
};

}  // namespace sentrova
