// TextLayout — where a label's text falls in its box.
#include "platform/view/TextLayout.h"

#include <algorithm>

namespace ll {

// Splits text into lines in the font's bake pixels, then scales, aligns and stacks them in
// reference pixels. layout runs wrap first and derives the scale, first baseline and line step
// from its lines; extent reads that stored result, so it needs the same font. Lines hold byte
// offsets, not copies, so they make sense only with the text that was laid out.
float TextLayout::wrap(const FontAtlas& font, std::string_view text, float width) {
  lines_.clear();
  float widest = 0;
  size_t begin = 0, lastSpace = std::string_view::npos;
  float lineWidth = 0, widthAtSpace = 0;
  auto finish = [&](size_t end, float w) {
    lines_.push_back({begin, end, w, 0});
    widest = std::max(widest, w);
  };
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    const uint32_t cp = FontAtlas::next(text, i);
    if (cp == '\n') {
      finish(at, lineWidth);
      begin = i, lineWidth = 0, lastSpace = std::string_view::npos;
      continue;
    }
    const float advance = font.glyph(cp).advance;
    if (cp == ' ') lastSpace = at, widthAtSpace = lineWidth;
    // Without an earlier space a word wider than the limit stays whole, and layout shrinks it
    // instead. A space never forces a break itself.
    if (lineWidth + advance > width && lastSpace != std::string_view::npos && cp != ' ') {
      finish(lastSpace, widthAtSpace);
      begin = lastSpace + 1;
      // The new measure already includes the current character, so the continue must skip adding
      // its advance again.
      lineWidth = font.measure(text.substr(begin, i - begin));
      lastSpace = std::string_view::npos;
      continue;
    }
    lineWidth += advance;
  }
  finish(text.size(), lineWidth);
  return widest;
}

void TextLayout::layout(const FontAtlas& font, const UiBox& box, std::string_view text, float size,
                        TextAlign align) {
  float scale = size / font.bakeSize();
  // The box width is converted to bake pixels: at size 48 with a bake size of 96, a width of 300
  // allows 600.
  const float widest = wrap(font, text, std::max(box.width(), 1.0f) / scale);
  const float lineHeight = font.bakeSize() * 1.18f;
  const float height = lineHeight * static_cast<float>(lines_.size());
  // Text too big for its box shrinks to fit rather than spilling over its neighbours.
  const float fit = std::min({1.0f, box.width() / std::max(widest * scale, 1.0f),
                              std::max(box.height(), size) / std::max(height * scale, 1.0f)});
  // Line breaks are kept after shrinking, not recomputed.
  scale *= fit;
  const float centerY = (box.y0 + box.y1) * 0.5f;
  const float block = lineHeight * static_cast<float>(lines_.size() - 1) + font.ascent() + font.descent();
  scale_ = scale;
  // Since y grows up, the first baseline lies half the block above the centre, less the ascent.
  baseline_ = centerY + (block * 0.5f - font.ascent()) * scale;
  lineStep_ = lineHeight * scale;
  for (Line& line : lines_) {
    const float w = line.width * scale;
    line.x = align == TextAlign::Left
                 ? box.x0
                 : (align == TextAlign::Right ? box.x1 - w : (box.x0 + box.x1 - w) * 0.5f);
  }
}

UiBox TextLayout::extent(const FontAtlas& font) const {
  UiBox out{0, 0, 0, 0};
  bool any = false;
  float baseline = baseline_;
  for (const Line& line : lines_) {
    const UiBox box{line.x, baseline - font.descent() * scale_, line.x + line.width * scale_,
                    baseline + font.ascent() * scale_};
    // Empty lines add nothing to the box but still move the baseline down.
    if (line.width > 0) {
      out = any ? UiBox{std::min(out.x0, box.x0), std::min(out.y0, box.y0), std::max(out.x1, box.x1),
                        std::max(out.y1, box.y1)}
                : box;
      any = true;
    }
    baseline -= lineStep_;
  }
  return out;
}

}  // namespace ll
