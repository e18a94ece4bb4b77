#include "platform/ui/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/DrawingCaches.h"
#include "platform/gfx/Projective.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Path.h"

namespace platform::ui {

namespace {

using gfx::Context;
using gfx::Homography;

// Three box blurs approximate a Gaussian of standard deviation sigma (in pixels), in place on an
// image surface of `channels` bytes a pixel (1 for A8 masks, 4 for premultiplied ARGB32). Beyond
// the edges a shadow mask reads as transparent; a backdrop repeats its outermost pixels.
enum class BlurEdges { transparent, repeated };

void boxBlur(cairo_surface_t* surface, double sigma, int channels, BlurEdges edges) {
  if (sigma < 0.5) return;
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  if (w <= 0 || h <= 0) return;
  const int box = static_cast<int>(std::lround(std::sqrt(4 * sigma * sigma + 1)));
  const int r = std::max(1, box / 2), span = 2 * r + 1;
  const bool repeated = edges == BlurEdges::repeated;
  // The rounded mean of a window for every sum a window can reach.
  std::vector<unsigned char> mean(static_cast<std::size_t>(255 * span + 1));
  for (std::size_t sum = 0; sum < mean.size(); ++sum)
    mean[sum] = static_cast<unsigned char>((static_cast<int>(sum) + span / 2) / span);
  const int rowBytes = w * channels;

  // Along each row: a running sum over a window of 2r+1 samples centred on each one, read from a
  // copy of the row.
  std::vector<unsigned char> line(static_cast<std::size_t>(rowBytes));
  auto alongRow = [&](unsigned char* row) {
    std::memcpy(line.data(), row, line.size());
    for (int c = 0; c < channels; ++c) {
      const unsigned char* in = line.data() + c;
      const int first = in[0], last = in[(w - 1) * channels];
      auto at = [&](int i) -> int {
        if (i < 0) return repeated ? first : 0;
        if (i >= w) return repeated ? last : 0;
        return in[i * channels];
      };
      int sum = 0;
      for (int i = -r; i <= r; ++i) sum += at(i);
      unsigned char* out = row + c;
      // Windows that reach past the near edge, then those wholly inside, then the far edge's.
      int i = 0;
      for (; i < std::min(r, w); ++i) {
        out[i * channels] = mean[sum];
        sum += at(i + r + 1) - at(i - r);
      }
      for (; i < w - r - 1; ++i) {
        out[i * channels] = mean[sum];
        sum += in[(i + r + 1) * channels] - in[(i - r) * channels];
      }
      for (; i < w; ++i) {
        out[i * channels] = mean[sum];
        sum += at(i + r + 1) - at(i - r);
      }
    }
  };

  // Down the columns: every column's running sum at once, row after row, read from a copy of the
  // image (rows in order, so the reads stay in the cache).
  std::vector<unsigned char> copy(static_cast<std::size_t>(rowBytes) * h);
  std::vector<int> sums(static_cast<std::size_t>(rowBytes));
  auto rowAt = [&](int y) -> const unsigned char* {
    if (y < 0) return repeated ? copy.data() : nullptr;
    if (y >= h)
      return repeated ? copy.data() + static_cast<std::size_t>(h - 1) * rowBytes : nullptr;
    return copy.data() + static_cast<std::size_t>(y) * rowBytes;
  };
  auto downColumns = [&] {
    for (int y = 0; y < h; ++y)
      std::memcpy(copy.data() + static_cast<std::size_t>(y) * rowBytes, data + y * stride,
                  static_cast<std::size_t>(rowBytes));
    std::fill(sums.begin(), sums.end(), 0);
    for (int y = -r; y <= r; ++y)
      if (const unsigned char* row = rowAt(y))
        for (int x = 0; x < rowBytes; ++x) sums[x] += row[x];
    for (int y = 0; y < h; ++y) {
      unsigned char* out = data + y * stride;
      for (int x = 0; x < rowBytes; ++x) out[x] = mean[sums[x]];
      if (const unsigned char* entering = rowAt(y + r + 1))
        for (int x = 0; x < rowBytes; ++x) sums[x] += entering[x];
      if (const unsigned char* leaving = rowAt(y - r))
        for (int x = 0; x < rowBytes; ++x) sums[x] -= leaving[x];
    }
  };

  for (int k = 0; k < 3; ++k) {
    for (int y = 0; y < h; ++y) alongRow(data + y * stride);
    downColumns();
  }
  cairo_surface_mark_dirty(surface);
}

void blurAlpha(cairo_surface_t* surface, double sigma) {
  boxBlur(surface, sigma, 1, BlurEdges::transparent);
}

// Each pixel of `copy` = the mean of a factor x factor block of `frame` starting at (x0, y0),
// the block cut at x1 and y1 (blocks at the far edges average what lies inside).
void downscale(cairo_surface_t* frame, int x0, int y0, int x1, int y1, int factor,
               cairo_surface_t* copy) {
  const unsigned char* src = cairo_image_surface_get_data(frame);
  const int srcStride = cairo_image_surface_get_stride(frame);
  unsigned char* dst = cairo_image_surface_get_data(copy);
  const int dstStride = cairo_image_surface_get_stride(copy);
  const int w = cairo_image_surface_get_width(copy), h = cairo_image_surface_get_height(copy);
  for (int j = 0; j < h; ++j) {
    const int ya = y0 + j * factor, yb = std::min(ya + factor, y1);
    for (int i = 0; i < w; ++i) {
      const int xa = x0 + i * factor, xb = std::min(xa + factor, x1);
      int sum[4] = {0, 0, 0, 0};
      for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x)
          for (int c = 0; c < 4; ++c) sum[c] += src[y * srcStride + x * 4 + c];
      const int n = std::max(1, (yb - ya) * (xb - xa));
      for (int c = 0; c < 4; ++c)
        dst[j * dstStride + i * 4 + c] = static_cast<unsigned char>((sum[c] + n / 2) / n);
    }
  }
  cairo_surface_mark_dirty(copy);
}

// A blurred copy of a region of the frame, kept with the region's pixels it was made from: the
// copy depends on nothing else, so it serves every later frame whose pixels there are the same
// (a sheet sliding over a blurred chrome leaves what lies beneath the chrome unchanged).
struct BlurredCopy {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0, factor = 1;
  double sigma = 0;
  std::vector<unsigned char> source;  // the region's rows, (x1 - x0) * 4 bytes each
  cairo_surface_t* copy = nullptr;

