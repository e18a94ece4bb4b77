#pragma once
// The base of every view model. Screens without a model of their own get a bare BaseViewModel.

namespace sentrova {

class BaseViewModel {
 public:
  BaseViewModel() = default;
  virtual ~BaseViewModel() = default;
  BaseViewModel(const BaseViewModel&) = delete;
  BaseViewModel& operator=(const BaseViewModel&) = delete;
};

}  // namespace sentrova
