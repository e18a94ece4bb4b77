#pragma once
// A BubbleButton made on first use: the first read creates the button, hands it to the owner's
// configuring closure and keeps it; later reads return the same button.
//
//   LazyButton privacyButton{[this](BubbleButton& button) {
//     button.setTitle("Privacy policy");
//     button.addTarget(*this, &Screen::openPrivacy, ControlEvent::touchUpInside);
//   }};
//   addSubview(privacyButton());

#include "extensions/Lazy.h"
#include "views/BubbleButton.h"

namespace sentrova {

using LazyButton = Lazy<BubbleButton>;

}  // namespace sentrova
