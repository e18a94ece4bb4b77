#include "platform/gfx/Bitmap.h"

#include <cairo.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/Log.h"

namespace platform::gfx {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

struct Mapping {
  void* start;
  std::size_t length;
};

const cairo_user_data_key_t kMappingKey{};

void unmap(void* data) {
  auto* mapping = static_cast<Mapping*>(data);
  ::munmap(mapping->start, mapping->length);
  delete mapping;
}

// Whole 2 MB pages starting on a 2 MB boundary, read as zero, offered to the kernel for huge
// pages; null when they cannot be had.
Mapping* mapHugePages(std::size_t bytes) {
  const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto at = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t start = (at + kHugePage - 1) & ~(kHugePage - 1);
  if (start > at) ::munmap(mapped, start - at);
  if (const std::size_t after = kHugePage - (start - at); after > 0)
    ::munmap(reinterpret_cast<void*>(start + length), after);
  ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
  return new Mapping{reinterpret_cast<void*>(start), length};
}

}  // namespace

cairo_surface_t* createImageSurface(int width, int height, bool withAlphaOnly) {
  const cairo_format_t format = withAlphaOnly ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32;
  width = std::max(1, width);
  height = std::max(1, height);
  const int stride = cairo_format_stride_for_width(format, width);
  const std::size_t bytes = static_cast<std::size_t>(std::max(stride, 0)) * height;
  // Whole huge pages from 512 KB up (a picture of about 362 x 362 pixels): every small page costs
  // a fault of its own, and a picture's first raster took longer in its faults than in drawing.
  // The rounding takes at most four times the memory, and that only below 1 MB. Smaller surfaces
  // come from the allocator as usual; so does everything when the pages fail.
  Mapping* mapping = stride > 0 && bytes >= kHugePage / 4 ? mapHugePages(bytes) : nullptr;
  if (!mapping) return cairo_image_surface_create(format, width, height);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      static_cast<unsigned char*>(mapping->start), format, width, height, stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &kMappingKey, mapping, &unmap) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    unmap(mapping);
    return cairo_image_surface_create(format, width, height);
  }
  return surface;
}

Bitmap::Bitmap(int width, int height) : surface_(createImageSurface(width, height)) {}

Bitmap::~Bitmap() {
  if (surface_) cairo_surface_destroy(surface_);
}

Bitmap::Bitmap(Bitmap&& o) noexcept : surface_(o.surface_) { o.surface_ = nullptr; }

Bitmap& Bitmap::operator=(Bitmap&& o) noexcept {
  std::swap(surface_, o.surface_);
  return *this;
}

std::optional<Bitmap> Bitmap::readPng(const std::filesystem::path& path) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return std::nullopt;
  }
  // Normalise to ARGB32 whatever format the file had.
  Bitmap out(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
  cairo_t* cr = cairo_create(out.surface_);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  return out;
}

bool Bitmap::writePng(const std::filesystem::path& path) const {
  cairo_surface_flush(surface_);
  cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    foundation::log("Could not write " + path.string() + ": " + cairo_status_to_string(status));
    return false;
  }
  return true;
}

int Bitmap::width() const { return cairo_image_surface_get_width(surface_); }
int Bitmap::height() const { return cairo_image_surface_get_height(surface_); }

Rgba Bitmap::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  std::uint32_t v = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
  std::uint8_t a = v >> 24;
  auto un = [a](std::uint32_t c) -> std::uint8_t {
    return a == 0 ? 0
                  : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
  };
  return {un((v >> 16) & 0xFF), un((v >> 8) & 0xFF), un(v & 0xFF), a};
}

void Bitmap::clear() {
  cairo_t* cr = cairo_create(surface_);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_destroy(cr);
}

Bitmap::Difference Bitmap::compare(const Bitmap& other, int tolerance) const {
  Difference d;
  if (width() != other.width() || height() != other.height()) {
    d.sameSize = false;
    d.differingPixels = std::max(width() * height(), other.width() * other.height());
    d.largestChannelDifference = 255;
    return d;
  }
  for (int y = 0; y < height(); ++y) {
    for (int x = 0; x < width(); ++x) {
      Rgba p = pixel(x, y), q = other.pixel(x, y);
      // Colour channels of nearly transparent pixels say little; weigh them by alpha.
      int alpha = std::max(p.a, q.a);
      int diff = std::abs(p.a - q.a);
      for (auto [c1, c2] : {std::pair{p.r, q.r}, {p.g, q.g}, {p.b, q.b}})
        diff = std::max(diff, std::abs(c1 - c2) * alpha / 255);
      d.largestChannelDifference = std::max(d.largestChannelDifference, diff);
      if (diff > tolerance) ++d.differingPixels;
    }
  }
  return d;
}

}  // namespace platform::gfx
