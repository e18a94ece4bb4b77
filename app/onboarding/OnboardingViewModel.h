#pragma once
// The model of a question flow's container: which of the four flows it runs. `oneOne` and
// `oneTwo` are the blue flows, `twoOne` and `twoTwo` the dark ones.

#include "models/BaseViewModel.h"

namespace sentrova {

class OnboardingViewModel : public BaseViewModel {
 public:
  enum class ViewType { oneOne, oneTwo, twoOne, twoTwo };

  explicit OnboardingViewModel(ViewType viewType) : viewType(viewType) {}

  const ViewType viewType;

  bool isBlue() const { return viewType == ViewType::oneOne || viewType == ViewType::oneTwo; }
};

}  // namespace sentrova
