#include "services/AlertPresenter.h"

#include <mutex>

namespace sentrova {

namespace {
std::mutex presenterMutex;
std::shared_ptr<AlertPresenter>& presenterSlot() {
  static auto* slot = new std::shared_ptr<AlertPresenter>();
  return *slot;
}
}  // namespace

std::shared_ptr<AlertPresenter> AlertPresenter::current() {
  std::lock_guard lock(presenterMutex);
  return presenterSlot();
}

void AlertPresenter::use(std::shared_ptr<AlertPresenter> presenter) {
  std::lock_guard lock(presenterMutex);
  presenterSlot() = std::move(presenter);
}

}  // namespace sentrova
