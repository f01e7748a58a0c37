// UiRenderer — draws the canvases over the scene in one batch.
#include "platform/view/UiRenderer.h"

#include <algorithm>
#include <cmath>

namespace ll {

namespace {

// Turns every canvas item of a frame into textured or shaped quads held in one vertex list, then
// draws the list with a single indexed call. The GL objects are built once by init on a current
// context; a frame is begin, any mix of drawCanvases, shape and text, then end. Those calls only
// append to vertices_, and with depth testing off the order of appending is the order of painting.
// Positions are in the units of the UiScreen given to begin, with y growing upwards; window pixels
// matter only for the viewport.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aSize;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aShape;
out vec2 vUv;
out vec2 vSize;
out vec4 vColor;
flat out int vCode;
out float vParam;
uniform vec2 uScreen;
void main() {
  vUv = aUv;
  vSize = aSize;
  vColor = aColor;
  vCode = int(aShape.x + 0.5);
  vParam = aShape.y;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each code but 3, which reads the font atlas, becomes a signed distance in box units, negative
// inside. cover() compares it with its change per pixel, so edges blend over about 1.5 pixels at
// any scale. Icons are computed in a unit square and scaled by the shorter side: a 200 by 100 box
// shows an icon 100 wide in its middle. The outline is the band from the border to 10 units inside
// it. A code without a branch in icon(), such as 27, draws the ring.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec2 vSize;
in vec4 vColor;
flat in int vCode;
in float vParam;
uniform sampler2D uAtlas;
out vec4 fragColor;

float box(vec2 p, vec2 b) {
  vec2 d = abs(p) - b;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float seg(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
float edge(vec2 p, vec2 a, vec2 b, float s) {
  vec2 e = b - a;
  return dot(p - a, normalize(vec2(e.y, -e.x)) * s);
}
float tri(vec2 p, vec2 a, vec2 b, vec2 c) {
  float s = sign((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
  return max(max(edge(p, a, b, s), edge(p, b, c, s)), edge(p, c, a, s));
}
float ring(vec2 p, vec2 c, float r, float w) {
  return abs(length(p - c) - r) - w;
}
vec2 rot45(vec2 p) {
  return vec2(p.x + p.y, p.y - p.x) * 0.70710678;
}
float star(vec2 p, float outer, float inner) {
  const float an = 3.14159265 / 5.0;
  float a = mod(atan(p.x, p.y) + an, 2.0 * an) - an;
  p = length(p) * vec2(abs(sin(a)), cos(a));
  vec2 tip = vec2(0.0, outer), e = inner * vec2(sin(an), cos(an)) - tip, w = p - tip;
  float d = length(w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0));
  return (e.x * w.y - e.y * w.x) < 0.0 ? -d : d;
}
float heart(vec2 p) {
  vec2 q = rot45(p - vec2(0.0, -0.04));
  float d = box(q, vec2(0.25));
  d = min(d, length(q - vec2(0.0, 0.25)) - 0.25);
  return min(d, length(q - vec2(0.25, 0.0)) - 0.25);
}
float cover(float d) {  // d in pixels, negative inside
  float w = max(fwidth(d), 1e-4) * 0.75;
  return 1.0 - smoothstep(-w, w, d);
}

// An icon in the unit square (y up): x = signed distance, y = shade of the colour there.
vec2 icon(int code, vec2 q) {
  float spot = 1.0 - smoothstep(0.0, 0.14, length(q - vec2(-0.17, 0.17)));
  if (code == 10) return vec2(heart(q), 1.0 + 0.3 * spot);
  if (code == 11) {
    float r = length(q);
    float shade = mix(1.0, 0.82, smoothstep(0.33, 0.31, r));
    shade = mix(shade, 1.12, 1.0 - smoothstep(-0.01, 0.01, star(q, 0.2, 0.09)));
    return vec2(r - 0.46, shade + 0.2 * spot);
  }
  if (code == 12) return vec2(star(q, 0.5, 0.21), 1.0 + 0.15 * spot);
  if (code == 13) return vec2(min(box(q - vec2(-0.15, 0.0), vec2(0.07, 0.3)), box(q - vec2(0.15, 0.0), vec2(0.07, 0.3))) - 0.03, 1.0);
  if (code == 14) return vec2(tri(q, vec2(-0.22, -0.3), vec2(0.34, 0.0), vec2(-0.22, 0.3)) - 0.03, 1.0);
  if (code == 15) return vec2(min(seg(q, vec2(-0.26), vec2(0.26)), seg(q, vec2(-0.26, 0.26), vec2(0.26, -0.26))) - 0.08, 1.0);
  if (code == 16) return vec2(min(seg(q, vec2(0.1, 0.3), vec2(-0.16, 0.0)), seg(q, vec2(-0.16, 0.0), vec2(0.1, -0.3))) - 0.09, 1.0);
  if (code == 17) return vec2(min(seg(q, vec2(-0.1, 0.3), vec2(0.16, 0.0)), seg(q, vec2(0.16, 0.0), vec2(-0.1, -0.3))) - 0.09, 1.0);
  if (code == 18) {
    float r = length(q), a = atan(q.y, q.x);
    float d = r - (0.34 + 0.08 * clamp(cos(a * 8.0) * 3.0, -1.0, 1.0));
    return vec2(max(d, 0.13 - r), 1.0);
  }
  if (code == 19) {
    float d = min(length(q - vec2(-0.14, -0.24)) - 0.11, length(q - vec2(0.2, -0.17)) - 0.11);
    d = min(d, seg(q, vec2(-0.04, -0.24), vec2(-0.04, 0.3)) - 0.04);
    d = min(d, seg(q, vec2(0.3, -0.17), vec2(0.3, 0.37)) - 0.04);
    return vec2(min(d, seg(q, vec2(-0.04, 0.3), vec2(0.3, 0.37)) - 0.07), 1.0);
  }
  if (code == 20) {
    float d = box(q - vec2(-0.27, 0.0), vec2(0.09, 0.11));
    d = min(d, tri(q, vec2(-0.22, -0.11), vec2(0.04, -0.3), vec2(0.04, 0.3)));
    d = min(d, tri(q, vec2(-0.22, -0.11), vec2(0.04, 0.3), vec2(-0.22, 0.11)));
    float waves = min(ring(q, vec2(0.02, 0.0), 0.2, 0.035), ring(q, vec2(0.02, 0.0), 0.34, 0.035));
    return vec2(min(d, max(waves, 0.12 - q.x)), 1.0);
  }
  if (code == 21) {
    float d = max(length(q - vec2(0.0, 0.14)) - 0.27, q.y - 0.34);
    d = min(d, min(ring(q, vec2(-0.25, 0.2), 0.09, 0.03), ring(q, vec2(0.25, 0.2), 0.09, 0.03)));
    d = min(d, box(q - vec2(0.0, -0.16), vec2(0.05, 0.1)));
    return vec2(min(d, box(q - vec2(0.0, -0.32), vec2(0.2, 0.06)) - 0.02), 1.0 + 0.2 * spot);
  }
  if (code == 22) {
    float d = tri(q, vec2(-0.25, 0.22), vec2(0.36, 0.22), vec2(0.22, -0.12));
    d = min(d, tri(q, vec2(-0.25, 0.22), vec2(0.22, -0.12), vec2(-0.16, -0.12)));
    d = min(d, seg(q, vec2(-0.4, 0.32), vec2(-0.25, 0.22)) - 0.04);
    return vec2(min(d, min(length(q - vec2(-0.12, -0.27)) - 0.07, length(q - vec2(0.18, -0.27)) - 0.07)), 1.0);
  }
  if (code == 23) return vec2(min(seg(q, vec2(-0.3, 0.02), vec2(-0.08, -0.22)), seg(q, vec2(-0.08, -0.22), vec2(0.32, 0.26))) - 0.08, 1.0);
  if (code == 24) {
    float d = box(q - vec2(0.0, -0.13), vec2(0.26, 0.2)) - 0.04;
    return vec2(min(d, max(ring(q, vec2(0.0, 0.1), 0.17, 0.05), -q.y + 0.05)), 1.0);
  }
  if (code == 25) return vec2(min(box(q, vec2(0.32, 0.08)), box(q, vec2(0.08, 0.32))) - 0.02, 1.0);
  if (code == 26) {
    float d = min(tri(q, vec2(-0.42, 0.02), vec2(0.0, 0.4), vec2(0.42, 0.02)), box(q - vec2(0.0, -0.18), vec2(0.27, 0.22)));
    return vec2(max(d, -box(q - vec2(0.0, -0.26), vec2(0.07, 0.15))), 1.0);
  }
  if (code == 28) return vec2(min(seg(q, vec2(-0.3, -0.13), vec2(0.0, 0.17)), seg(q, vec2(0.0, 0.17), vec2(0.3, -0.13))) - 0.09, 1.0);
  if (code == 29) {  // a log lying sideways, its cut end towards the viewer
    float body = box(q - vec2(0.06, 0.0), vec2(0.3, 0.17)) - 0.04;
    float end = length((q - vec2(-0.26, 0.0)) * vec2(1.6, 1.0)) - 0.21;
    float rings = abs(length((q - vec2(-0.26, 0.0)) * vec2(1.6, 1.0)) - 0.11) - 0.015;
    float shade = end < 0.0 ? (rings < 0.0 ? 0.8 : 1.3) : 1.0 - 0.15 * step(0.0, sin(q.y * 40.0) - 0.7);
    return vec2(min(body, end), shade);
  }
  if (code == 30) {  // a boulder
    float a = atan(q.y, q.x);
    float d = length(q * vec2(0.9, 1.1)) - (0.36 + 0.035 * sin(a * 5.0) + 0.02 * sin(a * 11.0));
    return vec2(max(d, -q.y - 0.3), 1.0 + 0.35 * spot - 0.25 * smoothstep(0.0, -0.3, q.y));
  }
  return vec2(ring(q, vec2(0.0), 0.4, 0.06), 1.0);
}

void main() {
  vec4 color = vColor;
  if (vCode == 3) {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d), 1e-4) * 0.75;
    color.a *= smoothstep(0.5 - w - vParam, 0.5 + w, d);
  } else {
    vec2 p = (vUv - 0.5) * vSize;
    vec2 half_ = vSize * 0.5;
    float side = min(vSize.x, vSize.y);
    float d;
    float shade = 1.0;
    if (vCode == 0) {
      d = box(p, half_);
    } else if (vCode == 1 || vCode == 4) {
      float r = clamp(vParam, 0.0, side * 0.5);
      d = box(p, half_ - r) - r;
      if (vCode == 4) d = abs(d + 5.0) - 5.0;
      shade = 1.0 + 0.1 * (vUv.y - 0.5);
    } else if (vCode == 2) {
      d = length(p) - side * 0.5;
      shade = 1.0 + 0.1 * (vUv.y - 0.5);
    } else {
      vec2 s = icon(vCode, p / side);
      d = s.x * side;
      shade = s.y;
    }
    color.rgb = min(color.rgb * shade, vec3(1.0));
    color.a *= cover(d);
  }
  if (color.a < 0.004) discard;
  fragColor = color;
}
)";

// The codes reach the shader as bare numbers. The enumerators count on from kHeart = 10, so kCoin
// is 11 and kRock is 30, and icon() tests those literals; a new enumerator put in the middle
// shifts the later ones away from their branches.
struct NamedShape {
  const char* name;
  int code;
};

// kGlyph is left out, so an image cannot ask for it by name: it needs atlas coordinates, which an
// image does not have.
constexpr NamedShape kShapes[] = {
    {"rect", UiRenderer::kRect},   {"rounded", UiRenderer::kRounded}, {"circle", UiRenderer::kCircle},
    {"heart", UiRenderer::kHeart}, {"coin", UiRenderer::kCoin},       {"star", UiRenderer::kStar},
    {"pause", UiRenderer::kPause}, {"play", UiRenderer::kPlay},       {"close", UiRenderer::kClose},
    {"left", UiRenderer::kLeft},   {"right", UiRenderer::kRight},     {"gear", UiRenderer::kGear},
    {"music", UiRenderer::kMusic}, {"sound", UiRenderer::kSound},     {"trophy", UiRenderer::kTrophy},
    {"cart", UiRenderer::kCart},   {"check", UiRenderer::kCheck},     {"lock", UiRenderer::kLock},
    {"plus", UiRenderer::kPlus},   {"home", UiRenderer::kHome},       {"ring", UiRenderer::kRing},
    {"up", UiRenderer::kUp},       {"outline", UiRenderer::kOutline}, {"log", UiRenderer::kLog},
    {"rock", UiRenderer::kRock},
};

constexpr size_t kMaxQuads = 16384;  // uint16 indices reach 65536 vertices
constexpr float kEdge = 12;          // how far a button's raised edge shows, reference pixels

// Alpha has its own factor, so darkening a colour does not also make it more transparent.
Color scaled(Color c, float k, float alpha) {
  return {c.r * k, c.g * k, c.b * k, c.a * alpha};
}

// These shapes are filled, so a copy placed lower shows only beneath the face. A copy of an
// outline would show through its open middle too.
bool raisedShape(int code) {
  return code == UiRenderer::kRect || code == UiRenderer::kRounded || code == UiRenderer::kCircle;
}

}  // namespace

int UiRenderer::shapeCode(const std::string& name) {
  for (const NamedShape& s : kShapes)
    if (name == s.name) return s.code;
  return kRounded;
}

// The context must still be current here. Names still 0, as after an init that stopped at the
// shader program, are ignored by GL.
UiRenderer::~UiRenderer() {
  glDeleteTextures(1, &atlas_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::startProgram() {
  program_.start(kVertex, kFragment);
}

// A program error returns before any GL object is made. A font error is kept until the end, so a
// non-empty result may still leave a renderer that draws shapes.
std::string UiRenderer::init(const std::string& fontPath) {
  if (!program_.started()) startProgram();
  if (std::string error = program_.finish(); !error.empty()) return error;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  // Component counts of Vertex in field order, matching locations 0 to 4 in kVertex: position, uv,
  // size, colour, then code and parameter. That makes 12 floats, 48 bytes a vertex, with offsets
  // 0, 8, 16, 24 and 40. A change to Vertex has to be repeated here and in the shader.
  const int sizes[] = {2, 2, 2, 4, 2};
  size_t offset = 0;
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(i);
    // This call records the buffer bound to GL_ARRAY_BUFFER, so vbo_ must be bound already, though
    // it gets its data only in end().
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    offset += static_cast<size_t>(sizes[i]) * sizeof(float);
  }
  std::vector<uint16_t> indices;
  indices.reserve(kMaxQuads * 6);
  for (size_t q = 0; q < kMaxQuads; ++q) {
    // Two triangles share the diagonal from corner 0 to corner 2: quad 1 gives 4, 5, 6 and 4, 6,
    // 7. The pattern never changes, so it is uploaded once and end() only chooses how much of it
    // to use.
    auto b = static_cast<uint16_t>(q * 4);
    indices.insert(indices.end(), {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), b,
                                   static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)});
  }
  glGenBuffers(1, &ibo_);
  // The index buffer binding is stored in the vertex array, so this must come while vao_ is bound;
  // end() then gets it back by binding vao_ alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  vertices_.reserve(4096);

