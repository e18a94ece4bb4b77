#pragma once
// The find screen's view model and the find-by-sound model: the sound find-my-phone waits for,
// which is also what the sound recognizer reports. Enumerations follow models/EnumCases.h.

#include <array>

#include "assets/Asset.h"
#include "models/BaseViewModel.h"
#include "models/EnumCases.h"
#include "models/SwitchItamable.h"
#include "services/Defaults.h"

namespace sentrova {

class FindViewModel : public BaseViewModel {
 public:
  explicit FindViewModel(Defaults defaults = Defaults()) : defaults(defaults) {}

  // The settings store through which the screen reads and writes its settings.
  Defaults defaults;

  // Not set = clap.
  enum class FindByType { clap, whistle };
};

template <>
struct EnumCases<FindViewModel::FindByType> {
  using F = FindViewModel::FindByType;
  static constexpr std::array<EnumCase<F>, 2> table{{{F::clap, "clap"}, {F::whistle, "whistle"}}};
};

// The row picture of the find list.
const ImageResource& image(FindViewModel::FindByType type);
// Pictures and geometry for the find header and the activation switch.
SwitchItamable switchItamable(FindViewModel::FindByType type);

}  // namespace sentrova
