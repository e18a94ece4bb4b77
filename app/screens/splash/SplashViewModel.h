#pragma once
// The splash screen's model: the settings it reads when it leaves.

#include "models/BaseViewModel.h"
#include "services/Defaults.h"

namespace sentrova {

class SplashViewModel : public BaseViewModel {
 public:
  explicit SplashViewModel(Defaults defaults) : defaults(defaults) {}
  Defaults defaults;
};

}  // namespace sentrova
