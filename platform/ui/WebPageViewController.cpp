/*
 * Builds a form-sheet screen: a white root, a 56-point bar at the top holding a Done button, and
 * an address label under the bar. The button and label are made on first use and reused, so
 * viewDidLoad and outside callers reach the same views. Done dismisses the controller through a
 * weak reference. The first viewDidAppear hands the URL to Application::open once.
 */
#include "platform/ui/WebPageViewController.h"

#include "platform/gfx/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Label.h"

namespace platform::ui {

namespace {
constexpr double kBarHeight = 56;
const Color kTint = Color::rgba(0, 0.478, 1);
}  // namespace

WebPageViewController::WebPageViewController(std::string url) : url_(std::move(url)) {
  modalPresentationStyle = ModalPresentationStyle::formSheet;
}

// Made on the first call and returned as is afterwards, so viewDidLoad can call this several times
// and always gets the same button.
Button& WebPageViewController::doneButton() {
  if (!done_) {
    done_ = std::make_shared<Button>();
    done_->name = "doneButton";
    done_->setTitle("Done");
    done_->setTitleColor(kTint);
    done_->setTitleColor(kTint.withAlpha(0.4), ControlState::highlighted);
    done_->titleLabel().setFont(gfx::Font::system(17));
    // Captured weakly so the closure does not hold the controller; a tap after the controller is
    // gone does nothing.
    std::weak_ptr<ViewController> weak = weak_from_this();
    done_->addTarget(
        [weak](Control&) {
          if (auto self = weak.lock()) self->dismiss(true);
        },
        ControlEvent::touchUpInside);
  }
  return *done_;
}

Label& WebPageViewController::addressLabel() {
  if (!address_) {
    address_ = std::make_shared<Label>();
    address_->name = "addressLabel";
    address_->setText(url_);
    address_->setFont(gfx::Font::system(15));
    address_->setTextColor(Color::rgba(0.24, 0.24, 0.26, 0.6));
    address_->setTextAlignment(gfx::TextAlignment::center);
    address_->setNumberOfLines(0);
  }
  return *address_;
}

void WebPageViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  View& root = view();
  root.setBackgroundColor(Color::white());
  auto bar = std::make_shared<View>();
  bar->name = "bar";
  bar->setBackgroundColor(Color::white(0.97));
  root.addSubview(bar);
  // Both views get their superviews before the constraints below, which pin them with
  // equalToSuperview.
  bar->addSubview(doneButton().shared_from_this());
  root.addSubview(addressLabel().shared_from_this());
  bar->makeConstraints([&](ConstraintMaker& make) {
    make.top().left().right().equalToSuperview();
    make.height().equalTo(kBarHeight);
  });
  doneButton().makeConstraints([&](ConstraintMaker& make) {
    make.right().equalToSuperview().inset(16);
    make.centerY().equalToSuperview();
  });
  addressLabel().makeConstraints([&](ConstraintMaker& make) {
    // The bar ends at y 56, so the label's top sits at 56 + 24 = 80 in the root, 20 points in from
    // each side.
    make.top().equalTo(bar->bottomAnchor()).offset(24);
    make.left().right().equalToSuperview().inset(20);
  });
}

void WebPageViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // The flag makes reappearing, such as after something shown over the sheet is dismissed, open
  // the browser no second time.
  if (handedOver_) return;
  handedOver_ = true;
  Application::shared().open(url_);
}

}  // namespace platform::ui
