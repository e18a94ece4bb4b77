#pragma once
// A screenshot of a whole X screen through Xlib (kept apart: Xlib's macros clash with gtest).

#include <cstddef>
#include <string>

#include "platform/gfx/Bitmap.h"

struct XScreenGrab {
  platform::gfx::Bitmap bitmap{1, 1};
  std::size_t colours = 0;          // distinct colours, counted up to 4096
  double litShare = 0;              // share of pixels that are not black (the empty X background)
  int litWidth = 0, litHeight = 0;  // the box around the pixels that are not black
};

// An empty grab (no colours) when the display cannot be opened.
XScreenGrab grabXScreen(const std::string& display);

// Waits until the display accepts a client, at most `seconds`.
bool waitForXDisplay(const std::string& display, double seconds);
