#pragma once
// The drawing caches (SVG rasters, shadow masks, blurred backdrops) keep pixels that a later frame
// would draw the same, each keyed on what determines them. They are on by default; switched off,
// every draw renders afresh, which a benchmark measures against and tests take as the reference
// for cached drawing. Drawing is for the main thread.

namespace platform::gfx {

bool drawingCachesEnabled();
void setDrawingCachesEnabled(bool enabled);

}  // namespace platform::gfx
