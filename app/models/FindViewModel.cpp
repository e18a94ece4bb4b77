/*
 * Gives each find-by-sound type its list picture and its switch and header values.
 */
#include "models/FindViewModel.h"

namespace sentrova {

using FindByType = FindViewModel::FindByType;

const ImageResource& image(FindByType type) {
  return type == FindByType::clap ? Asset::clapTypeImage() : Asset::whistleTypeImage();
}

SwitchItamable switchItamable(FindByType type) {
  switch (type) {
    case FindByType::clap:
      return {&Asset::clapTypeSelected(),     platform::ui::Size{89, 98}, 0.0, -15.0, 1.25,
              &Asset::clapTypeActivatedFull()};
    // Whistle breaks out so the return after the switch serves it and any other value.
    case FindByType::whistle:
      break;
  }
  return {&Asset::whistleTypeSelectedImage(), platform::ui::Size{89, 70}, 0.0, 0.0, 1.4,
          &Asset::whistleTypeActivatedFull()};
}

}  // namespace sentrova
