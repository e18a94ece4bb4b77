#pragma once
// The history screen's router: the base routes, nothing added.

#include "navigation/BaseRouter.h"

namespace sentrova {

class HistoryRouter : public BaseRouter {
 public:
  using BaseRouter::BaseRouter;
};

}  // namespace sentrova
