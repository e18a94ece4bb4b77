/*
 * Loads images by asset name or path and draws them with Cairo. A process-wide cache maps each
 * asset name to an immutable Image made by load: SVGs through librsvg and PNGs through Cairo, with
 * the size in points taken from the file. Image::Impl owns the decoded data. For SVGs it also
 * keeps a small most-recently-used list of rasters, which surfaceFor fills on demand at the
 * device-pixel size each draw needs. Every draw path finishes in paintSurface, which stretches a
 * surface into a rectangle, optionally as a tinted mask. contentRect places the natural size
 * inside bounds for each content mode.
 */
#include "platform/gfx/Image.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/foundation/Check.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RegularFile.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/DrawingCaches.h"
#include "platform/gfx/Resources.h"

namespace platform::gfx {

// An Image's Impl holds either svg or raster, never both: load fills exactly one of them before
// the Image is made.
struct Image::Impl {
  // An SVG drawn at one pixel size.
  struct Raster {
    int width = 0, height = 0;
    cairo_surface_t* surface = nullptr;
  };
  // An image shown at a few sizes at once (a picture in two places, or during a size animation)
  // keeps a raster for each of the last few sizes, so no frame renders the SVG again.
  static constexpr std::size_t kRasterSizes = 4;

  RsvgHandle* svg = nullptr;          // SVG images
  cairo_surface_t* raster = nullptr;  // PNG pixels
  std::vector<Raster> rasters;        // SVG rasters, the last used first

  // Impl owns one reference to the handle and each surface it holds, and releases them all here.
  ~Impl() {
    if (svg) g_object_unref(svg);
    if (raster) cairo_surface_destroy(raster);
    clear();
  }

  void clear() {
    for (const Raster& r : rasters) cairo_surface_destroy(r.surface);
    rasters.clear();
  }

  // The pixels to paint for a destination of w x h device pixels.
  cairo_surface_t* surfaceFor(int w, int h, Size natural) {
    // A PNG has only its one surface, whatever size is drawn, and paintSurface scales it.
    if (!svg) return raster;
    w = std::max(1, w);
    h = std::max(1, h);
    // With caches off, the rasters are dropped on every call, so each draw renders the SVG again.
    if (!drawingCachesEnabled()) clear();
    auto it = std::find_if(rasters.begin(), rasters.end(),
                           [&](const Raster& r) { return r.width == w && r.height == h; });
    if (it == rasters.end()) {
      // When the list is full, the least recently used raster at the back is destroyed before the
      // new one goes in front.
      if (rasters.size() == kRasterSizes) {
        cairo_surface_destroy(rasters.back().surface);
        rasters.pop_back();
      }
      rasters.insert(rasters.begin(), Raster{w, h, render(w, h, natural)});
    } else {
      // This moves the found raster to the front and keeps the order of the others. For example,
      // sizes [A, B, C, D] with C requested become [C, A, B, D].
      std::rotate(rasters.begin(), it, it + 1);
    }
    return rasters.front().surface;
  }

  cairo_surface_t* render(int w, int h, Size natural) const {
    cairo_surface_t* surface = createImageSurface(w, h);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, natural.width, natural.height};
    // The scale stretches the SVG's natural viewport over exactly w x h pixels. For example, a 24
    // x 24 point icon drawn at 48 x 48 pixels is scaled by 2.
    cairo_scale(cr, w / natural.width, h / natural.height);
    GError* error = nullptr;
    // On failure the error is logged and the surface is still returned, so the draw goes ahead
    // with whatever was rendered.
    if (!rsvg_handle_render_document(svg, cr, &viewport, &error)) {
      foundation::log(std::string("SVG image could not be drawn: ") +
                      (error ? error->message : "unknown error"));
      if (error) g_error_free(error);
    }
    cairo_destroy(cr);
    return surface;
  }
};

namespace {

std::shared_ptr<const Image> load(const std::filesystem::path& path, std::string name);

class ImageCache {
 public:
  // The cache is allocated once and never freed, so images it returns stay valid until the process
  // ends.
  static ImageCache& shared() {
    static auto* cache = new ImageCache();
    return *cache;
  }

