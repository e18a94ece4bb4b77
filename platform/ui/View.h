#pragma once
// A view: a rectangle of the interface with its layer, subviews, layout, touches and gestures.
// Views live in std::shared_ptr (a superview owns its subviews; a subview knows its superview
// without owning it). Create them with std::make_shared<View>() or `View::make()`.
//
// Geometry: `frame` is in the superview's coordinates, `bounds` in the view's own, `center` is
// the middle of the frame, `transform` applies about the centre (the frame of a transformed view
// is the box around it). The view without a superview is the window's space: `convert` with
// nullptr converts to or from it.
//
// Layout: each turn of the run loop the host calls `layoutIfNeeded()` on the root view, then
// draws the root layer when `layer().needsRedraw()`. A view whose constraints, natural size or
// size changed is laid out again; `layoutSubviews` applies the solved frames of subviews that use
// constraints (and frame-based autoresizing of the others), so overrides call the base first.
//
// Drawing: a view that paints itself (labels, images, custom drawing) overrides `draw` and calls
// `setNeedsDisplay` when its content changes; the drawing layer calls it through the layer's
// delegate with a context in the view's bounds space.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutAnchor.h"

namespace platform::ui {

class ConstraintMaker;
class Event;
class GestureRecognizer;
class LayoutConstraint;
class LayoutEngine;
class Touch;

enum class ContentMode {
  scaleToFill,
  scaleAspectFit,
  scaleAspectFill,
  redraw,
  center,
  top,
  bottom,
  left,
  right
};

// Frame-based autoresizing: which margins and dimensions follow a change of the superview's size.
namespace AutoresizingMask {
inline constexpr unsigned none = 0;
inline constexpr unsigned flexibleLeftMargin = 1u << 0;
inline constexpr unsigned flexibleWidth = 1u << 1;
inline constexpr unsigned flexibleRightMargin = 1u << 2;
inline constexpr unsigned flexibleTopMargin = 1u << 3;
inline constexpr unsigned flexibleHeight = 1u << 4;
inline constexpr unsigned flexibleBottomMargin = 1u << 5;
}  // namespace AutoresizingMask

// Options of an animation block.
struct AnimationOptions {
  enum class Curve { easeInOut, easeIn, easeOut, linear };
  Curve curve = Curve::easeInOut;
  bool beginFromCurrentState = false;
  bool allowUserInteraction = false;
  bool transitionCrossDissolve = false;  // View::transition only
};

using TouchList = std::vector<Touch*>;

class View : public std::enable_shared_from_this<View>, public LayerDelegate {
 public:
  View();
  explicit View(Rect frame);
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  static std::shared_ptr<View> make(Rect frame = {});

  // The class name for logs and the view-tree dump: the dynamic type, without namespaces.
  std::string className() const;
  // An optional name for logs ("titleLabel"); `description()` gives "Label 'titleLabel'" or
  // "Label#12".
  std::string name;
  std::string description() const;
  int tag = 0;

  Layer& layer() { return *layer_; }
  const Layer& layer() const { return *layer_; }
  const std::shared_ptr<Layer>& layerPtr() const { return layer_; }

  // Geometry.
  Rect frame() const;
  void setFrame(Rect frame);
  Rect bounds() const;
  void setBounds(Rect bounds);
  Point center() const;
  void setCenter(Point center);
  AffineTransform transform() const;
  void setTransform(const AffineTransform& transform);

