/*
 * Builds the registry of font faces and creates Font values from it. On first use, one
 * never-destroyed registry adds every regular file in the resources fonts folder to fontconfig's
 * application set. It then records each resulting pattern's PostScript name, family, weight and
 * slant, and creates the single Pango context used for text. A Font holds a shared pointer to its
 * registered face plus a Pango description built from that face and the size. Copies of a Font
 * share both the face and the description.
 */
#include "platform/gfx/Font.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/foundation/Check.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RegularFile.h"
#include "platform/gfx/PangoSupport.h"
#include "platform/gfx/Resources.h"

namespace platform::gfx {

// The attributes that select a face through Pango: the family name plus a weight on the OpenType
// scale and a Pango style.
struct Font::Face {
  std::string postScriptName;
  std::string family;
  int weight = PANGO_WEIGHT_NORMAL;
  PangoStyle style = PANGO_STYLE_NORMAL;
};

namespace {

constexpr const char* kSystemFace = "Onest-Regular";

class FaceRegistry {
 public:
  // The registry is allocated once and never freed, so it stays usable during process exit in any
  // order.
  static FaceRegistry& shared() {
    static auto* registry = new FaceRegistry();
    return *registry;
  }

  std::shared_ptr<const Font::Face> face(std::string_view postScriptName) const {
    auto it = faces_.find(std::string(postScriptName));
    return it == faces_.end() ? nullptr : it->second;
  }

  PangoContext* context() const { return context_; }

 private:
  // The order matters: fonts are registered with fontconfig before the Pango font map is made, so
  // the map sees them.
  FaceRegistry() {
    FcConfig* config = FcConfigGetCurrent();
    addFontFiles(config, resourcesRoot() / "fonts");
    // Only the application set is read, so only faces from the resources folder can be found by
    // name.
    if (FcFontSet* set = FcConfigGetFonts(config, FcSetApplication)) {
      for (int i = 0; i < set->nfont; ++i) addFace(set->fonts[i]);
    }
    // The font options are copied into the context, which is why they can be destroyed right after
    // they are set.
    fontMap_ = pango_cairo_font_map_new();
    context_ = pango_font_map_create_context(fontMap_);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    // Without rounding, glyphs keep fractional positions, so text laid out at one scale does not
    // shift to whole device units.
    pango_context_set_round_glyph_positions(context_, FALSE);
  }

  // Each regular file of the folder, in name order (a font library reading a FIFO would wait for
  // a writer for good); what else stands there is named and left out, as a font that is missing.
  // Files that hold no font are passed over.
  static void addFontFiles(FcConfig* config, const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    std::error_code ec;
    // The error_code overloads make a missing or unreadable folder end the loop instead of
    // throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      entries.push_back(it->path());
    }
    if (ec) foundation::log("Font folder could not be read: " + folder.string());
    // Sorting fixes the order of registration, which directory iteration does not guarantee.
    std::sort(entries.begin(), entries.end());
    for (const auto& file : entries) {
      if (auto what = foundation::notRegularFileAt(file)) {
        foundation::log("Font file " + file.string() + " cannot be used (" + *what +
                        "); it is left out");
        continue;
      }
      // The return value is not checked, so a file fontconfig cannot parse adds no pattern and is
      // simply absent from the registry.
      FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
    }
  }

  void addFace(FcPattern* pattern) {
    FcChar8* ps = nullptr;
    FcChar8* family = nullptr;
    // A pattern without both a PostScript name and a family cannot be looked up or described, so
    // it is skipped.
    if (FcPatternGetString(pattern, FC_POSTSCRIPT_NAME, 0, &ps) != FcResultMatch ||
        FcPatternGetString(pattern, FC_FAMILY, 0, &family) != FcResultMatch)
      return;
    auto face = std::make_shared<Font::Face>();
    face->postScriptName = reinterpret_cast<const char*>(ps);
    face->family = reinterpret_cast<const char*>(family);
    double weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetDouble(pattern, FC_WEIGHT, 0, &weight) == FcResultMatch)
      face->weight = static_cast<int>(FcWeightToOpenTypeDouble(weight));
    int slant = FC_SLANT_ROMAN;
    if (FcPatternGetInteger(pattern, FC_SLANT, 0, &slant) == FcResultMatch &&
        slant != FC_SLANT_ROMAN)
      face->style = slant == FC_SLANT_OBLIQUE ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_ITALIC;
    // emplace leaves an existing entry in place, so for a duplicate PostScript name the first
    // pattern seen wins.
    faces_.emplace(face->postScriptName, std::move(face));
  }

  // The transparent comparator lets the map be searched with string_view-compatible keys.
  std::map<std::string, std::shared_ptr<const Font::Face>, std::less<>> faces_;
  PangoFontMap* fontMap_ = nullptr;
  PangoContext* context_ = nullptr;
};

}  // namespace

// Touching the singleton is enough, because the constructor does all the registration.
void registerResourceFonts() { FaceRegistry::shared(); }

PangoContext* sharedPangoContext() { return FaceRegistry::shared().context(); }

Font::Font(std::shared_ptr<const Face> face, double size) : face_(std::move(face)), size_(size) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, face_->family.c_str());
  pango_font_description_set_weight(d, static_cast<PangoWeight>(face_->weight));
  pango_font_description_set_style(d, face_->style);
  // The absolute size is in Pango units. For example, 13 points becomes 13 * PANGO_SCALE, which is
  // one point per device unit before any scale is applied.
  pango_font_description_set_absolute_size(d, size_ * PANGO_SCALE);
  // The shared_ptr frees the description with Pango's free function once the last copy of the Font
  // is gone.
  description_.reset(d, pango_font_description_free);
}

std::optional<Font> Font::find(std::string_view postScriptName, double size) {
  auto face = FaceRegistry::shared().face(postScriptName);
  if (!face) return std::nullopt;
  return Font(std::move(face), size);
}

Font Font::named(std::string_view postScriptName, double size) {
  auto font = find(postScriptName, size);
  // The check stops the program with a message naming the face. When it passes, font is known to
  // hold a value.
  SENTROVA_CHECK(font, missingResourceMessage("Font face", postScriptName));
  return *font;
}

Font Font::system(double size) { return named(kSystemFace, size); }

const std::string& Font::name() const { return face_->postScriptName; }

Font Font::withSize(double size) const { return Font(face_, size); }

const PangoFontDescription* Font::description() const { return description_.get(); }

bool Font::operator==(const Font& other) const {
  // Faces are unique per name in the registry, so comparing pointers compares faces. The
  // description is not compared because it is derived from the face and the size.
  return face_ == other.face_ && size_ == other.size_;
}

}  // namespace platform::gfx
