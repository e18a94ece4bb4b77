#pragma once
// The find-my-phone sound classifier shipped in the application's resources
// ("MySoundClassifier24.snsc", format in platform/media/SoundClassifierModel.h; trained by
// tools/soundmodel). Its labels are "clap", "whistle" and "background".

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/media/SoundClassifierModel.h"

namespace sentrova {

class MySoundClassifier24 {
 public:
  // How the model is loaded; no options yet.
  struct Configuration {};

  // The model file in the application's resources, if it is there.
  static std::optional<std::filesystem::path> urlOfModelInThisBundle();

  // Load the model from the resources, or from `url`. Throw platform::media::ModelError.
  explicit MySoundClassifier24(Configuration configuration = {});
  MySoundClassifier24(const std::filesystem::path& url, Configuration configuration = {});

  std::shared_ptr<const platform::media::SoundClassifierModel> model;
};

}  // namespace sentrova