  // Appearance.
  double alpha() const;
  void setAlpha(double alpha);
  bool isHidden() const;
  void setHidden(bool hidden);
  // Absent: nothing is painted behind the content.
  std::optional<Color> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color);
  bool clipsToBounds() const;
  void setClipsToBounds(bool clips);
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode);
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

  // Tree. Adding a view that has a superview moves it; re-adding moves it to the front.
  View* superview() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  void addSubview(std::shared_ptr<View> view);
  // The view itself, which must already live in a std::shared_ptr (checked).
  void addSubview(View& view);
  void insertSubview(std::shared_ptr<View> view, std::size_t index);
  void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
  void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  // Also removes the constraints that tie this subtree to views outside it.
  void removeFromSuperview();
  bool isDescendantOf(const View* view) const;  // true for the view itself
  View* rootView();
  const View* rootView() const;
  // Hooks (default: nothing).
  virtual void willMoveToSuperview(View* newSuperview);
  virtual void didMoveToSuperview();
  virtual void didAddSubview(View* subview);
  virtual void willRemoveSubview(View* subview);
  // Called on every view of a subtree that came into a window or left one, after the move.
  virtual void didMoveToWindow() {}
  // Called after this view got another superview (or none), with the root it had before; the
  // controller that owns the view follows it into and out of windows with it.
  std::function<void(View& view, const View* oldRoot)> superviewChanged;

  // Coordinates: `to`/`from` nullptr means the window (root) space.
  Point convert(Point point, const View* to) const;
  Point convertFrom(Point point, const View* from) const;
  Rect convert(Rect rect, const View* to) const;
  Rect convertFrom(Rect rect, const View* from) const;

  // Hit testing in the view's bounds space. Skips hidden views, views with alpha below 0.01
  // and views without user interaction; subviews are tried front to back.
  virtual View* hitTest(Point point, const Event* event);
  virtual bool pointInside(Point point, const Event* event) const;

  // Layout.
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  void layoutIfNeeded();
  virtual void layoutSubviews();
  // Constraint-based views (false) get their frame from the solver; frame-based views (true,
  // the default for views made in code until a constraint is made through the builder, which
  // turns it off) keep the frame they are given, which constraints may refer to.
  bool translatesAutoresizingMaskIntoConstraints() const { return translatesMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }

  // The solver of this view's tree (nullptr while no constraint was ever added).
  const LayoutEngine* layoutEngine() const { return rootView()->engine_.get(); }

  // Constraints held by this view (they may refer to this view and its descendants).
  const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
  void addConstraint(std::shared_ptr<LayoutConstraint> constraint);
  void addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  void removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
  void removeConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  // Every active constraint that refers to this view, wherever it is held.
  std::vector<std::shared_ptr<LayoutConstraint>> constraintsAffecting() const;

  // The builder (ConstraintMaker.h): make adds, remake first removes the constraints made for
  // this view by the builder, update changes the constants of matching ones (adding the rest).
  void makeConstraints(const std::function<void(ConstraintMaker&)>& block);
  void remakeConstraints(const std::function<void(ConstraintMaker&)>& block);
  void updateConstraints(const std::function<void(ConstraintMaker&)>& block);
  void removeMadeConstraints();

  // Anchors.
  LayoutAnchor leftAnchor() { return {this, LayoutAttribute::left}; }
  LayoutAnchor rightAnchor() { return {this, LayoutAttribute::right}; }
  LayoutAnchor leadingAnchor() { return {this, LayoutAttribute::left}; }
  LayoutAnchor trailingAnchor() { return {this, LayoutAttribute::right}; }
  LayoutAnchor topAnchor() { return {this, LayoutAttribute::top}; }
  LayoutAnchor bottomAnchor() { return {this, LayoutAttribute::bottom}; }
  LayoutAnchor widthAnchor() { return {this, LayoutAttribute::width}; }
  LayoutAnchor heightAnchor() { return {this, LayoutAttribute::height}; }
  LayoutAnchor centerXAnchor() { return {this, LayoutAttribute::centerX}; }
  LayoutAnchor centerYAnchor() { return {this, LayoutAttribute::centerY}; }

  // Natural size: a component below 0 (noIntrinsicMetric) means none. `widthLimit` is the width
  // the layout gives the view (infinity when unknown): a view whose height depends on its width
  // (wrapping text) answers for that width.
  static constexpr double noIntrinsicMetric = -1;
  virtual Size intrinsicContentSize(double widthLimit) const;
  Size intrinsicContentSize() const;
  void invalidateIntrinsicContentSize();
  // The size the view's own constraints give it when its width and height are pulled towards
  // `target` at the fitting priority (50): with `layoutFittingCompressedSize`, the smallest size
  // they allow. Constraints to views outside this one do not count; nothing is moved. A view
  // whose subtree holds no constraints answers its current size.
  static constexpr Size layoutFittingCompressedSize{0, 0};
  Size systemLayoutSizeFitting(Size target);
  float contentHuggingPriority(LayoutAxis axis) const;
  void setContentHuggingPriority(float priority, LayoutAxis axis);
  float contentCompressionResistancePriority(LayoutAxis axis) const;
  void setContentCompressionResistancePriority(float priority, LayoutAxis axis);

  // Drawing.
  void setNeedsDisplay();
  virtual void draw(gfx::Context& context, Rect rect);
  void drawLayer(Layer& layer, gfx::Context& context) override;

  // Touches. The default handlers pass the touches on to the superview.
  virtual void touchesBegan(const TouchList& touches, const Event* event);
  virtual void touchesMoved(const TouchList& touches, const Event* event);
  virtual void touchesEnded(const TouchList& touches, const Event* event);
  virtual void touchesCancelled(const TouchList& touches, const Event* event);

  // Gesture recognisers attached to this view.
  void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
    return gestureRecognizers_;
  }
  // Asked before a recogniser attached to this view or an ancestor begins (controls refuse the
  // taps of their ancestors' recognisers so that they keep their own touches).
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);

  // Animation blocks: changes of frame, bounds, centre, alpha, transform and background colour
  // made in `animations` (including layouts run there) animate from the shown value to the new
  // one. Duration 0 applies at once. The completion runs on the main queue when every animation
  // of the block has ended (finished = false when one was replaced or removed early).
  static void animate(double duration, const std::function<void()>& animations,
                      std::function<void(bool finished)> completion = {});
  static void animate(double duration, double delay, AnimationOptions options,
                      const std::function<void()>& animations,
                      std::function<void(bool finished)> completion = {});
  static void animateWithSpring(double duration, double delay, double damping,
                                double initialVelocity, AnimationOptions options,
                                const std::function<void()>& animations,
                                std::function<void(bool finished)> completion = {});
  static void performWithoutAnimation(const std::function<void()>& changes);
  // A transition of a whole view. Cross-dissolve: the changes apply at once, and the subviews
  // they took out stay drawn on top, fading out over the new content in `duration`.
  static void transition(View& view, double duration, AnimationOptions options,
                         const std::function<void()>& animations,
                         std::function<void(bool finished)> completion = {});

 protected:
  // Applies the frame-based autoresizing of subviews after this view's size changed.
  void resizeSubviews(Size oldSize);

 private:
  friend class LayoutEngine;
  friend class LayoutConstraint;
  void attachSubview(std::shared_ptr<View> view, std::size_t index);
  void detachFromSuperview();
  void boundsSizeChanged(Size oldSize);
  void layoutChanged();
  void applyEngineFrames();
  LayoutEngine* engine();
  static bool layoutPass(View& view);

  std::shared_ptr<Layer> layer_;
  View* superview_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  std::optional<Color> backgroundColor_;
  ContentMode contentMode_ = ContentMode::scaleToFill;
  bool userInteractionEnabled_ = true;
  bool needsLayout_ = true;
  // Some view below this one needs layout (set by setNeedsLayout on the way up, cleared by the
  // layout pass once nothing below is flagged).
  bool layoutBelow_ = false;
  bool translatesMask_ = true;
  unsigned autoresizingMask_ = AutoresizingMask::none;
  float hugging_[2] = {LayoutPriority::low, LayoutPriority::low};
  float compression_[2] = {LayoutPriority::high, LayoutPriority::high};
  std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
  std::vector<std::shared_ptr<LayoutConstraint>> madeConstraints_;
  std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
  std::unique_ptr<LayoutEngine> engine_;  // the root view's solver
  std::uint64_t id_;
};

namespace detail {
// The std::shared_ptr that owns `view`, for the toolkit's entries that take a view by reference;
// stops naming `use` when none does (a view on the stack, or one in its constructor).
std::shared_ptr<View> owning(View& view, const char* use);
}  // namespace detail

}  // namespace platform::ui
