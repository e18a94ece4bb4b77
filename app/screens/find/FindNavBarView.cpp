/*
 * Builds the find title bar: three localized runs in one label. The first two are uppercased, and
 * the second is in the accent blue and ends in a line break, so the title spans two lines.
 * Placement is left to `placeBarTitle`. The back action stops the shared listener before going
 * back through a navigator the bar does not own.
 */
#include "screens/find/FindNavBarView.h"

#include "extensions/Atributted.h"
#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "extensions/ViewExtensions.h"
#include "services/LocalizationManager.h"
#include "services/SoundRecognizer.h"

namespace sentrova {

namespace ui = platform::ui;
using platform::gfx::uppercased;

FindNavBarView::FindNavBarView()
    : titleLabel([](ui::Label& label) {
        auto& texts = LocalizationManager::shared();
        auto font = UIFont::font(UIFont::Onest::black, 27);
        label.setAttributedText(Atributted::compose(
            {{uppercased(texts.localized("title_find_phone_1") + " "), font, ui::Color::black()},
             {uppercased(texts.localized("title_find_phone_2")) + "\n", font,
              colorFromHex("277DFF")},
             {texts.localized("title_find_phone_3"), font, ui::Color::black()}},
            platform::gfx::TextAlignment::left, 1.0));
        label.setNumberOfLines(0);
      }) {}

void FindNavBarView::setupLayout() { placeBarTitle(*this, titleLabel.get()); }

void FindNavBarView::backButtonTappedSelector() {
  SoundRecognizer::shared().stopListening();
  // If the navigator is already gone, the listener is still stopped but nothing navigates.
  if (auto to = navigator.lock()) to->back();
}

}  // namespace sentrova
