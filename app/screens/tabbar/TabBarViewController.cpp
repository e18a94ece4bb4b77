#include "screens/tabbar/TabBarViewController.h"

#include "extensions/LayerExtensions.h"
#include "extensions/ViewControllerExtensions.h"
#include "extensions/Weakly.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/FeedbackGenerator.h"
#include "services/DetectionService.h"
#include "services/SoundRecognizer.h"

namespace sentrova {

namespace ui = platform::ui;
using ViewType = TabBarViewModel::ViewType;

namespace {
// The screen's root view: it reports the end of each of its layout passes.
class LayoutReportingView : public ui::View {
 public:
  using View::View;
  std::function<void()> didLayout;
  void layoutSubviews() override {
    View::layoutSubviews();
    if (didLayout) didLayout();
  }
};
}  // namespace

void TabBarViewController::loadView() {
  auto root = std::make_shared<LayoutReportingView>(ui::DeviceProfile::current().bounds());
  root->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth |
                            ui::AutoresizingMask::flexibleHeight);
  root->didLayout = weakly(*this, [](TabBarViewController& self) { self.viewDidLayoutSubviews(); });
  setView(std::move(root));
}

void TabBarViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The container gets its size first: the alarm screen lays out and places its tips in the
  // frame it is given when it appears.
  view().layoutIfNeeded();
  embedChild(*this, router->mainVC.ptr(), containerView());
}

void TabBarViewController::setupAppearance() { clearAppearance(*this); }

void TabBarViewController::setupLayout() {
  auto& container = containerView();
  auto& bar = tabBarView();
  view().addSubview(containerView());
  view().addSubview(tabBarView());
  container.makeConstraints([&](ui::ConstraintMaker& make) {
    make.left().right().top().equalToSuperview();
    make.bottom().equalTo(bar.topAnchor());
  });
  bar.makeConstraints(
      [](ui::ConstraintMaker& make) { make.left().right().bottom().equalToSuperview(); });
}

void TabBarViewController::setupBindings() {
  tabBarView().tapped =
      weakly(*this, [](TabBarViewController& self, ViewType type) { self.selectTab(type); });
}

std::vector<ui::ViewController*> TabBarViewController::childrenForAppearance() const {
  auto children = BaseViewController::childrenForAppearance();
  // The shown screen's view is the one on top of the container.
  std::erase_if(children, [](const ui::ViewController* child) {
    const ui::View* view = child->viewIfLoaded();
    const ui::View* container = view ? view->superview() : nullptr;
    return !container || container->subviews().back().get() != view;
  });
  return children;
}

void TabBarViewController::viewDidLayoutSubviews() {
  if (tabBarView.isCreated())
    applyShadow(tabBarView->layer(), ui::Color::black(), kShadowAlpha, 0, 0, kShadowBlur, 0);
}

void TabBarViewController::selectTab(ViewType type) {
  if (type == viewType) return;
  viewType = type;
  SoundRecognizer::shared().stopListening();
  DetectionService::shared().stop(
      {.notifyStopped = true, .resetActivated = true, .delayedTorchOff = true}, kStopSource);
  if (ui::DeviceProfile::current().idiom == ui::InterfaceIdiom::phone) {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::Style::medium);
    generator.prepare();
    generator.impactOccurred();
  }
  if (type == ViewType::settings) {
    Defaults().set(true, Defaults::Key::settingsTopTipShowed);
    platform::foundation::UserDefaults::standard().synchronize();
  }
  auto screen = router->screen(type);
  embedChild(*this, screen, containerView());
  // The screens beneath stay in the container as they were left; covered by the opaque screen
  // on top, they are hidden so that a frame does not draw every tab ever shown.
  for (const auto& view : containerView().subviews())
    view->setHidden(view.get() != &screen->view());
}

void BaseRouter::openTabBar() {
  auto tabBar = makeScreen<TabBarViewController>(std::make_shared<TabBarViewModel>());
  tabBar->setPresentationStyle(BasePresentationStyle::root(true));
  setRoot(tabBar, true);
}

}  // namespace sentrova