  bool sameRegion(int ax0, int ay0, int ax1, int ay1, int afactor, double asigma) const {
    return x0 == ax0 && y0 == ay0 && x1 == ax1 && y1 == ay1 && factor == afactor && sigma == asigma;
  }
  bool sameSource(const unsigned char* frame, int stride) const {
    const std::size_t row = static_cast<std::size_t>(x1 - x0) * 4;
    for (int y = y0; y < y1; ++y)
      if (std::memcmp(frame + static_cast<std::size_t>(y) * stride + x0 * 4,
                      source.data() + (y - y0) * row, row) != 0)
        return false;
    return true;
  }
  void keepSource(const unsigned char* frame, int stride) {
    const std::size_t row = static_cast<std::size_t>(x1 - x0) * 4;
    source.resize(row * (y1 - y0));
    for (int y = y0; y < y1; ++y)
      std::memcpy(source.data() + (y - y0) * row,
                  frame + static_cast<std::size_t>(y) * stride + x0 * 4, row);
  }
};

// The last few blurred copies, the last used first (one per blurred layer on the screen, as a
// rule).
std::vector<BlurredCopy>& blurredCopies() {
  static auto* copies = new std::vector<BlurredCopy>();
  return *copies;
}

void clearBlurredCopies() {
  for (auto& c : blurredCopies()) cairo_surface_destroy(c.copy);
  blurredCopies().clear();
}

// The blurred copy of the frame's region [x0, x1) x [y0, y1), reduced by `factor`: a kept one
// when the region's pixels are the same, else made and kept.
cairo_surface_t* blurredCopyOf(cairo_surface_t* frame, int x0, int y0, int x1, int y1, int factor,
                               double sigma) {
  constexpr std::size_t kKept = 3;
  const unsigned char* pixels = cairo_image_surface_get_data(frame);
  const int stride = cairo_image_surface_get_stride(frame);
  if (!gfx::drawingCachesEnabled()) clearBlurredCopies();
  auto& copies = blurredCopies();
  auto it = std::find_if(copies.begin(), copies.end(), [&](const BlurredCopy& c) {
    return c.sameRegion(x0, y0, x1, y1, factor, sigma) && c.sameSource(pixels, stride);
  });
  if (it != copies.end()) {
    std::rotate(copies.begin(), it, it + 1);
    return copies.front().copy;
  }
  const int w = (x1 - x0 + factor - 1) / factor, h = (y1 - y0 + factor - 1) / factor;
  cairo_surface_t* copy = gfx::createImageSurface(w, h);
  downscale(frame, x0, y0, x1, y1, factor, copy);
  boxBlur(copy, sigma / factor, 4, BlurEdges::repeated);
  if (copies.size() == kKept) {
    cairo_surface_destroy(copies.back().copy);
    copies.pop_back();
  }
  BlurredCopy kept{x0, y0, x1, y1, factor, sigma, {}, copy};
  kept.keepSource(pixels, stride);
  copies.insert(copies.begin(), std::move(kept));
  return copy;
}

// What is already painted under the layer in the frame, blurred, clipped to its rounded bounds.
// It reads the frame itself (not an opacity group being drawn), so a fading layer still blurs.
// Large radii blur a copy at a lower resolution, which looks the same at a fraction of the cost.
void drawBackdrop(Context& ctx, const Layer& layer, const LayerState& s) {
  cairo_t* cr = ctx.cairo();
  cairo_surface_t* frame = cairo_get_target(cr);
  if (cairo_surface_get_type(frame) != CAIRO_SURFACE_TYPE_IMAGE) return;
  const double sigma = layer.backdropBlurRadius() * ctx.scale();
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (auto [x, y] : {std::pair{s.bounds.minX(), s.bounds.minY()},
                      {s.bounds.maxX(), s.bounds.minY()},
                      {s.bounds.minX(), s.bounds.maxY()},
                      {s.bounds.maxX(), s.bounds.maxY()}}) {
    cairo_user_to_device(cr, &x, &y);
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  // Content just outside the layer bleeds in, as it would under a real blur.
  const double margin = std::ceil(3 * sigma);
  const int fw = cairo_image_surface_get_width(frame), fh = cairo_image_surface_get_height(frame);
  const int x0 = std::clamp(static_cast<int>(std::floor(minX - margin)), 0, fw);
  const int y0 = std::clamp(static_cast<int>(std::floor(minY - margin)), 0, fh);
  const int x1 = std::clamp(static_cast<int>(std::ceil(maxX + margin)), 0, fw);
  const int y1 = std::clamp(static_cast<int>(std::ceil(maxY + margin)), 0, fh);
  if (x1 <= x0 || y1 <= y0) return;
  const int factor = std::clamp(static_cast<int>(sigma / 4), 1, 4);
  cairo_surface_flush(frame);
  cairo_surface_t* copy = blurredCopyOf(frame, x0, y0, x1, y1, factor, sigma);

  Context::Saved saved(ctx);
  ctx.clipToRoundedRect(s.bounds, layer.cornerRadius(), layer.maskedCorners());
  cairo_identity_matrix(cr);
  cairo_translate(cr, x0, y0);
  cairo_scale(cr, factor, factor);
  cairo_set_source_surface(cr, copy, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
}

// Shadow masks of plain shapes, shared between layers of the same shape and kept across frames.
struct ShadowKey {
  double width, height, radius, blur, scale;
  unsigned corners;
  std::vector<std::tuple<int, double, double, double, double, double, double>> path;
  auto operator<=>(const ShadowKey&) const = default;
};

struct ShadowMask {
  cairo_surface_t* surface = nullptr;
  double margin = 0;  // points around the shape's box
  Rect box;           // the shape's box in layer space
};

std::map<ShadowKey, ShadowMask>& shadowCache() {
  static auto* cache = new std::map<ShadowKey, ShadowMask>();
  return *cache;
}

void clearShadowCache() {
  auto& cache = shadowCache();
  for (auto& [k, m] : cache) cairo_surface_destroy(m.surface);
  cache.clear();
}

ShadowMask shadowMaskFor(const Layer& layer, const LayerState& s, double scale) {
  ShadowKey key{s.bounds.width(),
                s.bounds.height(),
                layer.cornerRadius(),
                layer.shadowRadius(),
                scale,
                static_cast<unsigned>(layer.maskedCorners()),
                {}};
  Rect box = s.bounds;
  if (layer.shadowPath()) {
    for (const auto& e : layer.shadowPath()->elements())
      key.path.emplace_back(static_cast<int>(e.op), e.points[0].x, e.points[0].y, e.points[1].x,
                            e.points[1].y, e.points[2].x, e.points[2].y);
    box = layer.shadowPath()->bounds();
    key.radius = -1;
  }
  if (!gfx::drawingCachesEnabled()) clearShadowCache();
  auto& cache = shadowCache();
  if (auto it = cache.find(key); it != cache.end()) {
    ShadowMask m = it->second;
    m.box = box;
    return m;
  }
  if (cache.size() > 256) clearShadowCache();
  double margin = std::ceil(layer.shadowRadius() * 3 + 1);
  int pw = std::max(1, static_cast<int>(std::ceil((box.width() + 2 * margin) * scale)));
  int ph = std::max(1, static_cast<int>(std::ceil((box.height() + 2 * margin) * scale)));
  cairo_surface_t* mask = gfx::createImageSurface(pw, ph, true);
  cairo_t* cr = cairo_create(mask);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, margin - box.x(), margin - box.y());
  Context c(cr, scale);
  if (layer.shadowPath())
    c.addPath(*layer.shadowPath());
  else
    c.addRoundedRect(s.bounds, layer.cornerRadius(), layer.maskedCorners());
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  blurAlpha(mask, layer.shadowRadius() * scale);
  ShadowMask m{mask, margin, box};
  cache.emplace(std::move(key), m);
  return m;
}

bool hasShadow(const Layer& layer) {
  return layer.shadowOpacity() > 0 && layer.shadowColor().alpha > 0;
}

bool paintsShape(const Layer& layer, const LayerState& s) {
  return s.backgroundColor.alpha > 0 ||
         (layer.borderWidth() > 0 && layer.borderColor().alpha > 0) ||
         dynamic_cast<const GradientLayer*>(&layer) != nullptr;
}

void drawBody(Context& ctx, Layer& layer, const LayerState& s, double time);

void paintShadowMask(cairo_t* cr, const Layer& layer, cairo_surface_t* mask, double x, double y,
                     double scale) {
  Color c = layer.shadowColor();
  cairo_save(cr);
  cairo_translate(cr, x + layer.shadowOffset().width, y + layer.shadowOffset().height);
  cairo_scale(cr, 1 / scale, 1 / scale);
  cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * layer.shadowOpacity());
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_restore(cr);
}

void drawShadow(Context& ctx, Layer& layer, const LayerState& s, double time) {
  cairo_t* cr = ctx.cairo();
  if (layer.shadowPath() || paintsShape(layer, s)) {
    ShadowMask m = shadowMaskFor(layer, s, ctx.scale());
    paintShadowMask(cr, layer, m.surface, m.box.x() - m.margin, m.box.y() - m.margin, ctx.scale());
    return;
  }
  // The shadow of the content's own shape: draw the body into an alpha mask, blur it.
  double margin = std::ceil(layer.shadowRadius() * 3 + 1);
  const Rect& b = s.bounds;
  double scale = ctx.scale();
  int pw = std::max(1, static_cast<int>(std::ceil((b.width() + 2 * margin) * scale)));
  int ph = std::max(1, static_cast<int>(std::ceil((b.height() + 2 * margin) * scale)));
  cairo_surface_t* mask = gfx::createImageSurface(pw, ph, true);
  cairo_t* mcr = cairo_create(mask);
  cairo_scale(mcr, scale, scale);
  cairo_translate(mcr, margin - b.x(), margin - b.y());
  Context mctx(mcr, scale);
  drawBody(mctx, layer, s, time);
  cairo_destroy(mcr);
  blurAlpha(mask, layer.shadowRadius() * scale);
  paintShadowMask(cr, layer, mask, b.x() - margin, b.y() - margin, scale);
  cairo_surface_destroy(mask);
}

void drawGradient(Context& ctx, const GradientLayer& g, const LayerState& s, double radius,
                  CornerMask corners) {
  auto stops = g.stops();
  if (stops.empty()) return;
  const Rect& b = s.bounds;
  cairo_pattern_t* p = cairo_pattern_create_linear(
      b.x() + g.startPoint().x * b.width(), b.y() + g.startPoint().y * b.height(),
      b.x() + g.endPoint().x * b.width(), b.y() + g.endPoint().y * b.height());
  for (auto& [at, c] : stops)
    cairo_pattern_add_color_stop_rgba(p, at, c.red, c.green, c.blue, c.alpha);
  cairo_t* cr = ctx.cairo();
  cairo_new_path(cr);
  ctx.addRoundedRect(b, radius, corners);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Background, gradient, content, sublayers and border, in the layer's bounds space.
void drawBody(Context& ctx, Layer& layer, const LayerState& s, double time) {
  const double radius = layer.cornerRadius();
  const CornerMask corners = layer.maskedCorners();
  if (layer.backdropBlurRadius() > 0) drawBackdrop(ctx, layer, s);
  if (s.backgroundColor.alpha > 0)
    ctx.fillRoundedRect(s.bounds, radius, s.backgroundColor, corners);
  if (auto* g = dynamic_cast<GradientLayer*>(&layer)) drawGradient(ctx, *g, s, radius, corners);
  {
    Context::Saved saved(ctx);
    if (layer.masksToBounds()) ctx.clipToRoundedRect(s.bounds, radius, corners);
    {
      Context::Saved content(ctx);
      layer.drawInContext(ctx);
    }
    layer.clearNeedsDisplay();
    // Siblings in z order; equal ones keep their order.
    std::vector<std::pair<Layer*, std::size_t>> order;
    order.reserve(layer.sublayers().size());
    for (const auto& sub : layer.sublayers()) order.emplace_back(sub.get(), order.size());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
      return std::pair(a.first->zPosition(), a.second) < std::pair(b.first->zPosition(), b.second);
    });
    for (const auto& entry : order) drawLayerTree(ctx, *entry.first, time);
  }
  if (layer.borderWidth() > 0 && layer.borderColor().alpha > 0)
    ctx.strokeRoundedRect(s.bounds, radius, layer.borderWidth(), layer.borderColor(), corners);
}

