/*
 * Draws a video player's current picture into the layer's bounds and asks for a redraw whenever
 * the player reports a new picture.
 */
#include "platform/ui/PlayerLayer.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"

namespace platform::ui {

std::shared_ptr<PlayerLayer> PlayerLayer::make(std::shared_ptr<media::VideoPlayer> player) {
  auto layer = std::shared_ptr<PlayerLayer>(new PlayerLayer(std::move(player)));
  std::weak_ptr<Layer> weak = layer;
  // Captures the layer weakly: the layer owns the player, so a strong capture would keep both
  // alive.
  layer->player_->pictureChanged = [weak] {
    if (auto alive = weak.lock()) alive->setNeedsDisplay();
  };
  layer->name = "playerLayer";
  return layer;
}

PlayerLayer::PlayerLayer(std::shared_ptr<media::VideoPlayer> player) : player_(std::move(player)) {}

void PlayerLayer::drawInContext(gfx::Context& context) {
  const media::VideoPicture* frame = player_->currentFrame();
  if (!frame || frame->pixels.empty()) return;
  gfx::Context::Saved saved(context);
  const Rect box = bounds();
  // A zero radius is a plain rectangular clip, which crops the aspect-filled picture to the
  // bounds.
  context.clipToRoundedRect(box, 0);
  gfx::drawPixels(context, frame->pixels.data(), frame->width, frame->height, frame->stride, box,
                  gfx::ContentMode::scaleAspectFill);
}

}  // namespace platform::ui
