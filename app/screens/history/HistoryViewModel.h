#pragma once
// The history screen's model: the settings store through which it reads and writes "history".

#include "models/BaseViewModel.h"
#include "services/Defaults.h"

namespace sentrova {

class HistoryViewModel : public BaseViewModel {
 public:
  explicit HistoryViewModel(Defaults storage = Defaults()) : storage(storage) {}
  Defaults storage;
};

}  // namespace sentrova
