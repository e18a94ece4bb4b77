#pragma once
// The layer that shows a video player's current picture, filling its bounds with the picture's
// aspect kept (cropped as needed) and clipped to them. It redraws when the player changes its
// picture; without a picture it draws nothing.
//
//   auto layer = PlayerLayer::make(player);
//   view.layer().addSublayer(layer);
//   layer->setFrame(view.bounds());

#include <memory>

#include "platform/media/VideoPlayer.h"
#include "platform/ui/Layer.h"

namespace platform::ui {

class PlayerLayer : public Layer {
 public:
  // Takes the player's `pictureChanged`.
  static std::shared_ptr<PlayerLayer> make(std::shared_ptr<media::VideoPlayer> player);

  const std::shared_ptr<media::VideoPlayer>& player() const { return player_; }
  void drawInContext(gfx::Context& context) override;

 private:
  explicit PlayerLayer(std::shared_ptr<media::VideoPlayer> player);
  std::shared_ptr<media::VideoPlayer> player_;
};

}  // namespace platform::ui
