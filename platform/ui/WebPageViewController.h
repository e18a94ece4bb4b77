#pragma once
// The in-app web page, as a sheet: a bar with the page's address and a Done button that closes
// the sheet. There is no web engine here: the first time the sheet appears it hands the address
// once to `Application::open`, which opens it in the desktop's browser; the sheet still shows the
// address when nothing could be opened.

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace platform::ui {

class Button;
class Label;

class WebPageViewController : public ViewController {
 public:
  explicit WebPageViewController(std::string url);
  std::string className() const override { return "WebPageViewController"; }

  const std::string& url() const { return url_; }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  Button& doneButton();
  Label& addressLabel();

 private:
  std::string url_;
  bool handedOver_ = false;
  std::shared_ptr<Button> done_;
  std::shared_ptr<Label> address_;
};

}  // namespace platform::ui
