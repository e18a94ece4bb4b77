#pragma once
// The font faces the application ships, by family. A face that is not among the resources stops
// the program when it is looked up.
//
//   auto title = UIFont::font(UIFont::Onest::black, 27);

#include <string_view>

#include "platform/gfx/Font.h"

namespace sentrova {

struct UIFont {
  struct Onest {
    static constexpr std::string_view black = "Onest-Black";
    static constexpr std::string_view bold = "Onest-Bold";
    static constexpr std::string_view extraBold = "Onest-ExtraBold";
    static constexpr std::string_view medium = "Onest-Medium";
    static constexpr std::string_view regular = "Onest-Regular";
  };
  struct Cygre {};
  struct ProximaNovaExCn {
    static constexpr std::string_view extrabld = "ProximaNovaExCn-Extrabld";
  };
  static platform::gfx::Font font(std::string_view face, double size) {
    return platform::gfx::Font::named(face, size);
  }
};

}  // namespace sentrova
