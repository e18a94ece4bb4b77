#pragma once
// The interface's colour is the drawing layer's colour.

#include "platform/gfx/Color.h"

namespace platform::ui {

using gfx::Color;

}  // namespace platform::ui