  std::string fontError = font_.load(fontPath);
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Atlas rows are one byte per pixel and packed. With the default alignment of 4, a width that is
  // not a multiple of 4 would make GL skip bytes after each row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const uint8_t blank = 0;
  // Without a font a single zero texel stands in, so the sampler still has a valid texture while
  // shapes are drawn.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.loaded() ? font_.width() : 1,
               font_.loaded() ? font_.height() : 1, 0, GL_RED, GL_UNSIGNED_BYTE,
               font_.loaded() ? font_.pixels().data() : &blank);
  // GL has its own copy once glTexImage2D returns. The glyph measurements are still needed by
  // layout and glyphs().
  font_.releasePixels();
  // The default minifying filter expects mipmaps; none are uploaded, so without this the texture
  // would be incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return fontError;
}

void UiRenderer::begin(const UiScreen& screen, int windowWidth, int windowHeight) {
  screen_ = screen;
  windowWidth_ = windowWidth;
  windowHeight_ = windowHeight;
  // end() leaves the list as it is, so it is emptied here. Clearing keeps the capacity, which
  // spares later frames the allocations.
  vertices_.clear();
}

// Adds the corners counterclockwise from the lower left, the order the index pattern expects.
// Size, colour, code and parameter are the same on all four, so interpolation leaves them constant
// across the quad.
void UiRenderer::quad(const UiBox& b, float u0, float v0, float u1, float v1, Color c, int code,
                      float param) {
  // A quad past the limit is dropped silently, as the index buffer has no entries for it. One with
  // alpha up to 0.002 could not leave a pixel anyway, because the shader discards below 0.004.
  if (vertices_.size() / 4 >= kMaxQuads || c.a <= 0.002f) return;
  const float w = b.width(), h = b.height(), s = static_cast<float>(code);
  vertices_.push_back({b.x0, b.y0, u0, v0, w, h, c.r, c.g, c.b, c.a, s, param});
  vertices_.push_back({b.x1, b.y0, u1, v0, w, h, c.r, c.g, c.b, c.a, s, param});
  vertices_.push_back({b.x1, b.y1, u1, v1, w, h, c.r, c.g, c.b, c.a, s, param});
  vertices_.push_back({b.x0, b.y1, u0, v1, w, h, c.r, c.g, c.b, c.a, s, param});
}

