#include "platform/ui/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/gfx/Context.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Path.h"

namespace platform::ui {

namespace {

using gfx::Context;

// Three box blurs approximate a Gaussian of standard deviation sigma (in pixels), in place on
// an A8 surface.
void blurAlpha(cairo_surface_t* surface, double sigma) {
  if (sigma < 0.5) return;
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int box = static_cast<int>(std::lround(std::sqrt(4 * sigma * sigma + 1)));
  int r = std::max(1, box / 2);
  std::vector<unsigned char> line(std::max(w, h));
  auto pass = [&](unsigned char* base, int count, int step) {
    // Running sum over a window of 2r+1 samples, edges reading as transparent.
    int sum = 0, span = 2 * r + 1;
    for (int i = 0; i < count; ++i) line[i] = base[i * step];
    for (int i = 0; i < std::min(r, count); ++i) sum += line[i];
    for (int i = 0; i < count; ++i) {
      if (i + r < count) sum += line[i + r];
      if (i - r - 1 >= 0) sum -= line[i - r - 1];
      base[i * step] = static_cast<unsigned char>((sum + span / 2) / span);
    }
  };
  for (int k = 0; k < 3; ++k) {
    for (int y = 0; y < h; ++y) pass(data + y * stride, w, 1);
    for (int x = 0; x < w; ++x) pass(data + x, h, stride);
  }
  cairo_surface_mark_dirty(surface);
}

// Shadow masks of plain shapes, shared between layers of the same shape and kept across frames.
struct ShadowKey {
  double width, height, radius, blur, scale;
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

ShadowMask shadowMaskFor(const Layer& layer, const LayerState& s, double scale) {
  ShadowKey key{
      s.bounds.width(), s.bounds.height(), layer.cornerRadius(), layer.shadowRadius(), scale, {}};
  Rect box = s.bounds;
  if (layer.shadowPath()) {
    for (const auto& e : layer.shadowPath()->elements())
      key.path.emplace_back(static_cast<int>(e.op), e.points[0].x, e.points[0].y, e.points[1].x,
                            e.points[1].y, e.points[2].x, e.points[2].y);
    box = layer.shadowPath()->bounds();
    key.radius = -1;
  }
  auto& cache = shadowCache();
  if (auto it = cache.find(key); it != cache.end()) {
    ShadowMask m = it->second;
    m.box = box;
    return m;
  }
  if (cache.size() > 256) {
    for (auto& [k, m] : cache) cairo_surface_destroy(m.surface);
    cache.clear();
  }
  double margin = std::ceil(layer.shadowRadius() * 3 + 1);
  int pw = std::max(1, static_cast<int>(std::ceil((box.width() + 2 * margin) * scale)));
  int ph = std::max(1, static_cast<int>(std::ceil((box.height() + 2 * margin) * scale)));
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, pw, ph);
  cairo_t* cr = cairo_create(mask);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, margin - box.x(), margin - box.y());
  Context c(cr, scale);
  if (layer.shadowPath())
    c.addPath(*layer.shadowPath());
  else
    c.addRoundedRect(s.bounds, layer.cornerRadius());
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
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, pw, ph);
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

void drawGradient(Context& ctx, const GradientLayer& g, const LayerState& s, double radius) {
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
  ctx.addRoundedRect(b, radius);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Background, gradient, content, sublayers and border, in the layer's bounds space.
void drawBody(Context& ctx, Layer& layer, const LayerState& s, double time) {
  double radius = layer.cornerRadius();
  if (s.backgroundColor.alpha > 0) ctx.fillRoundedRect(s.bounds, radius, s.backgroundColor);
  if (auto* g = dynamic_cast<GradientLayer*>(&layer)) drawGradient(ctx, *g, s, radius);
  {
    Context::Saved saved(ctx);
    if (layer.masksToBounds()) ctx.clipToRoundedRect(s.bounds, radius);
    {
      Context::Saved content(ctx);
      layer.drawInContext(ctx);
    }
    layer.clearNeedsDisplay();
    for (const auto& sub : layer.sublayers()) drawLayerTree(ctx, *sub, time);
  }
  if (layer.borderWidth() > 0 && layer.borderColor().alpha > 0)
    ctx.strokeRoundedRect(s.bounds, radius, layer.borderWidth(), layer.borderColor());
}

}  // namespace

void drawLayerTree(Context& ctx, Layer& layer, double time) {
  if (layer.isHidden()) return;
  LayerState s = layer.presentationAt(time);
  if (s.opacity <= 0.001) return;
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
