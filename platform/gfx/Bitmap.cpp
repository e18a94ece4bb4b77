#include "platform/gfx/Bitmap.h"

#include <cairo.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/foundation/Guarded.h"
#include "platform/foundation/Log.h"

namespace platform::gfx {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Whole 2 MB pages starting on a 2 MB boundary, read as zero, offered to the kernel for huge
// pages; null when they cannot be had.
void* mapHugePages(std::size_t length) {
  void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto at = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t start = (at + kHugePage - 1) & ~(kHugePage - 1);
  if (start > at) ::munmap(mapped, start - at);
  if (const std::size_t after = kHugePage - (start - at); after > 0)
    ::munmap(reinterpret_cast<void*>(start + length), after);
  ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(start);
}

// The pixels of one surface, given back when the surface goes.
struct Pixels {
  virtual ~Pixels() = default;
  virtual unsigned char* data() const = 0;
};

const cairo_user_data_key_t kPixelsKey{};

// A surface's own huge pages, for one larger than 1 MB.
class OwnPages final : public Pixels {
 public:
  OwnPages(void* start, std::size_t length) : start_(start), length_(length) {}
  ~OwnPages() override { ::munmap(start_, length_); }
  unsigned char* data() const override { return static_cast<unsigned char*>(start_); }

 private:
  void* start_;
  std::size_t length_;
};

// Surfaces from 64 KB to 1 MB share huge pages: each 2 MB page is cut into slots of one size (a
// power of two), and a surface takes a slot of the smallest size that holds it. The first surface
// in a page takes its one fault; the others find their memory there already. A slot given back is
// cleared when it is taken again; a page with no surface left is given back to the system, but
// for one kept per slot size.
class SharedPages {
 public:
  static constexpr std::size_t kSmallest = std::size_t{64} << 10;
  static constexpr std::size_t kLargest = std::size_t{1} << 20;

  static SharedPages& shared() {
    static auto* pages = new SharedPages();
    return *pages;
  }

  // A slot of at least `bytes` (kSmallest to kLargest), all zero; null when no page can be had.
  unsigned char* take(std::size_t bytes) {
    std::size_t slot = kSmallest;
    while (slot < bytes) slot *= 2;
    auto pages = pages_.lock();
    auto it = std::find_if(pages->begin(), pages->end(), [&](const auto& entry) {
      return entry.second.slot == slot && entry.second.used != entry.second.full();
    });
    if (it == pages->end()) {
      void* start = mapHugePages(kHugePage);
      if (!start) return nullptr;
      it = pages->emplace(reinterpret_cast<std::uintptr_t>(start), Page{slot}).first;
    }
    Page& page = it->second;
    int index = 0;
    while (page.used & (std::uint32_t{1} << index)) ++index;
    const std::uint32_t bit = std::uint32_t{1} << index;
    page.used |= bit;
    auto* data = reinterpret_cast<unsigned char*>(it->first + index * slot);
    if (page.drawn & bit) std::fill_n(data, bytes, 0);
    return data;
  }

  void giveBack(const unsigned char* data) {
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    auto pages = pages_.lock();
    const auto it = pages->find(at & ~(kHugePage - 1));
    if (it == pages->end()) return;
    Page& page = it->second;
    const std::uint32_t bit = std::uint32_t{1} << ((at - it->first) / page.slot);
    page.used &= ~bit;
    page.drawn |= bit;
    if (page.used) return;
    const bool another = std::any_of(pages->begin(), pages->end(), [&](const auto& entry) {
      return entry.first != it->first && entry.second.slot == page.slot && !entry.second.used;
    });
    if (another) {
      ::munmap(reinterpret_cast<void*>(it->first), kHugePage);
      pages->erase(it);
    }
  }

 private:
  struct Page {
    std::size_t slot;
    std::uint32_t used = 0;   // a bit a slot: taken by a surface
    std::uint32_t drawn = 0;  // a bit a slot: taken before, so no longer zero
    std::uint32_t full() const {
      const auto slots = kHugePage / slot;
      return slots >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << slots) - 1;
    }
  };
  foundation::Guarded<std::map<std::uintptr_t, Page>> pages_;  // by the page's first address
};

class SharedSlot final : public Pixels {
 public:
  explicit SharedSlot(unsigned char* data) : data_(data) {}
  ~SharedSlot() override { SharedPages::shared().giveBack(data_); }
  unsigned char* data() const override { return data_; }

 private:
  unsigned char* data_;
};

// Memory for a surface of `bytes`, read as zero, out of huge pages; null below 64 KB (the
// allocator's own pages serve those well) and when no pages can be had.
std::unique_ptr<Pixels> hugePagesFor(std::size_t bytes) {
  if (bytes < SharedPages::kSmallest) return nullptr;
  if (bytes <= SharedPages::kLargest) {
    unsigned char* data = SharedPages::shared().take(bytes);
    return data ? std::make_unique<SharedSlot>(data) : nullptr;
  }
  const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* start = mapHugePages(length);
  return start ? std::make_unique<OwnPages>(start, length) : nullptr;
}

void release(void* pixels) { delete static_cast<Pixels*>(pixels); }

}  // namespace

cairo_surface_t* createImageSurface(int width, int height, bool withAlphaOnly) {
  const cairo_format_t format = withAlphaOnly ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32;
  width = std::max(1, width);
  height = std::max(1, height);
  const int stride = cairo_format_stride_for_width(format, width);
  const std::size_t bytes = static_cast<std::size_t>(std::max(stride, 0)) * height;
  // Every 4 KB page costs a fault of its own, and on a virtual machine a picture's first raster
  // took longer in its faults than in its drawing: surfaces from 64 KB up lie in huge pages.
  // Smaller ones come from the allocator as usual; so does everything when the pages fail.
  auto pixels = stride > 0 ? hugePagesFor(bytes) : nullptr;
  if (!pixels) return cairo_image_surface_create(format, width, height);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(pixels->data(), format, width, height, stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &kPixelsKey, pixels.get(), &release) !=
          CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return cairo_image_surface_create(format, width, height);
  }
  pixels.release();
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
