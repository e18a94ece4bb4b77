#pragma once
// A screenshot of a whole X screen through Xlib, and the pointer and wheel through the server's
// test extension (kept apart: Xlib's macros clash with gtest).

#include <cstddef>
#include <string>

#include "platform/gfx/Bitmap.h"

struct XScreenGrab {
  platform::gfx::Bitmap bitmap{1, 1};
  std::size_t colours = 0;  // distinct colours, counted up to 4096
  double litShare = 0;      // share of pixels that are not black (the empty X background)
  int litX = 0, litY = 0;   // the box around the pixels that are not black
  int litWidth = 0, litHeight = 0;
};

// An empty grab (no colours) when the display cannot be opened.
XScreenGrab grabXScreen(const std::string& display);
// The part of the grab inside its lit box (a window shown on the black screen).
platform::gfx::Bitmap litPart(const XScreenGrab& grab);

// Waits until the display accepts a client, at most `seconds`.
bool waitForXDisplay(const std::string& display, double seconds);

// Moves the pointer to (x, y) on the screen, then turns the wheel `steps` times: X's buttons 4
// (up), 5 (down), 6 (left) or 7 (right). False when the display or its test extension is missing.
bool turnXWheel(const std::string& display, int x, int y, int button, int steps);
