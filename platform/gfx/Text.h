#pragma once
// Styled text: an attributed string (UTF-8 text plus attribute runs addressed in UTF-16 code
// units, as the application addresses text), its measurement with a width limit, a number of
// lines and shrinking to fit, and its drawing. Pango shapes and measures. Main thread only.
//
//   AttributedString s("HISTORY\n", {.font = Font::named("Onest-Black", 27)});
//   s.append(AttributedString("of alarms", {.color = Color::rgba(0.15, 0.49, 1)}));
//   TextLayout layout(s, {.font = Font::system(17)}, {.numberOfLines = 0});
//   Size natural = layout.measure(300);   // at most 300 points wide
//   layout.draw(context, bounds);          // vertically centred in bounds

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

typedef struct _PangoLayout PangoLayout;

namespace platform::gfx {

class Context;

enum class TextAlignment { natural, left, center, right, justified };

struct ParagraphStyle {
  TextAlignment alignment = TextAlignment::natural;
  double lineHeightMultiple = 0;  // 0: the font's own line height
  bool operator==(const ParagraphStyle&) const = default;
};

// Attributes of a stretch of text; an absent attribute takes the default of whoever draws the
// text (a label's font, colour and alignment).
struct TextAttributes {
  std::optional<Font> font = std::nullopt;
  std::optional<Color> color = std::nullopt;
  std::optional<bool> underline = std::nullopt;
  std::optional<bool> strikethrough = std::nullopt;
  std::optional<ParagraphStyle> paragraph = std::nullopt;
  // Letter spacing: extra points after each character.
  std::optional<double> kern = std::nullopt;

  // Each attribute that `other` has replaces this one's.
  void merge(const TextAttributes& other);
  bool operator==(const TextAttributes&) const = default;
};

// A range of UTF-16 code units.
struct TextRange {
  std::size_t location = 0, length = 0;
  std::size_t end() const { return location + length; }
  bool operator==(const TextRange&) const = default;
};

class AttributedString {
 public:
  struct Run {
    TextRange range;  // UTF-16 units
    TextAttributes attributes;
    bool operator==(const Run&) const = default;
  };

  AttributedString() = default;
  // Invalid UTF-8 in `text` is replaced by U+FFFD.
  explicit AttributedString(std::string_view text, const TextAttributes& attributes = {});

  const std::string& string() const { return text_; }
  std::size_t length() const { return length16_; }  // UTF-16 units
  bool empty() const { return text_.empty(); }

  void append(const AttributedString& other);
  // Adds (merges) attributes over a range; setAttributes replaces them. A range reaching past the
  // end is cut at the end, with a log line.
  void addAttributes(const TextAttributes& attributes, TextRange range);
  void setAttributes(const TextAttributes& attributes, TextRange range);
  void addAttributes(const TextAttributes& attributes) {
    addAttributes(attributes, {0, length16_});
  }
  // Replaces the characters of `range` (cut at the end) by `text`, which takes the attributes of
  // the character before the range (of the first character when the range starts the text), as
  // typing does.
  void replaceCharacters(TextRange range, std::string_view text);

  // Attributes at a UTF-16 index (empty past the end).
  TextAttributes attributesAt(std::size_t index) const;
  // Maximal runs of equal attributes covering the whole text, in order.
  const std::vector<Run>& runs() const { return runs_; }

  // Offset in the UTF-8 text of a UTF-16 index (an index inside a surrogate pair moves to the
  // start of that character; past the end gives the text's size).
  std::size_t utf8Offset(std::size_t utf16Index) const;

  bool operator==(const AttributedString&) const = default;

 private:
  template <class F>
  void editRange(TextRange range, F&& edit);
  void coalesce();

  std::string text_;
  std::size_t length16_ = 0;
  std::vector<Run> runs_;
};

// UTF-16 length of UTF-8 text.
std::size_t utf16Length(std::string_view utf8);
// Unicode upper-casing (language-independent rules: "ß" becomes "SS").
std::string uppercased(std::string_view utf8);
// Each word's first letter in title case and the rest in lower case ("НАЧАТЬ сейчас" becomes
// "Начать Сейчас"), words as Unicode's word boundaries find them.
std::string capitalized(std::string_view utf8);

// What a text's drawer gives where the string has no attribute of its own.
struct TextDefaults {
  std::optional<Font> font = std::nullopt;  // absent: Font::system(17)
  Color color = Color::black();
  TextAlignment alignment = TextAlignment::natural;
};

struct TextOptions {
  int numberOfLines = 1;  // 0: any number
  bool shrinkToFit = false;
  double minimumScaleFactor = 0;  // with shrinkToFit; 0 allows shrinking down to a tenth
};

// A laid-out text. Keeps its Pango layout between calls; measure and draw with the same width
// reuse it.
class TextLayout {
 public:
  static constexpr double kUnlimited = std::numeric_limits<double>::infinity();

  TextLayout(AttributedString text, TextDefaults defaults = {}, TextOptions options = {});
  ~TextLayout();
  TextLayout(TextLayout&&) noexcept;
  TextLayout& operator=(TextLayout&&) noexcept;

  const AttributedString& text() const { return text_; }

  // The size the text takes when it may be at most `maxWidth` wide, rounded up to whole points
  // (an empty text measures 0 x 0). Lines beyond numberOfLines are dropped; the last kept line
  // ends in an ellipsis when text was dropped. Shrinking applies only to drawing into a given
  // width, so the natural size is the unshrunk one.
  Size measure(double maxWidth = kUnlimited);

  // Draws into `rect`: lines broken at its width, the block vertically centred (a label's
  // placement), shrunk to fit the width (and the lines) when shrinkToFit is set.
  void draw(Context& context, const Rect& rect);

  // The font scale used by the last draw (1 unless shrunk).
  double lastScale() const { return lastScale_; }
  // The number of lines of the last measure or draw.
  int lastLineCount() const { return lastLineCount_; }

 private:
  PangoLayout* layoutFor(double width, double scale);

  AttributedString text_;
  TextDefaults defaults_;
  TextOptions options_;
  std::unique_ptr<PangoLayout, void (*)(PangoLayout*)> layout_;
  double layoutWidth_ = -1, layoutScale_ = -1;
  double lastScale_ = 1;
  int lastLineCount_ = 0;
};

}  // namespace platform::gfx