// A layer turned in 3-D: drawn flat into an image of its bounds, then painted through its
// projective mapping.
void drawProjected(Context& ctx, Layer& layer, const LayerState& s, double time) {
  const double scale = ctx.scale();
  const int pw = std::max(1, static_cast<int>(std::ceil(s.bounds.width() * scale)));
  const int ph = std::max(1, static_cast<int>(std::ceil(s.bounds.height() * scale)));
  cairo_surface_t* flat = gfx::createImageSurface(pw, ph);
  cairo_t* fc = cairo_create(flat);
  cairo_scale(fc, scale, scale);
  cairo_translate(fc, -s.bounds.x(), -s.bounds.y());
  {
    Context flatCtx(fc, scale);
    if (hasShadow(layer)) drawShadow(flatCtx, layer, s, time);
    drawBody(flatCtx, layer, s, time);
  }
  cairo_destroy(fc);

  // Image pixel -> point about the anchor -> 3-D -> affine transform -> superlayer -> device.
  const Homography toAnchor{
      1 / scale, 0, -s.bounds.width() / 2, 0, 1 / scale, -s.bounds.height() / 2, 0, 0, 1};
  const auto m = s.transform3D.matrix();
  const Homography turn{m[0][0], m[1][0], m[3][0], m[0][1], m[1][1],
                        m[3][1], m[0][3], m[1][3], m[3][3]};
  const auto& t = s.transform;
  const Homography place{t.a, t.c, t.tx + s.position.x, t.b, t.d, t.ty + s.position.y, 0, 0, 1};
  cairo_matrix_t c;
  cairo_get_matrix(ctx.cairo(), &c);
  const Homography device{c.xx, c.xy, c.x0, c.yx, c.yy, c.y0, 0, 0, 1};
  gfx::paintProjected(ctx.cairo(), flat,
                      gfx::multiply(device, gfx::multiply(place, gfx::multiply(turn, toAnchor))),
                      s.opacity);
  cairo_surface_destroy(flat);
}

}  // namespace

