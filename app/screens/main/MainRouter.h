#pragma once
// The main screen's router; it adds nothing to the base.

#include "navigation/BaseRouter.h"

namespace sentrova {

class MainRouter : public BaseRouter {
 public:
  using BaseRouter::BaseRouter;
};

}  // namespace sentrova
