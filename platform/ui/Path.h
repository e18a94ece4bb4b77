#pragma once
// The interface's paths (shadow paths, custom drawing) are the drawing layer's.

#include "platform/gfx/Path.h"

namespace platform::ui {

using gfx::Path;

}  // namespace platform::ui
