/*
 * Loads the bundled sound classifier model, from the resources or from a given path, and turns any
 * failure into a ModelError.
 */
#include "services/MySoundClassifier24.h"

#include "platform/foundation/Bundle.h"

namespace sentrova {

std::optional<std::filesystem::path> MySoundClassifier24::urlOfModelInThisBundle() {
  return platform::foundation::Bundle::main().entry("MySoundClassifier24", "snsc");
}

MySoundClassifier24::MySoundClassifier24(Configuration configuration)
    : MySoundClassifier24(
          [] {
            auto url = urlOfModelInThisBundle();
            if (!url) {
              throw ModelError("MySoundClassifier24.snsc is not in the application's resources");
            }
            return *url;
          }(),
          configuration) {}

MySoundClassifier24::MySoundClassifier24(const std::filesystem::path& url, Configuration)
    : model([&] {
        auto loaded = platform::media::SoundClassifierModel::load(url.string());
        // The loader's own error text becomes the exception message. The configuration argument is
        // not read.
        if (!loaded) throw ModelError(loaded.error());
        return std::move(loaded).value();
      }()) {}

}  // namespace sentrova
