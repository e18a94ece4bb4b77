#pragma once
// The find-my-phone sound classifier shipped in the application's resources
// ("MySoundClassifier24.snsc", format in platform/media/SoundClassifierModel.h; trained by
// tools/soundmodel). Its labels are "clap", "whistle" and "background".

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/media/SoundClassifierModel.h"

namespace sentrova {

// Thrown by the classifier's initialisers when its model cannot be loaded.
class ModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MySoundClassifier24 {
 public:
  // How the model is loaded; no options yet.
  struct Configuration {};

  // The model file in the application's resources, if it is there (or whatever stands at its
  // name, which loading then names as what it is).
  static std::optional<std::filesystem::path> urlOfModelInThisBundle();

  // Load the model from the resources, or from `url`. Throw ModelError.
  explicit MySoundClassifier24(Configuration configuration = {});
  MySoundClassifier24(const std::filesystem::path& url, Configuration configuration = {});

  std::shared_ptr<const platform::media::SoundClassifierModel> model;
};

}  // namespace sentrova