void UiRenderer::shape(const UiBox& box, Color color, int code, float radius) {
  if (box.width() <= 0 || box.height() <= 0) return;
  // The uv range 0 to 1 lets the shader rebuild each pixel's place relative to the centre. The
  // radius matters only for rounded and outline, and the shader limits it to half the shorter
  // side.
  quad(box, 0, 0, 1, 1, color, code, radius);
}

// The node must have an image; drawCanvases checks that before calling.
void UiRenderer::drawImage(const UiItem& item, float sink) {
  const ImageData& image = *item.node->image;
  const int code = shapeCode(image.shape);
  const float alpha = std::clamp(image.alpha, 0.0f, 1.0f);
  UiBox face = item.box;
  // A button's own image stands on a darker edge and sinks onto it while held.
  if (item.button == item.id && raisedShape(code) && image.color.a * alpha > 0.5f) {
    // The lip is added before the face, so the face hides all but a strip at the bottom. It does
    // not take the sink: it stays put while the face moves down over it. Images at half opacity or
    // less go without, as the lip would show through them.
    UiBox lip = face;
    lip.y0 -= kEdge;
    lip.y1 -= kEdge;
    shape(lip, scaled(image.color, 0.68f, alpha), code, image.radius * item.scale);
  }
  face.y0 -= sink;
  face.y1 -= sink;
  // The factor for alpha is 1 here because the image's alpha is applied in the next step for both
  // colours. A colour alpha of 0.8 with an image alpha of 0.5 gives 0.4, held or not.
  const Color held = image.pressColor ? *image.pressColor : scaled(image.color, 0.9f, 1);
  shape(face, scaled(item.pressed ? held : image.color, 1, alpha), code, image.radius * item.scale);
}

