#pragma once
// A tooltip: a rounded bubble with an arrow and a wrapped text, shown pointing at a view inside a
// container view, on top of the container's subviews.
//
//   auto tip = std::make_shared<TooltipView>("Tap here", preferences, delegate);
//   tip->show(*button, *container);   // fades in growing from 0.9
//   tip->dismiss();                   // fades out, leaves, tells the delegate
//
// The bubble goes below the target with the arrow on its top edge, centred on the target and
// kept 8 points inside the container; when it does not fit below it goes above with the arrow on
// its bottom edge (and the other way round for an arrow preferred at the bottom).
//
// A tap on the bubble tells the delegate "tapped", then dismisses. Every dismissal, by tap or by
// code, tells the delegate "dismissed" exactly once; later ones do nothing. A dismissal while the
// show animation runs removes the tip at once. A tip that was never shown ignores `dismiss`.
// There is no timeout and taps elsewhere do not dismiss. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/WeakRef.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Text.h"
#include "platform/ui/View.h"

namespace platform::ui {

class TooltipView;

// Told of taps and dismissals; held weakly.
class TooltipViewDelegate {
 public:
  virtual ~TooltipViewDelegate() = default;
  virtual void tooltipViewDidTap(TooltipView& /*tooltip*/) {}
  virtual void tooltipViewDidDismiss(TooltipView& /*tooltip*/) {}
};

struct TooltipPreferences {
  // Where the arrow sits on the bubble: top (the bubble below the target), bottom (above), or
  // any (below when it fits, else above).
  enum class ArrowPosition { any, top, bottom };

  struct Drawing {
    std::optional<gfx::Font> font;  // absent: the system face at 14
    Color foregroundColor = Color::white();
    Color backgroundColor = Color::rgba(0.2, 0.2, 0.22);
    gfx::TextAlignment textAlignment = gfx::TextAlignment::center;
    double cornerRadius = 8;
    Size arrowSize{14, 7};
    ArrowPosition arrowPosition = ArrowPosition::any;
  } drawing;

  struct Positioning {
    EdgeInsets contentInsets{8, 10, 8, 10};
    double maxWidth = 240;       // of the bubble
    double containerMargin = 8;  // the bubble stays this far inside the container
  } positioning;

  struct Animating {
    double showInitialScale = 0.9;
    double showDuration = 0.25;
    double dismissDuration = 0.2;
  } animating;
};

class TooltipView : public View {
 public:
  enum class State { ready, showing, shown, dismissing, dismissed };

  TooltipView(std::string text, TooltipPreferences preferences = {},
              foundation::WeakRef<TooltipViewDelegate> delegate = {});
  ~TooltipView() override;

  const std::string& text() const { return text_; }
  const TooltipPreferences& preferences() const { return preferences_; }
  State state() const { return state_; }
  // Where the arrow ended up: top (bubble below the target) or bottom.
  TooltipPreferences::ArrowPosition arrowPosition() const { return arrow_; }

  // Shows the tip pointing at `target` inside `container` (a view that holds the target, or any
  // view in the target's window). Only a ready tip shows; a target in another window (or none)
  // shows nothing and logs one line. Returns whether it is shown.
  bool show(View& target, View& container, bool animated = true);
  // See the rules at the top.
  void dismiss(bool animated = true);

  void draw(gfx::Context& context, Rect rect) override;

 private:
  void tapped();
  void finishDismissal();
  Rect bubbleRect() const;

  std::string text_;
  TooltipPreferences preferences_;
  foundation::WeakRef<TooltipViewDelegate> delegate_;
  State state_ = State::ready;
  TooltipPreferences::ArrowPosition arrow_ = TooltipPreferences::ArrowPosition::top;
  double arrowX_ = 0;  // the arrow's tip, in the view's bounds
  std::unique_ptr<gfx::TextLayout> layout_;
};

}  // namespace platform::ui
