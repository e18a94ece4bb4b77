/*
 * Starts from the tooltip defaults and overrides only the font, the colours and the arrow
 * position; each call builds a new value.
 */
#include "views/Tip.h"

#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"

namespace sentrova {

namespace ui = platform::ui;

ui::TooltipPreferences Tip::preferences() {
  ui::TooltipPreferences preferences;
  preferences.drawing.font = UIFont::font(UIFont::Onest::bold, 14);
  preferences.drawing.foregroundColor = ui::Color::white();
  preferences.drawing.backgroundColor = colorFromHex("277DFF");
  preferences.drawing.arrowPosition = ui::TooltipPreferences::ArrowPosition::top;
  return preferences;
}

}  // namespace sentrova