void UiRenderer::glyphs(std::string_view line, float x, float baseline, float scale, Color color,
                        float softness) {
  for (size_t i = 0; i < line.size();) {
    // next() has to move i past the character it reads; the loop has no other step.
    const Glyph& g = font_.glyph(FontAtlas::next(line, i));
    // A glyph without width adds no quad but still moves the pen by its advance.
    if (g.width > 0) {
      // g.y counts downwards from the baseline while the screen's y grows upwards. With baseline
      // 100, scale 0.5, g.y -40 and height 50, the box runs from 95 up to 120.
      float top = baseline - g.y * scale;
      UiBox box{x + g.x * scale, top - g.height * scale, x + (g.x + g.width) * scale, top};
      // v1 goes to the lower edge and v0 to the upper one, since v grows downwards in a glyph's
      // atlas cell.
      quad(box, g.u0, g.v1, g.u1, g.v0, color, kGlyph, softness);
    }
    x += g.advance * scale;
  }
}

// layout_ is shared by all calls and holds only the latest layout, so its lines are used up before
// this returns. The brightness test weighs green most: white scores 1.0 and gets a shadow, pure
// green scores 0.59 and does not.
void UiRenderer::text(const UiBox& box, std::string_view str, float size, Color color, TextAlign align) {
  if (!font_.loaded() || str.empty() || size <= 0 || color.a <= 0.002f) return;
  layout_.layout(font_, box, str, size, align);
  // Light text gets a soft shadow below it so it reads on bright scenes.
  const bool light = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f > 0.6f;
  float baseline = layout_.baseline();
  const float scale = layout_.scale();
  // A light line adds its shadow first, so the letters cover it. The shadow sits 6 percent of the
  // size lower, 3 units at size 50, and doubles the quads the line takes from the batch.
  for (const TextLayout::Line& line : layout_.lines()) {
    std::string_view text = str.substr(line.begin, line.end - line.begin);
    if (light)
      glyphs(text, line.x, baseline - size * 0.06f, scale, {0.1f, 0.12f, 0.2f, color.a * 0.45f}, 0.12f);
    glyphs(text, line.x, baseline, scale, color, 0);
    baseline -= layout_.lineStep();
  }
}

