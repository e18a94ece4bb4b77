#pragma once
// The interface's points, sizes, rectangles, insets and transforms are the drawing layer's.

#include "platform/gfx/Geometry.h"

namespace platform::ui {

using gfx::AffineTransform;
using gfx::CornerMask;
using gfx::EdgeInsets;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

}  // namespace platform::ui
