#pragma once
// Internal to platform/gfx: the one Pango context that measures and draws all text. It is made
// after the resource fonts are registered, with fixed font options (grey antialiasing, no
// hinting, unhinted metrics) so text looks the same on every machine. Main thread only.

typedef struct _PangoContext PangoContext;

namespace platform::gfx {

PangoContext* sharedPangoContext();

}  // namespace platform::gfx
