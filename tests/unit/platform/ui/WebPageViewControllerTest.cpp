// The web page sheet: a form sheet with the address and Done; the address goes to the desktop
// once, and the sheet stays useful when nothing can open it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/WebPageViewController.h"
#include "platform/ui/Window.h"
#include "support/TempDir.h"

using namespace platform::ui;
using platform::foundation::LogCapture;
using platform::foundation::Simulation;

namespace {

class WebPageTest : public ::testing::Test {
 protected:
  // Each test starts from a reset simulation and a visible window whose root is a plain controller
  // that presents the sheet.
  void SetUp() override {
    Simulation::reset();
    window = std::make_shared<Window>();
    root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    // Clears the opener a test installed, so that it cannot reach the tests that run later.
    Application::shared().urlOpener = nullptr;
    window.reset();
    Simulation::reset();
  }
  void tap(View& view) {
    window->layoutIfNeeded();
    // Lays out first so that frames are current, then touches the view's centre in window
    // coordinates.
    Point p = view.convert(Point{view.bounds().midX(), view.bounds().midY()}, nullptr);
    TouchDispatcher touches(*window);
    touches.touchDown(p);
    touches.touchUp(p);
    // One second of simulated time lets whatever the tap starts, such as a dismissal, finish.
    Simulation::advance(1);
  }
  std::shared_ptr<Window> window;
  std::shared_ptr<ViewController> root;
};

TEST_F(WebPageTest, ShowsTheAddressHandsItOverOnceAndDoneCloses) {
  std::vector<std::string> opened;
  // Records each address handed over and reports that it opened.
  Application::shared().urlOpener = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  const std::string url = "https://sentrova.example/privacypolicy";
  auto page = std::make_shared<WebPageViewController>(url);
  EXPECT_EQ(page->modalPresentationStyle, ModalPresentationStyle::formSheet);
  root->present(page, true);
  Simulation::advance(1);
  // By the time the presentation has run, the address has been handed over exactly once and the
  // label shows it.
  EXPECT_EQ(opened, (std::vector<std::string>{url}));
  EXPECT_EQ(page->addressLabel().text(), url);

  // Something shown over the sheet and closed again brings it back without a second opening.
  auto over = std::make_shared<ViewController>();
  // The sheet is covered and then shown again here; the count staying at one shows that showing it
  // again does not open the address a second time.
  page->present(over, false);
  over->dismiss(false);
  Simulation::advance(1);
  EXPECT_EQ(page->appearanceState(), AppearanceState::appeared);
  EXPECT_EQ(opened.size(), 1u);

  tap(page->doneButton());
  // Done dismisses the sheet without handing the address over again.
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(WebPageTest, WithoutADesktopOpenerOneLineIsLoggedAndTheAddressStillShows) {
  TempDir empty("no-opener");
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // PATH points at an empty directory, so no opener program can be found; it is restored right
  // after presenting, before any ASSERT can end the test early.
  setenv("PATH", empty.path().c_str(), 1);
  LogCapture log;
  auto page = std::make_shared<WebPageViewController>("https://sentrova.example/termsofuse");
  root->present(page, false);
  setenv("PATH", oldPath.c_str(), 1);
  // The missing opener produces exactly one log line, and it names the program.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("xdg-open"), std::string::npos) << log.lines()[0];
  EXPECT_EQ(root->presentedViewController(), page.get());
  EXPECT_FALSE(page->addressLabel().isHidden());
  window->layoutIfNeeded();
  // The address is still laid out with a height when the opener cannot run.
  EXPECT_NE(page->addressLabel().frame().height(), 0);
}

}  // namespace
