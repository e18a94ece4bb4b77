/*
 * Keeps the one installed presenter in a guarded slot shared by all threads.
 */
#include "services/AlertPresenter.h"

#include "platform/foundation/Guarded.h"

namespace sentrova {

namespace {
platform::foundation::Guarded<std::shared_ptr<AlertPresenter>>& presenterSlot() {
  // The slot is allocated once and never freed, so calls during process exit still find it.
  static auto* slot = new platform::foundation::Guarded<std::shared_ptr<AlertPresenter>>();
  return *slot;
}
}  // namespace

// Returns a copy made under the lock, so the caller keeps its presenter even if `use` replaces it.
std::shared_ptr<AlertPresenter> AlertPresenter::current() { return *presenterSlot().lock(); }

void AlertPresenter::use(std::shared_ptr<AlertPresenter> presenter) {
  *presenterSlot().lock() = std::move(presenter);
}

}  // namespace sentrova