  std::shared_ptr<const Image> find(std::string_view name) {
    // Lookups may come from any thread (drawing is main-only); one loads at a time.
    auto images = images_.lock();
    // A name already looked up successfully returns the same shared Image every time.
    if (auto it = images->find(name); it != images->end()) return it->second;
    auto dir = resourcesRoot() / "images";
    std::string n(name);
    if (n.empty() || n.find('/') != std::string::npos || n.find('\0') != std::string::npos)
      return nullptr;  // an asset name, never a path
    std::shared_ptr<const Image> image;
    // The first regular file found wins, in the order SVG, PNG, @2x PNG, @3x PNG.
    for (const char* suffix : {".svg", ".png", "@2x.png", "@3x.png"}) {
      auto path = dir / (n + suffix);
      if (std::filesystem::is_regular_file(path)) {
        image = load(path, n);
        break;
      }
    }
    // Only successes are stored, so a missing or unreadable name is searched and loaded again on
    // every lookup.
    if (image) images->emplace(n, image);
    return image;
  }

 private:
  foundation::Guarded<std::map<std::string, std::shared_ptr<const Image>, std::less<>>> images_;
};

// Pixels per point of a PNG named like "name@2x.png".
double pngScale(const std::filesystem::path& path) {
  std::string stem = path.stem().string();
  // This parses a single-digit scale before the trailing x. For example, the stem "icon@2x" gives
  // 2, so a 64 x 64 pixel file measures 32 x 32 points; any other stem gives 1.
  if (stem.size() > 3 && stem[stem.size() - 3] == '@' && stem.back() == 'x') {
    int s = stem[stem.size() - 2] - '0';
    if (s >= 1 && s <= 9) return s;
  }
  return 1;
}

}  // namespace

// Image's constructor is private and ImageFactory is a friend, so construction goes through here
// rather than make_shared.
struct ImageFactory {
  static std::shared_ptr<const Image> make(std::string name, Size size,
                                           std::unique_ptr<Image::Impl> impl) {
    return std::shared_ptr<const Image>(new Image(std::move(name), size, std::move(impl)));
  }
};

namespace {

std::shared_ptr<const Image> load(const std::filesystem::path& path, std::string name) {
  auto impl = std::make_unique<Image::Impl>();
  Size size;
  if (path.extension() == ".svg") {
    // Read here and handed over as bytes: opening by name would start GLib's virtual file
    // system (its modules looked up on disk) for the first picture of every launch.
    const auto file = foundation::readRegularFile(path, foundation::kMaxTextFileBytes);
    const bool read = file.status == foundation::RegularFileRead::Status::read;
    if (!read || file.bytes.empty()) {
      foundation::log("Image could not be read: " + path.string() + ": " +
                      (read ? "it is empty" : file.reason));
      return nullptr;
    }
    GError* error = nullptr;
    impl->svg = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(file.bytes.data()),
                                          file.bytes.size(), &error);
    if (!impl->svg) {
      foundation::log("Image could not be read: " + path.string() + ": " +
                      (error ? error->message : "unknown error"));
      if (error) g_error_free(error);
      return nullptr;
    }
    // At 72 dpi, physical lengths such as points map one to one to pixels, so sizes in points come
    // out unchanged.
    rsvg_handle_set_dpi(impl->svg, 72);
    double w = 0, h = 0;
    // This fails when the width or height is missing or is a percentage. The viewBox size is then
    // used when there is one.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(impl->svg, &w, &h)) {
      gboolean hasWidth, hasHeight, hasViewBox;
      RsvgLength lw, lh;
      RsvgRectangle viewBox;
      rsvg_handle_get_intrinsic_dimensions(impl->svg, &hasWidth, &lw, &hasHeight, &lh, &hasViewBox,
                                           &viewBox);
      if (hasViewBox) {
        w = viewBox.width;
        h = viewBox.height;
      }
    }
    // The negated test also catches a NaN size and rejects it, along with a zero or negative one.
    if (!(w > 0 && h > 0)) {
      foundation::log("Image has no size: " + path.string());
      return nullptr;
    }
    size = {w, h};
  } else {
    impl->raster = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(impl->raster) != CAIRO_STATUS_SUCCESS) {
      foundation::log("Image could not be read: " + path.string());
      return nullptr;  // Impl destroys the error surface
    }
    // The pixel size is divided by the scale from the file name, so @2x and @3x files give their
    // size in points.
    double s = pngScale(path);
    size = {cairo_image_surface_get_width(impl->raster) / s,
            cairo_image_surface_get_height(impl->raster) / s};
  }
  return ImageFactory::make(std::move(name), size, std::move(impl));
}

}  // namespace

Image::Image(std::string name, Size size, std::unique_ptr<Impl> impl)
    : name_(std::move(name)), size_(size), impl_(std::move(impl)) {}

Image::~Image() = default;

