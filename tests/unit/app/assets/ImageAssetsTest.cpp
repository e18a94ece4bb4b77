#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "assets/Asset.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Resources.h"

using platform::gfx::Bitmap;
using platform::gfx::Context;
using platform::gfx::Image;
using sentrova::Asset;
using sentrova::ImageResource;

namespace {

std::filesystem::path imageFolder() {
  return platform::gfx::resourcesRoot() / Asset::resourceBundle();
}

// Asset names of the picture files in the image folder (scale variants "@2x" count once).
std::set<std::string> namesOnDisk() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(imageFolder())) {
    const auto ext = entry.path().extension();
    if (ext != ".svg" && ext != ".png") continue;
    std::string stem = entry.path().stem().string();
    if (const auto at = stem.rfind('@'); at != std::string::npos) stem.erase(at);
    names.insert(stem);
  }
  return names;
}

// Share of pixels with any paint when the image is drawn at its natural size (at most 300 px).
double paintedShare(const Image& image) {
  const auto size = image.size();
  const double scale = std::min(1.0, 300 / std::max(size.width, size.height));
  const int w = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
  Bitmap bitmap(w, h);
  cairo_t* cr = cairo_create(bitmap.surface());
  Context context(cr, 1);
  image.draw(context, {0, 0, static_cast<double>(w), static_cast<double>(h)});
  cairo_destroy(cr);
  int painted = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (bitmap.pixel(x, y).a > 0) ++painted;
  return static_cast<double>(painted) / (w * h);
}

// The text of every SVG picture in the image folder, by file name.
std::map<std::string, std::string> svgDocuments() {
  std::map<std::string, std::string> documents;
  for (const auto& entry : std::filesystem::directory_iterator(imageFolder())) {
    if (entry.path().extension() != ".svg") continue;
    std::stringstream text;
    text << std::ifstream(entry.path()).rdbuf();
    documents[entry.path().filename().string()] = text.str();
  }
  return documents;
}

}  // namespace

TEST(ImageAssets, EveryAccessorHasAFileAndEveryFileAnAccessor) {
  std::set<std::string> accessed;
  for (const ImageResource* record : Asset::all()) accessed.insert(record->name);
  const auto onDisk = namesOnDisk();
  for (const auto& name : accessed) EXPECT_TRUE(onDisk.count(name)) << "no picture for " << name;
  for (const auto& name : onDisk) EXPECT_TRUE(accessed.count(name)) << "no accessor for " << name;
}

TEST(ImageAssets, EveryPictureLoadsAndDrawsSomethingVisible) {
  for (const ImageResource* record : Asset::all()) {
    SCOPED_TRACE(record->name);
    const auto image = Image::find(record->name);
    ASSERT_NE(image, nullptr);
    ASSERT_GT(image->size().width, 0);
    ASSERT_GT(image->size().height, 0);
    // The thinnest pictures (an outlined check box, an arrow) still paint a few per cent.
    EXPECT_GT(paintedShare(*image), 0.02);
  }
}

TEST(ImageAssets, StretchedBackgroundsAndFullPagesAreOpaque) {
  // Pictures that fill their view edge to edge leave nothing of what lies behind them showing.
  for (const ImageResource* record :
       {&Asset::buttonDarkGradietColor(), &Asset::findButtonGradientImage(),
        &Asset::asset2BackImage(), &Asset::asset1FinalBackImage(), &Asset::asset2FinalBackImage(),
        &Asset::dogActivatedFull(), &Asset::clapTypeActivatedFull()}) {
    SCOPED_TRACE(record->name);
    const auto image = Image::find(record->name);
    ASSERT_NE(image, nullptr);
    EXPECT_DOUBLE_EQ(paintedShare(*image), 1.0);
  }
}

TEST(ImageAssets, NoPictureMasksOrPaintsARadialGradient) {
  // A mask draws its shapes and itself in two layers the size of the picture, and a radial
  // gradient costs its arithmetic at every pixel it covers: a full-page glow took several times
  // the rest of its picture. The generator draws soft lights as small stretched pictures and fades
  // with the paint itself.
  const auto documents = svgDocuments();
  EXPECT_FALSE(documents.empty()) << "no pictures in " << imageFolder();
  for (const auto& [name, document] : documents)
    for (const char* element : {"<mask", "<radialGradient"})
      EXPECT_EQ(document.find(element), std::string::npos)
          << name << " draws with " << element << ">";
}

TEST(ImageAssets, FiltersAreOnlyTheSliderThumbsShadow) {
  // A filter is drawn pixel by pixel on every raster: a dilation costs tens of milliseconds at
  // scale 2 where the plain shapes cost one. Only the slider's small thumb keeps its soft shadow.
  const std::set<std::string> shadow{"feGaussianBlur", "feOffset", "feFlood",
                                     "feComposite",    "feMerge",  "feMergeNode"};
  const std::map<std::string, std::set<std::string>> allowed{{"slider.icon.svg", shadow}};
  const std::regex primitive("<(fe[A-Za-z]+)");
  const auto documents = svgDocuments();
  EXPECT_FALSE(documents.empty()) << "no pictures in " << imageFolder();
  for (const auto& [name, document] : documents) {
    const auto it = allowed.find(name);
    for (std::sregex_iterator m(document.begin(), document.end(), primitive), end; m != end; ++m)
      EXPECT_TRUE(it != allowed.end() && it->second.count((*m)[1]))
          << name << " draws with the filter primitive " << (*m)[1];
  }
}
