/*
 * Keeps styled text as valid UTF-8 plus attribute runs indexed in UTF-16 units, and lays it out
 * with Pango. The local decode, encode and units16 helpers convert between the two indexings.
 * Every edit rebuilds the run list and then coalesces it, so runs stay non-empty, ordered and
 * maximal. TextLayout converts the string into Pango text and attributes and caches one
 * PangoLayout keyed by font scale and width. It applies line limits, ellipsizing and shrink-to-fit
 * before measuring or drawing.
 */
#include "platform/gfx/Text.h"

#include <pango/pangocairo.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/PangoSupport.h"

namespace platform::gfx {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLineSeparator = 0x2028;

// Decodes one code point at `i`, advancing it; invalid or truncated sequences give U+FFFD and
// advance by one byte.
char32_t decode(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // The lead byte decides the length: C2-DF take one continuation byte, E0-EF two and F0-F4 three,
  // while 80-C1 give -1; a sequence running past the end also fails.
  int extra = b0 >= 0xF0 && b0 <= 0xF4 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 && b0 <= 0xDF ? 1 : -1;
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return kReplacement;
  }
  // The mask keeps the lead byte's payload bits: for 0xE2 with extra 2 the mask is 0x0F, giving 2,
  // and each continuation byte then shifts in six bits.
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are invalid.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // kMin[extra] is the smallest value that needs that many bytes, so E0 80 80 is rejected as
  // overlong.
  if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return kReplacement;
  }
  // Only a fully valid sequence consumes all its bytes; each failure above skips just the lead
  // byte, so decoding resyncs on the next one.
  i += extra + 1;
  return cp;
}

// Writes one to four bytes chosen by the value's range; callers pass only decode's results or
// U+2028.
void encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Code points above U+FFFF take a surrogate pair, two UTF-16 units.
std::size_t units16(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

// The run's font comes first, then the drawer's default, then the system font at 17.
Font resolvedFont(const TextAttributes& a, const TextDefaults& d) {
  if (a.font) return *a.font;
  if (d.font) return *d.font;
  return Font::system(17);
}

PangoAlignment pangoAlignment(TextAlignment a) {
  switch (a) {
    case TextAlignment::center:
      return PANGO_ALIGN_CENTER;
    case TextAlignment::right:
      return PANGO_ALIGN_RIGHT;
    default:
      return PANGO_ALIGN_LEFT;
  }
}

void insert(PangoAttrList* list, PangoAttribute* attr, unsigned start, unsigned end) {
  attr->start_index = start;
  attr->end_index = end;
  pango_attr_list_insert(list, attr);
}

// Maps 0-1 to Pango's 16-bit channel after clamping; 0.5 gives lround(32767.5) = 32768.
guint16 channel(double v) {
  return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535));
}

}  // namespace

std::size_t utf16Length(std::string_view utf8) {
  std::size_t n = 0;
  // decode always advances i by at least one, so the loop ends on any input.
  for (std::size_t i = 0; i < utf8.size();) n += units16(decode(utf8, i));
  return n;
}

