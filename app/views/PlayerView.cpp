/*
 * Plays a bundled mp4 in a layer sized to the view. setup builds the player and its layer, and
 * layoutSubviews keeps that layer on the bounds. play rewinds and starts the video, registering
 * once a notification observer that passes this player's end to videoDidEnd. The destructor
 * unregisters that observer.
 */
#include "views/PlayerView.h"

#include "extensions/Weakly.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

namespace sentrova {

namespace foundation = platform::foundation;
namespace media = platform::media;
namespace ui = platform::ui;

PlayerView::~PlayerView() {
  // Only a registered token is removed; a view that was never played with a player holds none.
  if (endObserver_.isValid())
    foundation::NotificationCenter::defaultCenter().removeObserver(endObserver_);
}

void PlayerView::setupPlayer() {
  const auto path = foundation::Bundle::main().path(videoName, "mp4");
  // With no file the player stays null, so play returns at once and no end is ever reported.
  if (!path) {
    foundation::log("Ошибка: Видео не найдено");
    return;
  }
  player = media::VideoPlayer::make(*path);
  // Only the file name is captured, by value, so the callback never touches the view.
  player->failed = [file = videoName + ".mp4"](const std::string& reason) {
    foundation::log("PlayerView: cannot play " + file + ": " + reason);
  };
  playerLayer = ui::PlayerLayer::make(player);
  layer().addSublayer(playerLayer);
}

void PlayerView::layoutSubviews() {
  BaseView::layoutSubviews();
  if (playerLayer) playerLayer->setFrame(bounds());
}

void PlayerView::play() {
  if (!player) return;
  player->seekToStart();
  // Registered for this player's end only, once per view; removed with the view.
  if (!isSetted) {
    // The raw pointer is only compared, to pick this player's notifications out of those of every
    // player.
    const media::VideoPlayer* mine = player.get();
    endObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        media::VideoPlayer::kDidPlayToEnd,
        weakly(*this, [mine](PlayerView& self, const foundation::Notification& note) {
          // The any_cast yields null when the notification's object is not a VideoPlayer pointer,
          // so such notes are ignored.
          const auto* sender = std::any_cast<const media::VideoPlayer*>(&note.object);
          if (sender && *sender == mine) self.videoDidEndSelector();
        }));
    isSetted = true;
  }
  player->play();
}

void PlayerView::videoDidEndSelector() {
  // The handler is copied before the call, so it may reassign videoDidEnd while it runs.
  if (auto handler = videoDidEnd) handler();
}

}  // namespace sentrova
