/*
 * Captures the whole root window of the named X display into a Bitmap and measures it: each pixel
 * is copied as an opaque colour, distinct colours are counted up to a cap of 4096, and the lit
 * share is the count of non-black pixels over width times height. When the display cannot be
 * opened or the image is not fetched, the default grab comes back.
 */
#include "e2e/XScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <cstdint>
#include <set>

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
    // Flushing before writing the raw pixels and marking the surface dirty afterwards keep cairo's
    // view of the surface in step with the direct writes.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::set<unsigned long> colours;
    long lit = 0;
    for (int y = 0; y < attrs.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
      for (int x = 0; x < attrs.width; ++x) {
        unsigned long p = XGetPixel(image, x, y) & 0xFFFFFF;
        row[x] = 0xFF000000u | static_cast<std::uint32_t>(p);
        if (colours.size() < 4096) colours.insert(p);
        if (p != 0) ++lit;
      }
    }
    cairo_surface_mark_dirty(surface);
    XDestroyImage(image);
    s.colours = colours.size();
    s.litShare = static_cast<double>(lit) / (static_cast<double>(attrs.width) * attrs.height);
  }
  XCloseDisplay(display);
  return s;
}