// Compares exactly, so the smallest move or fade counts as a change. Whatever influences the quads
// made by text() must be compared here, or a label would go on showing its old look.
bool UiRenderer::DrawnText::holds(uint32_t id, std::string_view str, const UiBox& b, float s, Color c,
                                  TextAlign a) const {
  return gen == id && text == str && box.x0 == b.x0 && box.y0 == b.y0 && box.x1 == b.x1 && box.y1 == b.y1 &&
         size == s && color.r == c.r && color.g == c.g && color.b == c.b && color.a == c.a && align == a;
}

UiRenderer::DrawnText& UiRenderer::drawnText(ObjectId id) {
  if (id.index >= drawnTexts_.size())
    drawnTexts_.resize(std::max<size_t>(id.index + 1, drawnTexts_.size() * 2));
  return drawnTexts_[id.index];
}

void UiRenderer::drawText(const UiItem& item, float sink) {
  const TextData& t = *item.node->text;
  TextAlign align =
      t.align == "left" ? TextAlign::Left : (t.align == "right" ? TextAlign::Right : TextAlign::Center);
  UiBox box = item.box;
  // The lowered box is part of what the cache compares, so a label is laid out again when its
  // button goes down and when it comes up.
  box.y0 -= sink;
  box.y1 -= sink;
  Color c = t.color;
  c.a *= std::clamp(t.alpha, 0.0f, 1.0f);
  const float size = t.size * item.scale;
  DrawnText& drawn = drawnText(item.id);
  if (drawn.holds(item.id.gen, t.text, box, size, c, align)) {
    // A stored label goes in whole or not at all, keeping the batch within the vertices the
    // indices can reach.
    if (vertices_.size() + drawn.vertices.size() <= kMaxQuads * 4)
      vertices_.insert(vertices_.end(), drawn.vertices.begin(), drawn.vertices.end());
    return;
  }
  // Kept as an index because text() may make the vector reallocate, which would invalidate an
  // iterator.
  const size_t first = vertices_.size();
  text(box, t.text, size, c, align);
  drawn.gen = item.id.gen;
  drawn.text = t.text;
  drawn.box = box;
  drawn.size = size;
  drawn.color = c;
  drawn.align = align;
  // Everything from first onwards was added by the text() call above. An empty result is stored
  // too, so an invisible label is not laid out every frame.
  drawn.vertices.assign(vertices_.begin() + static_cast<std::ptrdiff_t>(first), vertices_.end());
}

