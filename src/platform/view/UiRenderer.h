// UiRenderer — draws the canvases over the scene with OpenGL ES 3.0 in one batch: images as rectangles,
// rounded rectangles, circles and icons made of shapes (distance fields in the fragment shader), buttons
// with a raised edge that sinks while held, and text from the baked font atlas. No window code, so a web
// build reuses it.
#pragma once
#include <GLES3/gl3.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/font/FontAtlas.h"
#include "platform/view/GlProgram.h"
#include "platform/view/TextLayout.h"
#include "platform/view/UiLayout.h"

namespace ll {

class UiRenderer {
 public:
  // Shape codes the shader knows; icons fill the largest square in their box.
  enum ShapeCode {
    kRect,
    kRounded,
    kCircle,
    kGlyph,
    kOutline,
    kHeart = 10,
    kCoin,
    kStar,
    kPause,
    kPlay,
    kClose,
    kLeft,
    kRight,
    kGear,
    kMusic,
    kSound,
    kTrophy,
    kCart,
    kCheck,
    kLock,
    kPlus,
    kHome,
    kRing,
    kUp,
    kLog,
    kRock,
  };
  // The code of an image's shape name; an unknown name draws as a rounded rectangle.
  static int shapeCode(const std::string& name);

  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Hands the shader program to the driver to compile while the host loads; init() waits for it (and
  // starts it itself when this was not called). Needs a current context.
  void startProgram();
  // Needs a current ES 3.0 context. Empty on success; without the font, text is skipped and the
  // message says why.
  std::string init(const std::string& fontPath);

  // Starts a frame drawn over the whole window, laid out on `screen`.
  void begin(const UiScreen& screen, int windowWidth, int windowHeight);
  const UiScreen& screen() const { return screen_; }
  void drawCanvases(UiLayout& layout, const World& world);
  void shape(const UiBox& box, Color color, int code, float radius = 0);
  void text(const UiBox& box, std::string_view text, float size, Color color, TextAlign align);
  void end();  // draws everything since begin

  const FontAtlas& font() const { return font_; }

 private:
  struct Vertex {
    float x, y, u, v, width, height, r, g, b, a, shape, param;
  };
  void quad(const UiBox& box, float u0, float v0, float u1, float v1, Color color, int code, float param);
  void drawImage(const UiItem& item, float sink);
  void drawText(const UiItem& item, float sink);
  void glyphs(std::string_view line, float x, float baseline, float scale, Color color, float softness);

  // A label's quads as last drawn: laying text out and finding its glyphs is most of a label's cost,
  // and most labels are the same from frame to frame.
  struct DrawnText {
    uint32_t gen = 0;  // of the label's object; 0: none
    std::string text;
    UiBox box;
    float size = 0;
    Color color;
    TextAlign align = TextAlign::Center;
    std::vector<Vertex> vertices;
    bool holds(uint32_t gen, std::string_view text, const UiBox& box, float size, Color color,
               TextAlign align) const;
  };
  DrawnText& drawnText(ObjectId id);

  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, atlas_ = 0;
  GLint screenUniform_ = -1;  // found at the first frame drawn
  FontAtlas font_;
  std::vector<Vertex> vertices_;
  std::vector<DrawnText> drawnTexts_;  // by the label's slot index
  TextLayout layout_;
  UiScreen screen_;
  int windowWidth_ = 0, windowHeight_ = 0;
};

}  // namespace ll
