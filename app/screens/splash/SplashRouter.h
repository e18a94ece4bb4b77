#pragma once
// The splash screen's router; it adds nothing to the base.

#include "navigation/BaseRouter.h"

namespace sentrova {

class SplashRouter : public BaseRouter {
 public:
  using BaseRouter::BaseRouter;
};

}  // namespace sentrova