std::string uppercased(std::string_view utf8) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  u.toUpper(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

std::string capitalized(std::string_view utf8) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  u.toTitle(nullptr, icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

void TextAttributes::merge(const TextAttributes& o) {
  if (o.font) font = o.font;
  if (o.color) color = o.color;
  if (o.underline) underline = o.underline;
  if (o.strikethrough) strikethrough = o.strikethrough;
  if (o.paragraph) paragraph = o.paragraph;
  if (o.kern) kern = o.kern;
}

// Re-encodes the decoded code points, so text_ is valid UTF-8 and length16_ counts its UTF-16
// units; an empty text gets no run rather than a zero-length one.
AttributedString::AttributedString(std::string_view text, const TextAttributes& attributes) {
  text_.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = decode(text, i);
    encode(cp, text_);
    length16_ += units16(cp);
  }
  if (length16_ > 0) runs_.push_back({{0, length16_}, attributes});
}

void AttributedString::append(const AttributedString& other) {
  // The other string's runs shift by this string's old length, so length16_ grows only afterwards;
  // coalesce then merges the two runs at the seam when their attributes match.
  text_ += other.text_;
  for (const Run& r : other.runs_)
    runs_.push_back({{r.range.location + length16_, r.range.length}, r.attributes});
  length16_ += other.length16_;
  coalesce();
}

template <class F>
void AttributedString::editRange(TextRange range, F&& edit) {
  // Example: with 10 units, {8, 5} becomes {8, 2} and {12, 3} becomes {10, 0}, which then returns
  // without change.
  if (range.location > length16_ || range.end() > length16_) {
    foundation::log("Attribute range " + std::to_string(range.location) + "+" +
                    std::to_string(range.length) + " passes the end of a text of " +
                    std::to_string(length16_) + " units; cut at the end");
    range.location = std::min(range.location, length16_);
    range.length = length16_ - range.location;
  }
  if (range.length == 0) return;
  std::vector<Run> out;
  out.reserve(runs_.size() + 2);
  // Each run overlapping the range splits into up to three pieces: a run [0, 10) edited over [3,
  // 5) becomes [0, 3), an edited [3, 5) and [5, 10).
  for (const Run& r : runs_) {
    std::size_t a = r.range.location, b = r.range.end();
    std::size_t lo = std::max(a, range.location), hi = std::min(b, range.end());
    if (lo >= hi) {
      out.push_back(r);
      continue;
    }
    if (a < lo) out.push_back({{a, lo - a}, r.attributes});
    Run mid{{lo, hi - lo}, r.attributes};
    edit(mid.attributes);
    out.push_back(mid);
    if (hi < b) out.push_back({{hi, b - hi}, r.attributes});
  }
  runs_ = std::move(out);
  coalesce();
}

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range) {
  editRange(range, [&](TextAttributes& a) { a.merge(attributes); });
}

void AttributedString::setAttributes(const TextAttributes& attributes, TextRange range) {
  editRange(range, [&](TextAttributes& a) { a = attributes; });
}

void AttributedString::replaceCharacters(TextRange range, std::string_view text) {
  // Unlike editRange, an out-of-range request is cut silently, with no log line.
  range.location = std::min(range.location, length16_);
  range.length = std::min(range.length, length16_ - range.location);
  TextAttributes typing;
  // An empty string gives the inserted text empty attributes.
  if (length16_ > 0) typing = attributesAt(range.location > 0 ? range.location - 1 : 0);
  const AttributedString inserted(text, typing);
  // Byte offsets are taken before text_ changes, since utf8Offset reads the current text.
  const std::size_t from = utf8Offset(range.location), to = utf8Offset(range.end());
  std::vector<Run> out;
  out.reserve(runs_.size() + 1);
  // Runs before the range are kept, cut at range.location; the inserted runs follow, shifted to
  // start there.
  for (const Run& r : runs_)
    if (r.range.location < range.location)
      out.push_back({{r.range.location, std::min(r.range.end(), range.location) - r.range.location},
                     r.attributes});
  for (const Run& r : inserted.runs_)
    out.push_back({{r.range.location + range.location, r.range.length}, r.attributes});
  // after is where the text that followed the range now starts. Example: replacing {2, 3} of a
  // 10-unit string with 1 unit gives after 3, so a run [4, 10) keeps [5, 10) and moves to [3, 8).
  const std::size_t after = range.location + inserted.length16_;
  for (const Run& r : runs_)
    if (r.range.end() > range.end()) {
      const std::size_t start = std::max(r.range.location, range.end());
      out.push_back({{start - range.end() + after, r.range.end() - start}, r.attributes});
    }
  text_.replace(from, to - from, inserted.text_);
  length16_ = length16_ - range.length + inserted.length16_;
  runs_ = std::move(out);
  coalesce();
}

// Drops zero-length runs and folds each run into its predecessor when their attributes are equal.
void AttributedString::coalesce() {
  std::vector<Run> out;
  for (Run& r : runs_) {
    if (r.range.length == 0) continue;
    if (!out.empty() && out.back().attributes == r.attributes)
      out.back().range.length += r.range.length;
    else
      out.push_back(std::move(r));
  }
  runs_ = std::move(out);
}

// Linear scan; an index at or past the end matches no run.
TextAttributes AttributedString::attributesAt(std::size_t index) const {
  for (const Run& r : runs_)
    if (index >= r.range.location && index < r.range.end()) return r.attributes;
  return {};
}

