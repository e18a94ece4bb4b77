#pragma once
// The question flows' router: the base router, nothing added.

#include "navigation/BaseRouter.h"

namespace sentrova {

class OnboardingRouter : public BaseRouter {
 public:
  using BaseRouter::BaseRouter;
};

}  // namespace sentrova