void drawLayerTree(Context& ctx, Layer& layer, double time) {
  if (layer.isHidden()) return;
  LayerState s = layer.presentationAt(time);
  if (s.opacity <= 0.001) return;
  if (!s.transform3D.isIdentity()) return drawProjected(ctx, layer, s, time);
  cairo_t* cr = ctx.cairo();
  Context::Saved saved(ctx);
  ctx.translate(s.position.x, s.position.y);
  if (!s.transform.isIdentity()) ctx.concat(s.transform);
  ctx.translate(-s.bounds.midX(), -s.bounds.midY());
  bool group = s.opacity < 0.999;
  if (group) cairo_push_group(cr);
  if (hasShadow(layer)) drawShadow(ctx, layer, s, time);
  drawBody(ctx, layer, s, time);
  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, s.opacity);
  }
}

Renderer::Renderer(Size points, double scale)
    : points_(points),
      scale_(scale),
      bitmap_(static_cast<int>(std::lround(points.width * scale)),
              static_cast<int>(std::lround(points.height * scale))) {}

Renderer::~Renderer() = default;

void Renderer::resize(Size points, double scale) {
  if (points == points_ && scale == scale_) return;
  points_ = points;
  scale_ = scale;
  bitmap_ = gfx::Bitmap(static_cast<int>(std::lround(points.width * scale)),
                        static_cast<int>(std::lround(points.height * scale)));
  needsFull_ = true;
}

bool Renderer::render(Layer& root, bool force) {
  return render(root, foundation::Clock::monotonic(), force);
}

bool Renderer::render(Layer& root, double time, bool force) {
  if (!force && !needsFull_ && !root.needsRedraw()) return false;
  cairo_t* cr = cairo_create(bitmap_.surface());
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, background.red, background.green, background.blue, background.alpha);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_scale(cr, scale_, scale_);
  Context ctx(cr, scale_);
  drawLayerTree(ctx, root, time);
  cairo_destroy(cr);
  cairo_surface_flush(bitmap_.surface());
  root.markDrawn();
  needsFull_ = false;
  ++frames_;
  return true;
}

}  // namespace platform::ui
