/*
 * View helpers: a key-frame shake with an optional haptic, ending editing on tap, fixed width and
 * height constraints, and placing a bar title by constraints.
 */
#include "extensions/ViewExtensions.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/TextField.h"

namespace sentrova {

namespace ui = platform::ui;

void shake(ui::View& view, bool haptic) {
  // The offsets swing ±20 twice, then ±10 and ±5, and end at 0, so the view comes to rest where it
  // started.
  auto animation = ui::LayerAnimation::keyframe(ui::AnimatableProperty::translationX,
                                                {-20, 20, -20, 20, -10, 10, -5, 5, 0},
                                                kShakeDuration, ui::TimingFunction::linear());
  view.layer().addAnimation(animation, "shake");
  if (haptic && ui::DeviceProfile::current().idiom == ui::InterfaceIdiom::phone) {
    ui::NotificationFeedbackGenerator generator;
    generator.prepare();
    generator.notificationOccurred(ui::NotificationFeedbackGenerator::FeedbackType::error);
  }
}

void tapGestureSelector(ui::View& view) { ui::TextField::endEditing(view); }

void setWidth(ui::View& view, double value) {
  view.makeConstraints([&](ui::ConstraintMaker& make) { make.width().equalTo(value); });
}

void setHeight(ui::View& view, double value) {
  view.makeConstraints([&](ui::ConstraintMaker& make) { make.height().equalTo(value); });
}

void placeBarTitle(ui::View& bar, ui::View& title) {
  // The title is added to the bar before its constraints are made, so that equalToSuperview refers
  // to the bar.
  bar.addSubview(title);
  title.makeConstraints([](ui::ConstraintMaker& make) {
    make.bottom().equalToSuperview().inset(10);
    make.left().equalToSuperview().offset(17);
  });
}

}  // namespace sentrova