// Returns the start of the code point whose units pass the index: in "a", an astral character,
// then "b", indices 1 and 2 both give 1 and index 3 gives 5.
std::size_t AttributedString::utf8Offset(std::size_t utf16Index) const {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text_.size();) {
    std::size_t start = i;
    char32_t cp = decode(text_, i);
    units += units16(cp);
    if (units > utf16Index) return start;
  }
  return text_.size();
}

// ---- Layout ---------------------------------------------------------------------------------

TextLayout::TextLayout(AttributedString text, TextDefaults defaults, TextOptions options)
    : text_(std::move(text)),
      defaults_(std::move(defaults)),
      options_(options),
      layout_(nullptr, [](PangoLayout* l) { g_object_unref(l); }) {}

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

namespace {

// The text Pango lays out: line feeds become line separators, so that the whole text is one
// paragraph and a limit on lines counts every line. `offsets[i]` is the byte offset of UTF-16
// index i (one entry past the end).
struct PangoText {
  std::string text;
  std::vector<unsigned> offsets;
};

// A surrogate pair pushes the same byte offset twice, so offsets has one entry per UTF-16 index
// plus the end. U+2028 takes three bytes where the line feed took one, so these offsets differ
// from utf8Offset's.
PangoText pangoText(const AttributedString& s) {
  PangoText out;
  const std::string& src = s.string();
  out.text.reserve(src.size());
  out.offsets.reserve(s.length() + 1);
  for (std::size_t i = 0; i < src.size();) {
    char32_t cp = decode(src, i);
    if (cp == '\n') cp = kLineSeparator;
    auto at = static_cast<unsigned>(out.text.size());
    for (std::size_t k = 0; k < units16(cp); ++k) out.offsets.push_back(at);
    encode(cp, out.text);
  }
  out.offsets.push_back(static_cast<unsigned>(out.text.size()));
  return out;
}

// Builds a layout of the text at a font scale, not yet given a width or line limit.
PangoLayout* buildLayout(const AttributedString& s, const TextDefaults& d, double scale) {
  // The caller owns the returned layout; the attribute list is unreferenced once the layout holds
  // it.
  PangoLayout* layout = pango_layout_new(sharedPangoContext());
  PangoText pt = pangoText(s);
  pango_layout_set_text(layout, pt.text.c_str(), static_cast<int>(pt.text.size()));
  PangoAttrList* list = pango_attr_list_new();
  TextAlignment alignment = d.alignment;
  // Alignment is read from the first run's paragraph style alone and applies to the whole text.
  if (!s.runs().empty() && s.runs().front().attributes.paragraph)
    alignment = s.runs().front().attributes.paragraph->alignment;
  for (const auto& run : s.runs()) {
    // Run boundaries become byte offsets in the Pango text through the offsets table.
    unsigned a = pt.offsets[run.range.location], b = pt.offsets[run.range.end()];
    const TextAttributes& at = run.attributes;
    Font font = resolvedFont(at, d);
    // Shrinking scales each run's font size and, below, its letter spacing, so the text shrinks
    // uniformly.
    if (scale != 1) font = font.withSize(font.size() * scale);
    insert(list, pango_attr_font_desc_new(font.description()), a, b);
    Color c = at.color.value_or(d.color);
    insert(list, pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue)), a,
           b);
    insert(list, pango_attr_foreground_alpha_new(channel(c.alpha)), a, b);
    if (at.underline.value_or(false))
      insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), a, b);
    if (at.strikethrough.value_or(false)) insert(list, pango_attr_strikethrough_new(TRUE), a, b);
    // Kern is in points, and Pango letter spacing takes Pango units, hence PANGO_SCALE.
    if (at.kern && *at.kern != 0)
      insert(list,
             pango_attr_letter_spacing_new(
                 static_cast<int>(std::lround(*at.kern * scale * PANGO_SCALE))),
             a, b);
    if (at.paragraph && at.paragraph->lineHeightMultiple > 0)
      insert(list, pango_attr_line_height_new(at.paragraph->lineHeightMultiple), a, b);
  }
  pango_layout_set_attributes(layout, list);
  pango_attr_list_unref(list);
  pango_layout_set_alignment(layout, pangoAlignment(alignment));
  pango_layout_set_justify(layout, alignment == TextAlignment::justified);
  // WORD_CHAR breaks between words and also inside a word too long for the width.
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  return layout;
}

