/*
 * Builds the router test screens: a root whose buttons each present a TestContentScreen in one
 * presentation style, and content screens whose buttons push, go back and close through their own
 * router. Every button action holds a weak pointer to its screen and does nothing once that screen
 * is gone, so a button neither keeps its screen alive nor calls into a destroyed one. Layout is
 * fixed arithmetic: row places root button i, and buttonCenter reuses it with the current device
 * profile's width, so tests tap the points the screen lays out.
 */
#include "support/PresentationTestScreen.h"

#include "navigation/PresentableNavigationController.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace sentrova {

namespace ui = platform::ui;
using Style = BasePresentationStyle;

namespace {

// These place the root's buttons: on a 390-point-wide screen row 3 is at (20, 230) with size 350 x
// 40, centred at (195, 250).
constexpr double kTop = 80;
constexpr double kRow = 50;
constexpr double kHeight = 40;

// The button is named after its title so tests can find it by name; the action runs on touch up
// inside only.
std::shared_ptr<ui::Button> makeButton(const std::string& title, ui::Rect frame,
                                       std::function<void()> action) {
  auto button = std::make_shared<ui::Button>();
  button->name = title;
  button->setTitle(title);
  button->setTitleColor(ui::Color::white());
  button->setBackgroundColor(ui::Color::rgba(0.15, 0.49, 1));
  button->setFrame(frame);
  // The action is moved into the target closure, which ignores the control passed to it.
  button->addTarget([action = std::move(action)](ui::Control&) { action(); },
                    ui::ControlEvent::touchUpInside);
  return button;
}

// 20-point margins on both sides, so the centre's x is half the width; rows are 50 apart and 40
// high, leaving a 10-point gap.
ui::Rect row(std::size_t index, double width) {
  return {20, kTop + kRow * static_cast<double>(index), width - 40, kHeight};
}

}  // namespace

TestContentScreen::TestContentScreen(std::string title, bool withTextField)
    : BaseViewController(std::make_shared<BaseViewModel>()),
      title(std::move(title)),
      withTextField(withTextField) {}

void TestContentScreen::setupAppearance() {
  view().setBackgroundColor(ui::Color::rgba(1, 0.85, 0.3));
}

void TestContentScreen::setupLayout() {
  auto label = std::make_shared<ui::Label>();
  label->name = "title";
  label->setText(title);
  label->setFrame({10, 10, 125, 24});
  view().addSubview(label);
  const double width = view().bounds().width();
  // shared_from_this needs the screen to be owned by a shared_ptr when setupLayout runs; the weak
  // pointer keeps the buttons from owning their screen.
  auto weak = std::weak_ptr<TestContentScreen>(
      std::static_pointer_cast<TestContentScreen>(shared_from_this()));
  // Content buttons use their own column, 44 points apart from y 40: button 2 sits at y 128, below
  // the 24-point title label.
  auto buttonAt = [&](std::size_t i, const std::string& name,
                      std::function<void(TestContentScreen&)> f) {
    view().addSubview(
        makeButton(name, {10, 40 + 44.0 * static_cast<double>(i), width - 20, 36}, [weak, f] {
          if (auto self = weak.lock()) f(*self);
        }));
  };
  // A screen with a text field shows only the field, in the first button's place, and no
  // navigation buttons.
  if (withTextField) {
    auto field = std::make_shared<ui::TextField>(ui::Rect{10, 40, width - 20, 36});
    field->name = "field";
    field->setPlaceholder("Type here");
    field->setBackgroundColor(ui::Color::white());
    view().addSubview(field);
    return;
  }
  // The small presentations have no room for buttons.
  if (title == "popUp" || title == "popUpTap" || title == "passthrough" || title == "alert" ||
      title == "flip")
    return;
  // The pushed screen is titled pushed and so gets the buttons too, allowing deeper stacks for
  // back and closeToRoot.
  buttonAt(0, "push", [](TestContentScreen& s) {
    auto next = makeScreen<TestContentScreen>("pushed");
    s.router->present(next, Style::push(true));
  });
  buttonAt(1, "back", [](TestContentScreen& s) { s.router->back(); });
  // The two close buttons differ only in close's second argument, true for the one named
  // closeToRoot.
  buttonAt(2, "close", [](TestContentScreen& s) { s.router->close(true, false); });
  buttonAt(3, "closeToRoot", [](TestContentScreen& s) { s.router->close(true, true); });
}

PresentationTestScreen::PresentationTestScreen()
    : BaseViewController(std::make_shared<BaseViewModel>()) {}

// The order fixes each button's row, from popUp at index 0 to flip at index 10; tapped looks
// titles up by the same index.
const std::vector<std::string>& PresentationTestScreen::buttonTitles() {
  static const std::vector<std::string> titles = {
      "popUp",         "popUpTap",         "sheet",       "sheetMoveUp", "sheetBlur", "push",
      "modalLikePush", "modalLikePushNav", "passthrough", "alert",       "flip"};
  return titles;
}

ui::Point PresentationTestScreen::buttonCenter(std::size_t index) {
  // Uses the profile's screen width instead of a laid-out view, so a test can compute the point
  // without the view; it matches setupLayout when the view is as wide as the screen.
  return row(index, ui::DeviceProfile::current().screenSize.width).center();
}

