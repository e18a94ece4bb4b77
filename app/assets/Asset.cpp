/*
 * Defines every accessor declared from the asset list as a lazily built record with the shared
 * bundle name, and gathers their addresses once, in list order.
 */
#include "assets/Asset.h"

namespace sentrova {

const std::string& Asset::resourceBundle() {
  static const std::string bundle = "images";
  return bundle;
}

// Function-local statics: each record is made once, also when first asked for from two threads.
#define SENTROVA_DEFINE_IMAGE_ASSET(accessor, assetName)                   \
  const ImageResource& Asset::accessor() {                                 \
    static const ImageResource record{assetName, Asset::resourceBundle()}; \
    return record;                                                         \
  }
SENTROVA_IMAGE_ASSETS(SENTROVA_DEFINE_IMAGE_ASSET)
#undef SENTROVA_DEFINE_IMAGE_ASSET

const std::vector<const ImageResource*>& Asset::all() {
// Each accessor is called here, so building the list builds every record; the pointers stay valid
// because the records are function-local statics.
#define SENTROVA_LIST_IMAGE_ASSET(accessor, assetName) &Asset::accessor(),
  static const std::vector<const ImageResource*> records{
      SENTROVA_IMAGE_ASSETS(SENTROVA_LIST_IMAGE_ASSET)};
#undef SENTROVA_LIST_IMAGE_ASSET
  return records;
}

}  // namespace sentrova
