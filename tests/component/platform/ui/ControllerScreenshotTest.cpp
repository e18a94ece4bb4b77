// Golden screenshots of controllers at work (an alert, a table, a push caught mid-slide) and the
// alert's behaviour under a finger.

#include <gtest/gtest.h>

#include "platform/foundation/Runtime.h"
#include "platform/gfx/Font.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"
#include "support/Golden.h"

using namespace platform::ui;
namespace gfx = platform::gfx;
using platform::foundation::Simulation;

namespace {

// A screen of one colour with a caption in the middle.
class Caption : public ViewController {
 public:
  // Keeps the caption text and background colour until viewDidLoad builds the view from them.
  Caption(std::string text, Color color) : text_(std::move(text)), color_(color) {}
  void viewDidLoad() override {
    view().setBackgroundColor(color_);
    auto label = std::make_shared<Label>();
    label->setText(text_);
    label->setFont(gfx::Font::named("Onest-Bold", 28));
    label->setTextAlignment(gfx::TextAlignment::center);
    // The 390-point width matches the phone-sized renderer, and the flexible width lets the label
    // follow the view if its width changes, so the text stays centred.
    label->setFrame({0, 380, 390, 60});
    label->setAutoresizingMask(AutoresizingMask::flexibleWidth);
    view().addSubview(label);
  }

 private:
  std::string text_;
  Color color_;
};

class Rows : public TableViewDataSource {
 public:
  // Every section gets 30 rows, enough to overflow one screen so the table must scroll.
  int numberOfRows(TableView&, int) override { return 30; }
  std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath ip) override {
    // A dequeued cell may be a reused one that already holds its label, so the label is looked up
    // as the first subview of the content view rather than always made anew.
    auto cell = table.dequeueReusableCell("Row", ip);
    auto* label = dynamic_cast<Label*>(cell->contentView().subviews().empty()
                                           ? nullptr
                                           : cell->contentView().subviews().front().get());
    // Only a fresh cell, whose content view has no Label at the front, gets a label made and added
    // here.
    if (!label) {
      auto made = std::make_shared<Label>();
      made->setFont(gfx::Font::named("Onest-Regular", 17));
      made->setFrame({16, 0, 300, 44});
      cell->contentView().addSubview(made);
      label = made.get();
    }
    // Set on every call, since a reused cell still shows the text of its previous row; row 0 reads
    // "Row 1".
    label->setText("Row " + std::to_string(ip.row + 1));
    return cell;
  }
};

class ControllerScreenshotTest : public ::testing::Test {
 protected:
  // Fonts are registered once for the whole suite, before any test draws text.
  static void SetUpTestSuite() { gfx::registerResourceFonts(); }
  void SetUp() override {
    // Resets simulated time and picks the phone profile before the window is made, so each test
    // starts from the same clock and screen.
    Simulation::reset();
    DeviceProfile::setCurrent(DeviceProfile::phone());
    window = std::make_shared<Window>();
  }
  void TearDown() override {
    // The window is dropped before the simulation is reset, so the next test inherits neither this
    // test's views nor its pending time.
    window.reset();
    Simulation::reset();
  }
  void show(std::shared_ptr<ViewController> root) {
    window->setRootViewController(std::move(root));
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
  }
  // Lays out again before rendering, because advancing the simulation or changing offsets may
  // leave layout pending.
  const gfx::Bitmap& draw() {
    window->layoutIfNeeded();
    renderer.render(window->layer(), true);
    return renderer.bitmap();
  }
  std::shared_ptr<Window> window;
  Renderer renderer{{390, 844}, 1};
};

TEST_F(ControllerScreenshotTest, AlertOverADimmedScreen) {
  auto screen = std::make_shared<Caption>("Main", Color::white());
  show(screen);
  auto alert = AlertController::make("Attention!",
                                     "Give the camera access so the alarm can tell when the "
                                     "phone leaves your pocket.");
  alert->addAction({"Cancel", AlertAction::Style::cancel, {}});
  alert->addAction({"OK", AlertAction::Style::defaultStyle, {}});
  screen->present(alert, true);
  // Advances just past the present animation, so the screenshot shows the alert fully in place.
  Simulation::advance(AlertController::kPresentDuration + 0.05);
  EXPECT_TRUE(matchesGolden(draw(), "controllers_alert"));
}

TEST_F(ControllerScreenshotTest, TableOfRowsWithSeparators) {
  auto screen = std::make_shared<ViewController>();
  auto rows = std::make_shared<Rows>();
  show(screen);
  auto table = std::make_shared<TableView>();
  table->setFrame(screen->view().bounds());
  table->registerCell("Row", [] { return std::make_shared<TableViewCell>("Row"); });
  table->dataSource = rows;
  screen->view().addSubview(table);
  window->layoutIfNeeded();
  // 22 is half the 44-point height given to each row's label, so the first row is cut through its
  // middle.
  table->setContentOffset({0, 22});  // the first row half out of sight
  EXPECT_TRUE(matchesGolden(draw(), "controllers_table"));
}

TEST_F(ControllerScreenshotTest, PushedScreenHalfwayThroughItsSlide) {
  auto nav = std::make_shared<NavigationController>(
      std::make_shared<Caption>("First", Color::rgba(0.95, 0.96, 0.97)));
  // The bar is hidden without animation before showing, so it takes no part in the screenshot.
  nav->setNavigationBarHidden(true, false);
  show(nav);
  nav->pushViewController(std::make_shared<Caption>("Second", Color::rgba(0.15, 0.49, 1)), true);
  // Half the transition duration catches both screens mid-slide.
  Simulation::advance(NavigationController::kTransitionDuration / 2);
  EXPECT_TRUE(matchesGolden(draw(), "controllers_push_mid_slide"));
}

TEST_F(ControllerScreenshotTest, AlertActionRunsItsHandlerOnceTheAlertIsGone) {
  auto screen = std::make_shared<Caption>("Main", Color::white());
  show(screen);
  int ran = 0;
  auto alert = AlertController::make("Attention!", "Tap OK");
  alert->addAction({"OK", AlertAction::Style::defaultStyle, [&] { ++ran; }});
  screen->present(alert, true);
  Simulation::advance(AlertController::kPresentDuration + 0.05);
  window->layoutIfNeeded();
  // The alert's box in window coordinates, which is what the touch dispatcher takes.
  Rect box = alert->view().convert(alert->view().bounds(), nullptr);
  // A point 22 points above the alert's bottom edge, where the test expects the only action, OK,
  // to be hit.
  Point ok{box.midX(), box.maxY() - 22};
  TouchDispatcher touches(*window);
  touches.touchDown(ok);
  touches.touchUp(ok);
  EXPECT_EQ(ran, 0) << "not before the dismissal ends";
  // While the dismissal runs the window ignores touches.
  EXPECT_TRUE(window->isIgnoringInteraction());
  Simulation::advance(AlertController::kDismissDuration + 0.05);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  // A second tap after the alert is gone must not run the handler again: the count stays at 1.
  touches.touchDown(ok);
  touches.touchUp(ok);
  Simulation::advance(1);
  EXPECT_EQ(ran, 1);
}

}  // namespace
