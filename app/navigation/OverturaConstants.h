#pragma once
// The presentation component's constants, and its empty namespace class.

namespace sentrova {

struct OverturaConstants {
  struct Values {
    // The side margin and the height fraction of `ModalSize::default_()`.
    static constexpr float sideMargin = 30.0f;
    static constexpr float heightFraction = 0.66f;
  };
  struct Strings {
    // A default title and text; nothing shows them.
    static constexpr const char* alertTitle = "Alert";
    static constexpr const char* alertText = "This is an alert.";
  };
};

class Overturas {};

}  // namespace sentrova
