/*
 * Pins the asset catalogue: the listed accessors must return records carrying exactly the given
 * names, and the full list must hold 98 distinct names, each record tied to the resource bundle,
 * with repeated calls to an accessor returning one shared record.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assets/Asset.h"

namespace sentrova {
namespace {

TEST(Asset, NamesKeepTheirOwnSpelling) {
  EXPECT_EQ(Asset::hellowSelectedImage().name, "hellow.selected.image");
  EXPECT_EQ(Asset::lauthingImage().name, "lauthing.image");
  EXPECT_EQ(Asset::laughingSelectedImage().name, "laughing.selected.image");
  EXPECT_EQ(Asset::findButttonIcon().name, "find.buttton.icon");
  EXPECT_EQ(Asset::buttonDarkGradietColor().name, "button.dark.gradiet.color");
  EXPECT_EQ(Asset::pawallAlertLongImage().name, "pawall.alert.long.image");
  EXPECT_EQ(Asset::asset123().name, "1.2.3");
  EXPECT_EQ(Asset::asset2TfHideImage().name, "2.tf.hide.image");
}

TEST(Asset, EveryNameOnceAndEveryRecordMadeOnce) {
  const auto& all = Asset::all();
  std::set<std::string> names;
  for (const ImageResource* record : all) {
    // insert reports false in second when the name is already present, so each duplicate is named
    // in the failure.
    EXPECT_TRUE(names.insert(record->name).second) << "listed twice: " << record->name;
    EXPECT_EQ(record->bundle, Asset::resourceBundle());
  }
  // 30 sound pictures, 6 find-type pictures, 8 tab icons, 17 screen assets, 9 introduction-flow
  // assets, 28 question-flow assets.
  EXPECT_EQ(all.size(), 98u);
  // Comparing addresses shows two calls hand back the same object, not a fresh record each time.
  EXPECT_EQ(&Asset::dogImage(), &Asset::dogImage());
  // The list must begin with the dog image's record itself.
  EXPECT_EQ(all.front(), &Asset::dogImage());
}

}  // namespace
}  // namespace sentrova
