#pragma once
// A pixel buffer to draw into (Cairo ARGB32, premultiplied), with PNG reading and writing and a
// per-pixel comparison for screenshot tests.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform::gfx {

// A Cairo image surface of 32-bit ARGB pixels (`withAlphaOnly`: 8-bit alpha), all transparent.
// One of 64 KB or more lies in 2 MB pages that the kernel may back with huge pages (up to 1 MB,
// a slot of a page that surfaces share; beyond, pages of its own): the first drawing then takes a
// page fault or none instead of one per 4 KB, which on a virtual machine cost more than the
// drawing itself.
cairo_surface_t* createImageSurface(int width, int height, bool withAlphaOnly = false);

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;  // not premultiplied
  bool operator==(const Rgba&) const = default;
};

class Bitmap {
 public:
  Bitmap(int width, int height);  // transparent
  ~Bitmap();
  Bitmap(Bitmap&&) noexcept;
  Bitmap& operator=(Bitmap&&) noexcept;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // Empty when the file is missing or not a PNG.
  static std::optional<Bitmap> readPng(const std::filesystem::path& path);
  // Writes the pixels as PNG; false (with a log line) when the file cannot be written.
  bool writePng(const std::filesystem::path& path) const;

  int width() const;
  int height() const;
  Rgba pixel(int x, int y) const;
  void clear();  // all transparent

  cairo_surface_t* surface() const { return surface_; }

  struct Difference {
    int differingPixels = 0;  // pixels with a channel off by more than the tolerance
    int largestChannelDifference = 0;
    bool sameSize = true;
  };
  // Compares channel by channel (not premultiplied).
  Difference compare(const Bitmap& other, int tolerance) const;

 private:
  explicit Bitmap(cairo_surface_t* surface) : surface_(surface) {}
  cairo_surface_t* surface_;
};

}  // namespace platform::gfx
