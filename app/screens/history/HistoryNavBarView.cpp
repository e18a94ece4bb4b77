/*
 * Builds the history title bar from two localized runs: the first is uppercased with a line break,
 * and the second is uppercased in the accent blue. `placeBarTitle` places it just as in the find
 * bar.
 */
#include "screens/history/HistoryNavBarView.h"

#include "extensions/Atributted.h"
#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "extensions/ViewExtensions.h"
#include "services/LocalizationManager.h"

namespace sentrova {

namespace ui = platform::ui;
using platform::gfx::uppercased;

HistoryNavBarView::HistoryNavBarView()
    : titleLabel([](ui::Label& label) {
        auto& texts = LocalizationManager::shared();
        auto font = UIFont::font(UIFont::Onest::black, 27);
        label.setAttributedText(Atributted::compose(
            {{uppercased(texts.localized("title_history") + "\n"), font, ui::Color::black()},
             {uppercased(texts.localized("title_history_1")), font, colorFromHex("277DFF")}},
            platform::gfx::TextAlignment::left, 1.0));
        label.setNumberOfLines(0);
      }) {}

// Placement is shared with the other bars through `placeBarTitle`.
void HistoryNavBarView::setupLayout() { placeBarTitle(*this, titleLabel.get()); }

}  // namespace sentrova
