#pragma once
// Font faces addressed by PostScript name and a size in points. The faces come from the
// application's resources (resources/fonts); a face that is not there stops the program with a
// message naming it, since there is no fallback face.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct _PangoFontDescription PangoFontDescription;

namespace platform::gfx {

class Font {
 public:
  // The face with this PostScript name at `size` points; stops the program when it is missing.
  static Font named(std::string_view postScriptName, double size);
  // The same lookup without stopping: empty when the face is missing.
  static std::optional<Font> find(std::string_view postScriptName, double size);
  // The platform's default interface face (labels and buttons that are given no font).
  static Font system(double size);

  const std::string& name() const;
  double size() const { return size_; }
  Font withSize(double size) const;

  // The Pango description of this font (absolute size: one point is one device unit at scale 1).
  // Owned by the font; valid while any copy of it lives.
  const PangoFontDescription* description() const;

  bool operator==(const Font& other) const;

  struct Face;  // internal: one registered face

 private:
  Font(std::shared_ptr<const Face> face, double size);
  std::shared_ptr<const Face> face_;
  double size_;
  std::shared_ptr<PangoFontDescription> description_;
};

// Makes the resource fonts known to fontconfig; done on first use of fonts or text, but a host
// calls it at start so that a broken resources folder shows at once. Main thread only.
void registerResourceFonts();

}  // namespace platform::gfx