void PresentationTestScreen::setupAppearance() { whiteAppearance(*this); }

void PresentationTestScreen::setupLayout() {
  const double width = view().bounds().width();
  const auto& titles = buttonTitles();
  auto weak = std::weak_ptr<PresentationTestScreen>(
      std::static_pointer_cast<PresentationTestScreen>(shared_from_this()));
  // Each closure captures i by value, so tapped gets the row of the button that was tapped.
  for (std::size_t i = 0; i < titles.size(); ++i)
    view().addSubview(makeButton(titles[i], row(i, width), [weak, i] {
      if (auto self = weak.lock()) self->tapped(i);
    }));
  const double height = view().bounds().height();
  // The target is 60 high and 120 above the bottom edge; the last of the 11 rows ends at y 620.
  view().addSubview(makeButton("target", {20, height - 120, width - 40, 60}, [weak] {
    if (auto self = weak.lock()) ++self->targetTaps;
  }));
}

// A fresh content screen titled after the button is made for each tap; only sheetMoveUp gets the
// text field, matching its moveUpKeyboard setting.
void PresentationTestScreen::tapped(std::size_t index) {
  const std::string& name = buttonTitles()[index];
  auto content = makeScreen<TestContentScreen>(name, name == "sheetMoveUp");
  // popUp and popUpTap differ only in dismissOnTap.
  if (name == "popUp") {
    router->present(content, Style::popUp({.animated = true,
                                           .width = 145,
                                           .height = 145,
                                           .dismissOnTap = false,
                                           .dismissOnSwipe = false}));
  } else if (name == "popUpTap") {
    router->present(content, Style::popUp({.animated = true,
                                           .width = 145,
                                           .height = 145,
                                           .dismissOnTap = true,
                                           .dismissOnSwipe = false}));
  } else if (name == "sheet") {
    // The three sheets share height 300, a half-opaque background and tap and swipe dismissal;
    // sheetMoveUp adds moveUpKeyboard and sheetBlur a blur.
    router->present(content, Style::bottomSheet({.animated = true,
                                                 .height = 300,
                                                 .dismissOnTap = true,
                                                 .dismissOnSwipe = true,
                                                 .backgroundOpacity = 0.5f,
                                                 .moveUpKeyboard = false,
                                                 .blur = std::nullopt}));
  } else if (name == "sheetMoveUp") {
    router->present(content, Style::bottomSheet({.animated = true,
                                                 .height = 300,
                                                 .dismissOnTap = true,
                                                 .dismissOnSwipe = true,
                                                 .backgroundOpacity = 0.5f,
                                                 .moveUpKeyboard = true,
                                                 .blur = std::nullopt}));
  } else if (name == "sheetBlur") {
    router->present(content, Style::bottomSheet({.animated = true,
                                                 .height = 300,
                                                 .dismissOnTap = true,
                                                 .dismissOnSwipe = true,
                                                 .backgroundOpacity = 0.5f,
                                                 .moveUpKeyboard = false,
                                                 .blur = OverturaBlur{20, std::nullopt, 0.8}}));
  } else if (name == "push") {
    router->present(content, Style::push(true));
  } else if (name == "modalLikePush") {
    router->present(content, Style::modalLikePush());
  } else if (name == "modalLikePushNav") {
    // Here the content is wrapped in its own navigation controller, and the wrapper is what gets
    // presented.
    router->present(std::make_shared<PresentableNavigationController>(content),
                    Style::modalLikePush());
  } else if (name == "flip") {
    // flip, passthrough and alert set the content's ownPresenter, which the content returns from
    // presenter(), before presenting with the overtura style; flip uses a centred 240 x 240 size
    // and a horizontal flip transition.
    content->ownPresenter = std::make_shared<Overtura>(PresentationType::custom(
        ModalSize::custom(240), ModalSize::custom(240), ModalCenterPosition::center()));
    content->ownPresenter->transitionType = TransitionType::flipHorizontal();
    router->present(content, Style::overtura());
  } else if (name == "passthrough" || name == "alert") {
    // alert takes the alert presentation type, passthrough a centred 200 x 200 one.
    content->ownPresenter = std::make_shared<Overtura>(
        name == "alert" ? PresentationType::alert()
                        : PresentationType::custom(ModalSize::custom(200), ModalSize::custom(200),
                                                   ModalCenterPosition::center()));
    // Background taps pass through, which the root's target counter lets a test observe.
    if (name == "passthrough")
      content->ownPresenter->backgroundTap = BackgroundTapAction::passthrough;
    router->present(content, Style::overtura());
  }
}

std::shared_ptr<ui::Window> PresentationTestScreen::makeWindow(
    std::shared_ptr<PresentationTestScreen>* screen) {
  auto root = makeScreen<PresentationTestScreen>();
  // The out-parameter may be null; then the screen is simply not handed back.
  if (screen) *screen = root;
  return windowWithNavigation(root);
}

std::shared_ptr<ui::Window> windowWithNavigation(std::shared_ptr<ui::ViewController> root) {
  auto window = std::make_shared<ui::Window>();
  window->setRootViewController(std::make_shared<PresentableNavigationController>(root));
  window->makeKeyAndVisible();
  // Laid out before it is returned, so its views have frames when a test first uses it.
  window->layoutIfNeeded();
  return window;
}

}  // namespace sentrova