void UiRenderer::drawCanvases(UiLayout& layout, const World& world) {
  layout.visit(world, [&](const UiItem& item) {
    // A held item drops by 9 of the 12 edge units, leaving 3 of the lip in view. Image and text
    // get the same sink, and the image goes first so the text lies on it.
    const float sink = item.pressed ? kEdge * 0.75f : 0;
    if (item.node->image) drawImage(item, sink);
    if (item.node->text) drawText(item, sink);
  });
}

void UiRenderer::end() {
  // With nothing to draw, the GL state is left untouched.
  if (vertices_.empty()) return;
  glViewport(0, 0, windowWidth_, windowHeight_);
  // Depth testing stays off and blending stays on after this returns; whoever draws next has to
  // set what it needs.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has factors of its own so that an opaque target stays opaque. Alpha 0.5 over 1 gives 0.5
  // + 0.5 = 1; using the colour factors would give 0.25 + 0.5 = 0.75, and a page could show
  // through the canvas.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glBindTexture(GL_TEXTURE_2D, atlas_);  // texture unit 0, the only one the view uses
  // Asking for a uniform by name is a call into the driver (and the page) of its own: once is enough.
  if (screenUniform_ < 0) {
    // Uniforms are set on the program in use, so this follows glUseProgram. The program keeps the
    // value, so later frames need not repeat it.
    glUniform1i(program_.uniform("uAtlas"), 0);
    screenUniform_ = program_.uniform("uScreen");
  }
  // The vertex shader divides by this size: on a screen 1920 wide, x = 960 becomes 0, the middle
  // of clip space.
  glUniform2f(screenUniform_, screen_.width, screen_.height);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Replacing the whole store lets the driver hand out fresh memory instead of waiting for the
  // previous frame's draw to finish with it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  // Three quads are 12 vertices and use the first 18 indices. The null pointer means offset 0 in
  // the index buffer held by vao_.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  glBindVertexArray(0);
  // The depth mask also governs glClear, so leaving it off would keep the next frame from clearing
  // its depth.
  glDepthMask(GL_TRUE);
}

}  // namespace ll
