#pragma once
// The layer tree that the drawing layer (platform::gfx) paints. Every view has one layer; a
// layer can hold further sublayers (a gradient behind a view's content, say).
//
// Geometry: `position` is the centre of the layer in its superlayer's coordinates, `bounds` its
// own coordinate space (origin = what is shown at the top left), `transform` applies about the
// centre. `frame` is derived (the box around the transformed bounds).
//
// Drawing contract with platform::gfx:
//   - draw `presentation()` values (the model values plus running animations), not the model;
//   - a layer paints, in order: shadow (shadowPath, else the shape of the layer: its rounded
//     bounds when it has a background or border, else the alpha of its content), background
//     (rounded by cornerRadius), gradient (GradientLayer), content (`drawInContext`, i.e. the
//     delegate's drawing; its result may be cached until `needsDisplay()`), sublayers (clipped to
//     the rounded bounds when `masksToBounds`), border on top; `opacity` applies to the whole
//     group; hidden layers and their sublayers are skipped;
//   - `needsRedraw()` on the root says whether anything in the tree changed (or an animation is
//     running) since the last `markDrawn()`: an unchanged frame costs nothing.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Transform3D.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/Path.h"

namespace platform::gfx {
class Context;  // a Cairo context wrapper, defined by the drawing layer
}

namespace platform::ui {

class Layer;

class LayerDelegate {
 public:
  virtual ~LayerDelegate() = default;
  // Paint the layer's content in its bounds' coordinate space.
  virtual void drawLayer(Layer& layer, gfx::Context& context) = 0;
};

// The animatable values of a layer, as modelled or as shown.
struct LayerState {
  Rect bounds;
  Point position;
  AffineTransform transform;
  // Applied about the anchor before `transform`; a non-identity one is drawn through its
  // projective mapping (hit testing ignores it).
  gfx::Transform3D transform3D;
  double opacity = 1;
  Color backgroundColor = Color::clear();

  // The box around the transformed bounds, in the superlayer's coordinates.
  Rect frame() const;
  // Maps a point of the layer's bounds space into the superlayer's space (and back).
  Point toSuperlayer(Point p) const;
  Point fromSuperlayer(Point p) const;
};

class Layer : public std::enable_shared_from_this<Layer> {
 public:
  static std::shared_ptr<Layer> make();
  virtual ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  // Geometry (model values).
  Rect bounds() const { return state_.bounds; }
  void setBounds(Rect bounds);
  Point position() const { return state_.position; }
  void setPosition(Point position);
  Rect frame() const { return state_.frame(); }
  // Sets position and bounds size so that the untransformed layer covers `frame`.
  void setFrame(Rect frame);
  AffineTransform transform() const { return state_.transform; }
  void setTransform(const AffineTransform& transform);
  gfx::Transform3D transform3D() const { return state_.transform3D; }
  void setTransform3D(const gfx::Transform3D& transform);
  // Orders siblings: higher ones are drawn later (on top); equal ones keep their order.
  double zPosition() const { return zPosition_; }
  void setZPosition(double z);
  // Above 0: what is already painted beneath the layer shows blurred through it (radius = the
  // blur's standard deviation in points, as for shadows), under its own content.
  double backdropBlurRadius() const { return backdropBlurRadius_; }
  void setBackdropBlurRadius(double radius);

  // Appearance.
  double opacity() const { return state_.opacity; }
  void setOpacity(double opacity);
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  Color backgroundColor() const { return state_.backgroundColor; }
  void setBackgroundColor(Color color);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  // The corners that cornerRadius rounds (background, border, clipping and shadow); all by
  // default.
  CornerMask maskedCorners() const { return maskedCorners_; }
  void setMaskedCorners(CornerMask corners);
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool masks);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  Color borderColor() const { return borderColor_; }
  void setBorderColor(Color color);

  // Shadow: nothing is drawn while the opacity is 0.
  Color shadowColor() const { return shadowColor_; }
  void setShadowColor(Color color);
  double shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(double opacity);
  Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(Size offset);
  double shadowRadius() const { return shadowRadius_; }  // blur radius in points
  void setShadowRadius(double radius);
  const std::optional<Path>& shadowPath() const { return shadowPath_; }
  void setShadowPath(std::optional<Path> path);