// Logical extents come in Pango units and are converted to points.
Size extents(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE,
          static_cast<double>(logical.height) / PANGO_SCALE};
}

}  // namespace

// A new scale forces a rebuild and resets the cached width to -1, which no requested width equals,
// so the width block below runs.
PangoLayout* TextLayout::layoutFor(double width, double scale) {
  if (!layout_ || layoutScale_ != scale) {
    layout_.reset(buildLayout(text_, defaults_, scale));
    layoutScale_ = scale;
    layoutWidth_ = -1;
  }
  PangoLayout* l = layout_.get();
  if (layoutWidth_ != width) {
    layoutWidth_ = width;
    // Ellipsizing and the height limit are cleared first, so the line count below is the unlimited
    // one.
    pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_NONE);
    pango_layout_set_height(l, -1);
    pango_layout_set_width(l, std::isfinite(width) ? static_cast<int>(width * PANGO_SCALE) : -1);
    // Pango's negative height limits lines per paragraph, which is why line feeds became line
    // separators. Ellipsizing needs a width, so an unlimited width is replaced by the natural
    // width rounded up.
    if (options_.numberOfLines > 0 && pango_layout_get_line_count(l) > options_.numberOfLines) {
      if (!std::isfinite(width))
        pango_layout_set_width(l, static_cast<int>(std::ceil(extents(l).width) * PANGO_SCALE));
      pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
      pango_layout_set_height(l, -options_.numberOfLines);
    }
  }
  lastLineCount_ = pango_layout_get_line_count(l);
  return l;
}

Size TextLayout::measure(double maxWidth) {
  if (text_.empty()) {
    lastLineCount_ = 0;
    return {};
  }
  // A negative maxWidth is treated as 0, and the scale is 1 here.
  Size s = extents(layoutFor(std::max(0.0, maxWidth), 1));
  // The 1e-6 slack keeps float noise from adding a point: 20.0000001 gives 20, while 20.01 gives
  // 21.
  return {std::ceil(s.width - 1e-6), std::ceil(s.height - 1e-6)};
}

void TextLayout::draw(Context& context, const Rect& rect) {
  if (text_.empty() || rect.width() <= 0) return;
  double width = rect.width();
  double scale = 1;
  if (options_.shrinkToFit) {
    // fits reuses the cached layout and leaves it at the last tried scale. A single line is judged
    // by its unwrapped width; otherwise lines are counted at the draw width with no limit, against
    // numberOfLines, or against the rect height when that is 0.
    auto fits = [&](double s) {
      PangoLayout* l = layoutFor(TextLayout::kUnlimited, s);
      if (options_.numberOfLines == 1) return extents(l).width <= width + 1e-6;
      l = layoutFor(width, s);
      pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_NONE);
      pango_layout_set_height(l, -1);
      layoutWidth_ = -1;  // the line limit was lifted; set it again on the next use
      int lines = pango_layout_get_line_count(l);
      if (options_.numberOfLines > 0) return lines <= options_.numberOfLines;
      return extents(l).height <= rect.height() + 1e-6;
    };
    if (!fits(1)) {
      // The largest scale that fits, to within a thousandth; the minimum when none fits.
      double lo =
          options_.minimumScaleFactor > 0 ? std::min(1.0, options_.minimumScaleFactor) : 0.1;
      if (fits(lo)) {
        double hi = 1;
        // Each step halves [lo, hi], and lo always holds a scale that fits.
        for (int i = 0; i < 10; ++i) {
          double mid = (lo + hi) / 2;
          (fits(mid) ? lo : hi) = mid;
        }
      }
      scale = lo;
    }
  }
  lastScale_ = scale;
  PangoLayout* l = layoutFor(width, scale);
  Size s = extents(l);
  cairo_t* cr = context.cairo();
  cairo_save(cr);
  // Only the vertical offset is set here: with rect height 40 and text height 20 the origin is 10
  // below rect.y; horizontal alignment comes from Pango within the layout width.
  cairo_move_to(cr, rect.x(), rect.y() + (rect.height() - s.height) / 2);
  pango_cairo_show_layout(cr, l);
  cairo_restore(cr);
}

}  // namespace platform::gfx
