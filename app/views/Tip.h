#pragma once
// The one tooltip style of the application: the tooltip view's defaults with a white "Onest-Bold"
// 14 text on a "277DFF" bubble whose arrow sits on its top edge (the bubble below its target).

#include "platform/ui/TooltipView.h"

namespace sentrova {

struct Tip {
  Tip() = delete;
  // Computed on each read.
  static platform::ui::TooltipPreferences preferences();
};

}  // namespace sentrova
