/*
 * Talks to an X server through short-lived Xlib connections: each function opens the named
 * display, does its work and closes it again. The grab copies the root window into an opaque Cairo
 * bitmap while counting colours and boxing the non-black pixels, and litPart cuts that box out.
 * waitForXDisplay polls until a server accepts a client, and turnXWheel fakes pointer and button
 * events through the XTest extension.
 */
#include "e2e/platform/host/XScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <thread>

XScreenGrab grabXScreen(const std::string& name) {
  XScreenGrab s;
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return s;
  Window root = DefaultRootWindow(display);
  XWindowAttributes attrs;
  XGetWindowAttributes(display, root, &attrs);
  XImage* image = XGetImage(display, root, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
  if (image) {
    s.bitmap = platform::gfx::Bitmap(attrs.width, attrs.height);
    cairo_surface_t* surface = s.bitmap.surface();
    // Flushed before raw bytes are written and marked dirty after, so Cairo takes the new pixels
    // into account.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::set<unsigned long> colours;
    long lit = 0;
    // The box starts inverted so the first lit pixel sets all four ends; x1 still at -1 afterwards
    // means nothing was lit.
    int x0 = attrs.width, y0 = attrs.height, x1 = -1, y1 = -1;
    for (int y = 0; y < attrs.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
      for (int x = 0; x < attrs.width; ++x) {
        // Only the low 24 bits are kept as the pixel's colour, and the top byte is set to 0xFF so
        // every bitmap pixel is opaque.
        unsigned long p = XGetPixel(image, x, y) & 0xFFFFFF;
        row[x] = 0xFF000000u | static_cast<std::uint32_t>(p);
        // Inserting stops at 4096 colours, which bounds the set on a busy screen; colours never
        // exceeds 4096.
        if (colours.size() < 4096) colours.insert(p);
        if (p != 0) {
          ++lit;
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
      }
    }
    cairo_surface_mark_dirty(surface);
    XDestroyImage(image);
    s.colours = colours.size();
    if (x1 >= 0) {
      s.litX = x0;
      s.litY = y0;
      // Ends are inclusive: lit pixels from x = 10 to x = 19 give litX 10 and litWidth 10.
      s.litWidth = x1 - x0 + 1;
      s.litHeight = y1 - y0 + 1;
    }
    s.litShare = static_cast<double>(lit) / (static_cast<double>(attrs.width) * attrs.height);
  }
  XCloseDisplay(display);
  return s;
}

platform::gfx::Bitmap litPart(const XScreenGrab& grab) {
  // With no lit box the size is 0 x 0; the minimum of 1 keeps the bitmap valid, and it then holds
  // the grab's top-left pixel.
  platform::gfx::Bitmap part(std::max(1, grab.litWidth), std::max(1, grab.litHeight));
  cairo_t* cr = cairo_create(part.surface());
  cairo_set_source_surface(cr, grab.bitmap.surface(), -grab.litX, -grab.litY);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return part;
}

bool waitForXDisplay(const std::string& name, double seconds) {
  // At least one open is tried even for 0 seconds, since the deadline is checked only after a
  // failed open; retries are 50 ms apart.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    if (Display* display = XOpenDisplay(name.c_str())) {
      XCloseDisplay(display);
      return true;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool turnXWheel(const std::string& name, int x, int y, int button, int steps) {
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return false;
  int event = 0, error = 0, major = 0, minor = 0;
  const bool ok = XTestQueryExtension(display, &event, &error, &major, &minor);
  if (ok) {
    // Synced first so the pointer is at (x, y) before any wheel click arrives.
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
    for (int i = 0; i < steps; ++i) {
      XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
      XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
      XSync(display, False);
    }
  }
  XCloseDisplay(display);
  return ok;
}
