/*
 * Builds, once in its constructor, a fixed view tree on the simulated runtime for the drawing
 * benchmarks. A 390 x 844 root holds 50 cards in two columns. Each card has rounded corners, a
 * shadow, an image from the tests' bell.svg and two labels. Layout is finished before the
 * constructor returns, so a benchmark measures only drawing.
 */
#pragma once
// The busy screen the drawing benchmarks draw: 50 cards, each with a shadow, an image and two
// lines of text, on a 390 x 844 root.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/foundation/Runtime.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// 50 cards, each a view with a rounded background, a shadow, an image view and two labels.
struct BusyScreen {
  std::shared_ptr<platform::ui::View> root = std::make_shared<platform::ui::View>();

  BusyScreen() {
    // The simulated runtime is chosen before any view or image is made.
    platform::foundation::Runtime::use(platform::foundation::RuntimeKind::simulated);
    // The image is loaded once and shared by all 50 image views.
    auto image = platform::gfx::Image::fromFile(std::filesystem::path(SENTROVA_SOURCE_DIR) /
                                                "tests" / "golden" / "bell.svg");
    root->setFrame({0, 0, 390, 844});
    root->setBackgroundColor(platform::ui::Color::white(0.95));
    for (int i = 0; i < 50; ++i) {
      auto card = std::make_shared<platform::ui::View>();
      // Even i go in the left column and odd i in the right, rows 31 apart: i = 7 gives x = 12 +
      // 186 = 198 and y = 56 + 3 × 31 = 149.
      card->setFrame({12.0 + (i % 2) * 186, 56.0 + (i / 2) * 31, 180, 50});
      card->setBackgroundColor(platform::ui::Color::white());
      card->layer().setCornerRadius(12);
      card->layer().setShadowColor(platform::ui::Color::black());
      card->layer().setShadowOpacity(0.155);
      card->layer().setShadowOffset({0, 4});
      card->layer().setShadowRadius(4.5);
      auto picture = std::make_shared<platform::ui::ImageView>(image);
      picture->setContentMode(platform::ui::ContentMode::scaleAspectFit);
      picture->setFrame({8, 8, 34, 34});
      card->addSubview(picture);
      auto title = std::make_shared<platform::ui::Label>();
      title->setText("Alarm " + std::to_string(i));
      title->setFont(platform::gfx::Font::named("Onest-Bold", 15));
      title->setFrame({50, 6, 124, 20});
      card->addSubview(title);
      auto detail = std::make_shared<platform::ui::Label>();
      // The last digit follows i % 10, so card 23 reads "Motion detected at 07:43".
      detail->setText("Motion detected at 07:4" + std::to_string(i % 10));
      detail->setFont(platform::gfx::Font::named("Onest-Regular", 11));
      detail->setTextColor(platform::ui::Color::white(0.45));
      detail->setFrame({50, 26, 124, 16});
      card->addSubview(detail);
      root->addSubview(card);
    }
    // Layout is done here so that the timed frames do no layout work.
    root->layoutIfNeeded();
  }
};
