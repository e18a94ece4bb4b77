/*
 * Builds one history row: the alarm's time, a faint bottom line and a delete button. setup
 * replaces the base's steps, so the row keeps a clear background and only lays out and wires the
 * button. configure writes the date in `kDateFormat`, and the delete button reports the row's date
 * through `deleteTapped`.
 */
#include "screens/history/HistoryItemTableViewCell.h"

#include "assets/Asset.h"
#include "extensions/Fonts.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/ConstraintMaker.h"
#include "views/BubbleButton.h"

namespace sentrova {

namespace ui = platform::ui;

HistoryItemTableViewCell::HistoryItemTableViewCell(std::string reuseIdentifier)
    : BaseTableViewCell(std::move(reuseIdentifier)),
      titleLabel([](ui::Label& label) {
        label.setFont(UIFont::font(UIFont::Onest::medium, 14));
        label.setTextColor(ui::Color::white());
        label.setTextAlignment(platform::gfx::TextAlignment::left);
      }),
      separatorView([](ui::View& line) {
        line.setBackgroundColor(ui::Color::white().withAlpha(0.3));
        line.layer().setCornerRadius(1);
      }),
      deleteButton(std::make_shared<BubbleButton>()) {
  deleteButton->setImage(Asset::historyDeleteIcon().load());
}

void HistoryItemTableViewCell::setup() {
  setBackgroundColor(ui::Color::clear());
  // Only layout runs here; none of the base's other setup steps are called.
  setupLayout();
  deleteButton->addTarget(*this, &HistoryItemTableViewCell::deleteButtonTappedSelector,
                          ui::ControlEvent::touchUpInside);
}

void HistoryItemTableViewCell::setupLayout() {
  auto& content = contentView();
  content.addSubview(titleLabel.ptr());
  content.addSubview(separatorView.ptr());
  content.addSubview(deleteButton);
  titleLabel->makeConstraints([](ui::ConstraintMaker& make) {
    make.centerY().equalToSuperview();
    make.left().equalToSuperview().inset(21);
    // The 60-point right inset keeps the text clear of the button, which takes 41 + 1 = 42 points,
    // leaving 18 points between them.
    make.right().equalToSuperview().inset(60);
  });
  separatorView->makeConstraints([](ui::ConstraintMaker& make) {
    // The line is 1 point high along the row's bottom, 8 points in from each side.
    make.left().right().equalToSuperview().inset(8);
    make.bottom().equalToSuperview();
    make.height().equalTo(1);
  });
  deleteButton->makeConstraints([](ui::ConstraintMaker& make) {
    make.size().equalTo(41);
    make.centerY().equalToSuperview();
    make.right().equalToSuperview().inset(1);
  });
}

void HistoryItemTableViewCell::configure(const platform::foundation::Date& date) {
  // A new formatter is made each time a row is filled.
  platform::foundation::DateFormatter formatter(kDateFormat);
  titleLabel->setText(formatter.string(date).value_or(""));
}

void HistoryItemTableViewCell::deleteButtonTappedSelector() {
  // With no date set or no handler, the press does nothing.
  if (model() && deleteTapped) deleteTapped(*model());
}

}  // namespace sentrova
