#pragma once
// Images by asset name from the resources (resources/images/<name>.svg through librsvg, or
// <name>.png, <name>@2x.png, <name>@3x.png through Cairo). A missing image stops the program with
// a message naming it. Loaded images are cached for the life of the process; SVG rasters are
// cached at the last few pixel sizes drawn. Lookups are thread-safe; drawing is for the main
// thread.
//
//   auto image = Image::named("dog.image");
//   Size natural = image->size();                                    // points, from the file
//   drawImage(context, *image, bounds, ContentMode::scaleAspectFit);  // optionally tinted

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

namespace platform::gfx {

class Context;

enum class ContentMode { scaleToFill, scaleAspectFit, scaleAspectFill, center };

class Image {
 public:
  // The image with this asset name; stops the program when there is none.
  static std::shared_ptr<const Image> named(std::string_view name);
  // The same lookup without stopping: nullptr when there is no such image.
  static std::shared_ptr<const Image> find(std::string_view name);
  // An image from a file (.svg or .png); nullptr when it cannot be read. Not cached.
  static std::shared_ptr<const Image> fromFile(const std::filesystem::path& path);

  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  const std::string& name() const { return name_; }
  Size size() const { return size_; }  // natural size in points

  // Draws the whole image stretched into `rect`; with a tint, the image's alpha is painted in the
  // tint colour (a template image).
  void draw(Context& context, const Rect& rect,
            const std::optional<Color>& tint = std::nullopt) const;

  struct Impl;

 private:
  friend struct ImageFactory;
  Image(std::string name, Size size, std::unique_ptr<Impl> impl);
  std::string name_;
  Size size_;
  std::unique_ptr<Impl> impl_;
};

// Where an image of `imageSize` goes inside `bounds` for a content mode.
Rect contentRect(Size imageSize, const Rect& bounds, ContentMode mode);

// Draws `image` into `bounds` by the content mode (aspect fill and centre may draw outside the
// bounds; the caller clips when it wants).
void drawImage(Context& context, const Image& image, const Rect& bounds, ContentMode mode,
               const std::optional<Color>& tint = std::nullopt);

// Draws 32-bit ARGB pixels (native byte order, opaque; `stride` bytes a row) into `bounds` by the
// content mode, as drawImage draws an image of that size.
void drawPixels(Context& context, const std::uint8_t* pixels, int width, int height, int stride,
                const Rect& bounds, ContentMode mode);

}  // namespace platform::gfx
