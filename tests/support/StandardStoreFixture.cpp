#include "support/StandardStoreFixture.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

namespace sentrova_test {

void StandardStoreFixture::SetUp() {
  folder_ = std::make_unique<TempFolder>();
  platform::foundation::Paths::setDataDir(folder_->path());
  platform::foundation::UserDefaults::resetStandard();
  platform::foundation::UserDefaults::standard();
}

void StandardStoreFixture::TearDown() {
  // Unsaved values are dropped with the folder; the store stays pointed at the removed folder
  // rather than at the user's own settings.
  platform::foundation::UserDefaults::resetStandard();
  folder_.reset();
  platform::foundation::Paths::setDataDir({});
}

void StandardStoreFixture::restartStore() { platform::foundation::UserDefaults::resetStandard(); }

}  // namespace sentrova_test
