#pragma once
// A view controller that writes its appearance and containment calls into a shared journal
// ("A.willAppear", "B.didMove(nil)"), for tests that compare call sequences.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

using Journal = std::vector<std::string>;

class RecordingController : public platform::ui::ViewController {
 public:
  RecordingController(std::string name, std::shared_ptr<Journal> journal)
      : tag_(std::move(name)), journal_(std::move(journal)) {}
  static std::shared_ptr<RecordingController> make(const std::string& name,
                                                   const std::shared_ptr<Journal>& journal) {
    return std::make_shared<RecordingController>(name, journal);
  }
  const std::string& tag() const { return tag_; }
  int viewDidLoadCalls = 0;

  void viewDidLoad() override { ++viewDidLoadCalls; }
  void viewWillAppear(bool) override { note("willAppear"); }
  void viewDidAppear(bool) override { note("didAppear"); }
  void viewWillDisappear(bool) override { note("willDisappear"); }
  void viewDidDisappear(bool) override { note("didDisappear"); }

 private:
  void note(const std::string& what) { journal_->push_back(tag_ + "." + what); }
  std::string tag_;
  std::shared_ptr<Journal> journal_;
};

// Makes the child a child of `parent` and shows its view inside `container`, the usual way.
inline void embed(platform::ui::ViewController& parent,
                  const std::shared_ptr<platform::ui::ViewController>& child,
                  platform::ui::View& container) {
  parent.addChild(child);
  child->view().setFrame(container.bounds());
  container.addSubview(child->viewPtr());
  child->didMove(&parent);
}