  // Tree.
  Layer* superlayer() const { return superlayer_; }
  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  // Adding a layer that has a superlayer moves it; adding it to its own superlayer moves it to
  // the front. Adding an ancestor (or the layer itself) is refused.
  void addSublayer(std::shared_ptr<Layer> layer);
  void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
  void insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling);
  void insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling);
  void removeFromSuperlayer();
  bool isAncestorOf(const Layer* layer) const;
  Layer* rootLayer();

  // Content.
  LayerDelegate* delegate() const { return delegate_; }
  void setDelegate(LayerDelegate* delegate) { delegate_ = delegate; }
  // Paints the content (default: asks the delegate).
  virtual void drawInContext(gfx::Context& context);
  bool needsDisplay() const { return needsDisplay_; }
  void setNeedsDisplay();
  void clearNeedsDisplay() { needsDisplay_ = false; }

  // Redraw tracking for the whole subtree (see the contract at the top).
  bool needsRedraw() const;
  // Whether an animation runs on this layer or one below it.
  bool isAnimatingInSubtree() const { return animatedInSubtree_ > 0; }
  void markDrawn();
  // Counts every change made anywhere in the subtree (for caches keyed on a revision).
  std::uint64_t revision() const { return revision_; }

  // Animations.
  LayerState modelState() const { return state_; }
  // The values shown at `time` (monotonic seconds); the no-argument form uses the clock now.
  LayerState presentationAt(double time) const;
  LayerState presentation() const;
  // Adds (or, with a key in use, replaces) an animation. Its start time becomes now + its delay
  // unless set; it is removed when it ends, with onStop(true); replaced or removed early it gets
  // onStop(false).
  void addAnimation(std::shared_ptr<LayerAnimation> animation, const std::string& key);
  void removeAnimation(const std::string& key);
  void removeAllAnimations();
  LayerAnimation* animation(const std::string& key) const;
  std::vector<std::string> animationKeys() const;
  bool hasAnimations() const { return !animations_.empty(); }
  // Removes the animations of one property (begin-from-current-state), ending them unfinished.
  void removeAnimations(AnimatableProperty property);
  // Ends the animations that are over at `time`, calling onStop(true); returns how many.
  std::size_t finishAnimationsAt(double time);

  // A label for logs and the view-tree dump.
  std::string name;

 protected:
  Layer();
  // Records a change: bumps the revision and flags the subtree up to the root for redrawing.
  void changed();

 private:
  template <class T>
  void setAnimatable(AnimatableProperty property, T LayerState::*field, const T& value);
  void attach(std::shared_ptr<Layer> layer, std::size_t index);
  void scheduleFinish(double at);

  LayerState state_;
  bool hidden_ = false;
  double cornerRadius_ = 0;
  CornerMask maskedCorners_ = CornerMask::all;
  bool masksToBounds_ = false;
  double zPosition_ = 0;
  double backdropBlurRadius_ = 0;
  double borderWidth_ = 0;
  Color borderColor_ = Color::black();
  Color shadowColor_ = Color::black();
  double shadowOpacity_ = 0;
  Size shadowOffset_{0, -3};
  double shadowRadius_ = 3;
  std::optional<Path> shadowPath_;

  Layer* superlayer_ = nullptr;
  std::vector<std::shared_ptr<Layer>> sublayers_;
  LayerDelegate* delegate_ = nullptr;
  bool needsDisplay_ = true;
  bool dirty_ = true;
  std::uint64_t revision_ = 0;
  std::size_t animatedInSubtree_ = 0;  // layers below (and this) with running animations
  std::vector<std::pair<std::string, std::shared_ptr<LayerAnimation>>> animations_;
};

// Reads and writes a property's value as components (the form animations use).
std::vector<double> componentsOf(const LayerState& state, AnimatableProperty property);
void addComponents(LayerState& state, AnimatableProperty property, const std::vector<double>& v);

}  // namespace platform::ui
