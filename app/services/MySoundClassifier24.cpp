#include "services/MySoundClassifier24.h"

#include "platform/foundation/Bundle.h"

namespace sentrova {

std::optional<std::filesystem::path> MySoundClassifier24::urlOfModelInThisBundle() {
  return platform::foundation::Bundle::main().path("MySoundClassifier24", "snsc");
}

MySoundClassifier24::MySoundClassifier24(Configuration configuration)
    : MySoundClassifier24(
          [] {
            auto url = urlOfModelInThisBundle();
            if (!url) {
              throw platform::media::ModelError(
                  "MySoundClassifier24.snsc is not in the application's resources");
            }
            return *url;
          }(),
          configuration) {}

MySoundClassifier24::MySoundClassifier24(const std::filesystem::path& url, Configuration)
    : model(platform::media::SoundClassifierModel::load(url.string())) {}

}  // namespace sentrova