std::shared_ptr<const Image> Image::find(std::string_view name) {
  return ImageCache::shared().find(name);
}

std::shared_ptr<const Image> Image::named(std::string_view name) {
  auto image = find(name);
  SENTROVA_CHECK(image, missingResourceMessage("Image", name));
  return image;
}

// This goes straight to load without the cache, so every call decodes the file again and the name
// is the file's stem.
std::shared_ptr<const Image> Image::fromFile(const std::filesystem::path& path) {
  if (!std::filesystem::is_regular_file(path)) return nullptr;
  return load(path, path.stem().string());
}

namespace {

// Paints `surface` stretched into `rect`, or its alpha in the tint colour.
void paintSurface(cairo_t* cr, cairo_surface_t* surface, const Rect& rect,
                  const std::optional<Color>& tint) {
  int sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
  cairo_save(cr);
  cairo_translate(cr, rect.x(), rect.y());
  // After this scale, one surface pixel covers rect.width / sw by rect.height / sh user units,
  // which maps the whole surface onto rect.
  cairo_scale(cr, rect.width() / sw, rect.height() / sh);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  // The pad extend repeats the edge pixels, so filtering at the border does not blend in
  // transparent pixels from outside the surface.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, sw, sh);
  // The clip to the surface's own bounds keeps the padded extension from painting past rect.
  cairo_clip(cr);
  if (tint) {
    cairo_set_source_rgba(cr, tint->red, tint->green, tint->blue, tint->alpha);
    // cairo_mask paints the source colour through the pattern's alpha, so only the image's shape
    // shows, in the tint colour.
    cairo_mask(cr, pattern);
  } else {
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
  }
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
}

}  // namespace

void Image::draw(Context& context, const Rect& rect, const std::optional<Color>& tint) const {
  if (rect.isEmpty()) return;
  cairo_t* cr = context.cairo();
  double pw = rect.width(), ph = rect.height();
  // The width and height become device pixels under the current transform, including the context's
  // pixel scale. The absolute value handles flips. For example, 24 x 24 points at 2 pixels per
  // point gives 48 x 48.
  cairo_user_to_device_distance(cr, &pw, &ph);
  cairo_surface_t* surface = impl_->surfaceFor(static_cast<int>(std::lround(std::fabs(pw))),
                                               static_cast<int>(std::lround(std::fabs(ph))), size_);
  // surfaceFor returns the raster pointer for a PNG, and this check guards against a null surface.
  if (!surface) return;
  paintSurface(cr, surface, rect, tint);
}

void drawPixels(Context& context, const std::uint8_t* pixels, int width, int height, int stride,
                const Rect& bounds, ContentMode mode) {
  if (!pixels || width <= 0 || height <= 0) return;
  const Rect rect =
      contentRect({static_cast<double>(width), static_cast<double>(height)}, bounds, mode);
  if (rect.isEmpty()) return;
  // Cairo wraps the caller's bytes without copying them. The pixels need only last for this call,
  // because the surface is destroyed before return.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      const_cast<std::uint8_t*>(pixels), CAIRO_FORMAT_ARGB32, width, height, stride);
  // For a stride Cairo rejects, the surface comes back in an error state and nothing is painted.
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
    paintSurface(context.cairo(), surface, rect, std::nullopt);
  cairo_surface_destroy(surface);
}

Rect contentRect(Size image, const Rect& bounds, ContentMode mode) {
  // A non-positive image size cannot be scaled, so it fills the bounds just as scaleToFill does.
  if (mode == ContentMode::scaleToFill || image.width <= 0 || image.height <= 0) return bounds;
  double w = image.width, h = image.height;
  if (mode != ContentMode::center) {
    double sx = bounds.width() / w, sy = bounds.height() / h;
    // For example, a 40 x 20 image in 100 x 100 bounds gives sx 2.5 and sy 5. Fit uses 2.5, giving
    // 100 x 50. Fill uses 5, giving 200 x 100, which overhangs the bounds.
    double s = mode == ContentMode::scaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
    w *= s;
    h *= s;
  }
  // Every mode centres the result on the bounds. In the fill example above the origin is (-50, 0),
  // and in centre mode the natural size is kept.
  return {bounds.midX() - w / 2, bounds.midY() - h / 2, w, h};
}

void drawImage(Context& context, const Image& image, const Rect& bounds, ContentMode mode,
               const std::optional<Color>& tint) {
  image.draw(context, contentRect(image.size(), bounds, mode), tint);
}

}  // namespace platform::gfx
