#pragma once
// The base of every view model. Screens without a model of their own get a bare BaseViewModel.

#include "platform/foundation/Publisher.h"

namespace sentrova {

class BaseViewModel {
 public:
  BaseViewModel() = default;
  virtual ~BaseViewModel() = default;
  BaseViewModel(const BaseViewModel&) = delete;
  BaseViewModel& operator=(const BaseViewModel&) = delete;

  // Subscriptions that live as long as the model (and so its screen).
  platform::foundation::Subscriptions cancellables;
};

}  // namespace sentrova
