#pragma once
// Plays one video of the application's resources ("<videoName>.mp4"), filling the view (cropped
// as needed), silently. `play` starts it from the beginning; `videoDidEnd` hears each time it
// plays to its end (the owner loops by calling `play` again). A video missing from the resources
// leaves the view empty: `play` does nothing and no end is ever reported.
//
//   auto video = BaseView::create<PlayerView>("OnbPhone1");
//   video->videoDidEnd = weakly(*video, [](PlayerView& self) { self.play(); });
//   video->play();

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/PlayerLayer.h"
#include "views/BaseView.h"

namespace sentrova {

class PlayerView : public BaseView {
 public:
  explicit PlayerView(std::string videoName) : videoName(std::move(videoName)) {}
  ~PlayerView() override;

  std::shared_ptr<platform::media::VideoPlayer> player;
  std::shared_ptr<platform::ui::PlayerLayer> playerLayer;
  // Whether the end observer is registered (at the first `play` with a player).
  bool isSetted = false;
  // The last assignment wins.
  std::function<void()> videoDidEnd;
  const std::string videoName;

  // Finds the video and makes the player and its layer (run once by `setup`).
  virtual void setupPlayer();
  // From the beginning.
  virtual void play();
  // The action of the end notification.
  void videoDidEndSelector();

  void setup() override { setupPlayer(); }
  void layoutSubviews() override;

 private:
  platform::foundation::ObserverToken endObserver_;
};

}  // namespace sentrova
