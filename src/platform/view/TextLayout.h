// TextLayout — where a label's text falls in its box: wrapped at spaces, shrunk to fit rather than
// spilling over its neighbours, aligned. The renderer draws from it and a test measures what it draws.
#pragma once
#include <string_view>
#include <vector>

#include "platform/font/FontAtlas.h"
#include "platform/view/UiLayout.h"

namespace ll {

enum class TextAlign { Left, Center, Right };

class TextLayout {
 public:
  struct Line {
    size_t begin, end;
    float width;  // bake pixels
    float x;      // the pen's start, reference pixels
  };

  TextLayout() { lines_.reserve(32); }

  void layout(const FontAtlas& font, const UiBox& box, std::string_view text, float size, TextAlign align);
  const std::vector<Line>& lines() const { return lines_; }
  float scale() const { return scale_; }        // reference pixels per bake pixel
  float baseline() const { return baseline_; }  // of the first line
  float lineStep() const { return lineStep_; }  // down to the next line's baseline
  // What the glyphs cover: from each line's pen start to its end, ascent above to descent below.
  UiBox extent(const FontAtlas& font) const;

 private:
  // Splits text into lines no wider than `width` (bake pixels); returns the widest.
  float wrap(const FontAtlas& font, std::string_view text, float width);

  std::vector<Line> lines_;
  float scale_ = 1, baseline_ = 0, lineStep_ = 0;
};

}  // namespace ll
