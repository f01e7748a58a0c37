// Renderer — draws the scene's meshes with OpenGL ES 3.0 as the camera sees them.
#include "platform/desktop/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/ShapeMesh.h"

namespace ll {

namespace {

// Turns the node tree into two draw lists and renders them over a sky gradient. init() builds both
// programs and one vertex array per shape, and must succeed before draw(). Each draw() clears the
// window, paints the sky, walks the tree with collect() to divide the meshes between opaque_ and
// blended_, sets the uniforms the frame shares, then sends both lists through drawItem(). The
// items hold pointers into the world, the assets and fallback_, so they are good for that one
// draw.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uViewProj;
uniform vec3 uSize;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormal * aNormal;
  vLocal = aPosition * uSize;
  gl_Position = uViewProj * world;
}
)";

// Applies the pattern, then light, then haze; an unlit material skips the light but still fades
// with distance. uNormal does not keep lengths, so the normal is normalised here. In the belt
// pattern uScroll shifts the ridges along the axis, and the picture repeats every 1 / 0.7, about
// 1.43 units, of scroll.
const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
uniform vec4 uColor;
uniform int uPattern;
uniform float uShininess;
uniform bool uUnlit;
uniform float uScroll;
uniform int uAxis;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uEye;
uniform vec3 uFog;
uniform vec2 uFogRange;
out vec4 fragColor;

float hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                 mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                 mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}

// Surface detail in the mesh's own units, so it keeps its size however the mesh is scaled.
vec3 surface(vec3 base) {
  vec3 p = vLocal;
  float along = uAxis == 0 ? p.x : (uAxis == 1 ? p.y : p.z);
  vec2 across = uAxis == 0 ? p.yz : (uAxis == 1 ? p.xz : p.xy);
  if (uPattern == 1) {  // wood: growth rings around the long axis, grain along it
    float r = length(across) + noise(p * 1.7) * 0.12;
    float ring = fract(r * 4.5);
    float grain = noise(vec3(along * 0.5, across * 7.0));
    float band = smoothstep(0.0, 0.25, ring) * smoothstep(1.0, 0.7, ring);
    return base * (0.8 + 0.2 * band) * (0.92 + 0.12 * grain);
  }
  if (uPattern == 2) {  // stone: mottled at three scales
    float n = noise(p * 1.3) * 0.55 + noise(p * 3.9) * 0.3 + noise(p * 11.0) * 0.15;
    return base * (0.7 + 0.55 * n);
  }
  if (uPattern == 3) {  // stripes across the long axis
    float s = smoothstep(0.4, 0.6, abs(fract(along * 0.5) - 0.5) * 2.0);
    return mix(base, min(base * 1.3 + 0.1, vec3(1.0)), s);
  }
  if (uPattern == 4) {  // belt: ridges across the long axis, carried towards its negative end
    float t = fract((along + uScroll) * 0.7);
    float ridge = smoothstep(0.0, 0.05, t) * smoothstep(0.22, 0.16, t);
    return base * (1.0 - 0.32 * ridge);
  }
  return base;
}

void main() {
  vec3 base = surface(uColor.rgb);
  vec3 color = base;
  if (!uUnlit) {
    vec3 n = normalize(vNormal);
    vec3 l = normalize(-uLightDir);
    vec3 v = normalize(uEye - vWorld);
    float diffuse = max(dot(n, l), 0.0);
    vec3 ambient = mix(vec3(0.72, 0.68, 0.66), vec3(1.0, 1.0, 1.04), n.y * 0.5 + 0.5) * uAmbient;
    // A weak fill from the eye keeps faces turned from the sun readable, as casual games light them.
    float fill = 0.22 * max(dot(n, v), 0.0);
    color = base * (ambient + diffuse * uLightColor * (1.0 - 0.35 * uAmbient) + fill);
    if (uShininess > 0.0) {
      float s = pow(max(dot(n, normalize(l + v)), 0.0), uShininess);
      color += s * uLightColor * 0.3 * (uShininess / (uShininess + 8.0));
    }
  }
  float haze = clamp((length(vWorld - uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fragColor = vec4(mix(color, uFog, haze * 0.6), uColor.a);
}
)";

// One triangle covers the view without a vertex buffer: ids 0, 1 and 2 give the corners (-1, -1),
// (3, -1) and (-1, 3), and what lies outside is clipped. vHeight runs from 0 at the bottom edge of
// the view to 1 at its top.
const char* kSkyVertex = R"(#version 300 es
out float vHeight;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vHeight = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vHeight)), 1.0);
}
)";

constexpr Vec3 kHaze{90, 260, 0};  // haze starts and is full at these distances from the eye

// Gives the axis number that uAxis expects. Ties go to the earlier axis, so a cube gives 0, while
// {1, 4, 1} gives 1.
int longestAxis(Vec3 size) {
  float x = std::fabs(size.x), y = std::fabs(size.y), z = std::fabs(size.z);
  return x >= y && x >= z ? 0 : (y >= z ? 1 : 2);
}

// The numbers must match the uPattern branches in kMeshFragment; a name not listed here gives 0,
// the plain colour.
int patternId(const std::string& pattern) {
  if (pattern == "wood") return 1;
  if (pattern == "stone") return 2;
  if (pattern == "stripes") return 3;
  if (pattern == "belt") return 4;
  return 0;
}

// Columns of the inverse transpose of the model's 3×3 part, up to scale (the shader normalises).
std::array<float, 9> normalMatrix(const Mat4& m) {
  Vec3 c0{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, c1{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
      c2{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
  // Cross products of the columns equal the inverse transpose times the determinant, so no
  // division is needed. A scale of (2, 1, 1) gives the diagonal 1, 2, 2, which is 2 × (0.5, 1, 1).
  Vec3 n0 = cross(c1, c2), n1 = cross(c2, c0), n2 = cross(c0, c1);
  return {n0.x, n0.y, n0.z, n1.x, n1.y, n1.z, n2.x, n2.y, n2.z};
}

// 0 keeps the colour and 1 gives white: a channel of 0.2 at 0.45 becomes 0.2 + 0.8 × 0.45 = 0.56.
// Alpha is dropped.
Vec3 lighter(const Color& c, float towardsWhite) {
  return {c.r + (1 - c.r) * towardsWhite, c.g + (1 - c.g) * towardsWhite, c.b + (1 - c.b) * towardsWhite};
}

}  // namespace

// GL ignores deletes of the name 0, so this also works after an init() that stopped early. The
// context must still be current.
Renderer::~Renderer() {
  for (ShapeBuffers& s : shapes_) {
    glDeleteBuffers(1, &s.vbo);
    glDeleteBuffers(1, &s.ibo);
    glDeleteVertexArrays(1, &s.vao);
  }
  glDeleteVertexArrays(1, &skyVao_);
}

std::string Renderer::init() {
  if (std::string error = program_.build(kMeshVertex, kMeshFragment); !error.empty()) return error;
  if (std::string error = sky_.build(kSkyVertex, kSkyFragment); !error.empty()) return error;
  const GLuint p = program_.id();
  // Filled by position: the list must follow the field order of Uniforms, and as every field is a
  // GLint, a swapped pair would still compile.
  u_ = {glGetUniformLocation(p, "uModel"),     glGetUniformLocation(p, "uNormal"),
        glGetUniformLocation(p, "uViewProj"),  glGetUniformLocation(p, "uSize"),
        glGetUniformLocation(p, "uColor"),     glGetUniformLocation(p, "uPattern"),
        glGetUniformLocation(p, "uShininess"), glGetUniformLocation(p, "uUnlit"),
        glGetUniformLocation(p, "uScroll"),    glGetUniformLocation(p, "uAxis"),
        glGetUniformLocation(p, "uLightDir"),  glGetUniformLocation(p, "uLightColor"),
        glGetUniformLocation(p, "uAmbient"),   glGetUniformLocation(p, "uEye"),
        glGetUniformLocation(p, "uFog"),       glGetUniformLocation(p, "uFogRange")};
  skyTop_ = sky_.uniform("uTop");
  skyBottom_ = sky_.uniform("uBottom");
  // Stays without attributes, since the sky shader makes its corners from gl_VertexID.
  glGenVertexArrays(1, &skyVao_);

  // The loop index doubles as the Shape value, and drawItem() finds the buffers with the same
  // cast, so shapes_ needs an entry for each shape.
  for (int shape = 0; shape < static_cast<int>(shapes_.size()); ++shape) {
    ShapeMesh mesh = ShapeMesh::build(static_cast<Shape>(shape));
    ShapeBuffers& s = shapes_[static_cast<size_t>(shape)];
    glGenVertexArrays(1, &s.vao);
    glBindVertexArray(s.vao);
    glGenBuffers(1, &s.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ShapeVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &s.ibo);
    // The vertex array records this binding, so it must already be bound; drawItem() then binds
    // the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                          reinterpret_cast<const void*>(offsetof(ShapeVertex, normal)));
    s.count = static_cast<GLsizei>(mesh.indices.size());
  }
  glBindVertexArray(0);
  fallback_.color = {0.8f, 0.8f, 0.8f, 1};
  return glGetError() == GL_NO_ERROR ? "" : "the mesh buffers could not be made";
}

// Goes depth first, handing each node's matrix down as the parent of its children. An inactive or
// template node returns before the recursion, so its whole subtree stays undrawn.
void Renderer::collect(const World& world, const SceneAssets& assets, ObjectId id, const Mat4& parent) {
  const Node& n = world.node(id);
  if (!n.activeInHierarchy || n.isTemplate) return;
  Mat4 model = parent * Mat4::trs(n.position, n.rotation, n.scale);
  // A mesh with no extent on some axis is skipped, but the node's children are still visited.
  if (n.mesh && n.mesh->size.x != 0 && n.mesh->size.y != 0 && n.mesh->size.z != 0) {
    const MeshData& mesh = *n.mesh;
    auto found = assets.materials.find(mesh.material);
    const Material* material = found != assets.materials.end() ? &found->second : &fallback_;
    // The mesh's own centre, rotation and size go into `full` and not into `model`, so children do
    // not inherit them.
    Mat4 full = model * Mat4::trs(mesh.center, Quat::euler(mesh.rotation), mesh.size);
    DrawItem item{full, normalMatrix(full), material, &mesh};
    (material->color.a < 0.999f ? blended_ : opaque_).push_back(item);
  }
  for (ObjectId child : n.children) collect(world, assets, child, model);
}

void Renderer::drawSky(const CameraData& camera) {
  glUseProgram(sky_.id());
  Vec3 top = lighter(camera.clear, 0.0f), bottom = lighter(camera.clear, 0.45f);
  glUniform3f(skyTop_, top.x, top.y, top.z);
  glUniform3f(skyBottom_, bottom.x, bottom.y, bottom.z);
  glBindVertexArray(skyVao_);
  // With depth neither tested nor written, the sky leaves the cleared depth as it is and every
  // mesh can draw over it.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Renderer::setFrameUniforms(const SceneAssets& assets, const CameraView& camera) {
  // glUniform calls act on the program in use, and drawSky() has left the sky's there.
  glUseProgram(program_.id());
  glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, camera.viewProjection().data());
  Vec3 d = assets.light.direction;
  // The shader normalises this direction, and a zero vector has none, so light falls straight down
  // instead.
  if (length(d) < 1e-6f) d = {0, -1, 0};
  glUniform3f(u_.lightDir, d.x, d.y, d.z);
  glUniform3f(u_.lightColor, assets.light.color.r, assets.light.color.g, assets.light.color.b);
  glUniform1f(u_.ambient, std::clamp(assets.light.ambient, 0.0f, 1.0f));
  Vec3 eye = camera.position();
  glUniform3f(u_.eye, eye.x, eye.y, eye.z);
  // At 0.3 towards white the fog lies between the sky's top (0) and bottom (0.45), so distant
  // meshes fade into a colour close to the sky behind them.
  Vec3 fog = lighter(camera.data().clear, 0.3f);
  glUniform3f(u_.fog, fog.x, fog.y, fog.z);
  glUniform2f(u_.fogRange, kHaze.x, kHaze.y);
}

// Expects the mesh program in use and the frame's uniforms set, as setFrameUniforms() leaves them.
void Renderer::drawItem(const DrawItem& item) {
  const Material& m = *item.material;
  const MeshData& mesh = *item.mesh;
  glUniformMatrix4fv(u_.model, 1, GL_FALSE, item.model.data());
  glUniformMatrix3fv(u_.normal, 1, GL_FALSE, item.normal.data());
  // Scales unit-box positions to mesh units for the pattern: at a length of 8 the shader sees
  // -4..4, and stripes at 0.5 per unit repeat 4 times.
  glUniform3f(u_.size, mesh.size.x, mesh.size.y, mesh.size.z);
  glUniform4f(u_.color, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform1i(u_.pattern, patternId(m.pattern));
  glUniform1f(u_.shininess, std::max(0.0f, m.shininess));
  glUniform1i(u_.unlit, m.unlit ? 1 : 0);
  glUniform1f(u_.scroll, mesh.scroll);
  glUniform1i(u_.axis, longestAxis(mesh.size));
  const ShapeBuffers& s = shapes_[static_cast<size_t>(mesh.shape)];
  glBindVertexArray(s.vao);
  glDrawElements(GL_TRIANGLES, s.count, GL_UNSIGNED_SHORT, nullptr);
}

void Renderer::draw(const World& world, const SceneAssets& assets, const CameraView& camera, int windowWidth,
                    int windowHeight, const Viewport& view) {
  const Color& clear = camera.data().clear;
  // The scissor box also limits glClear, so one left on would keep part of the window from being
  // cleared.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, windowWidth, windowHeight);
  glClearColor(clear.r * 0.35f, clear.g * 0.35f, clear.b * 0.4f, 1);  // the letterbox
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // GL counts rows from the bottom; the view is given from the top.
  glViewport(view.x, windowHeight - view.y - view.height, view.width, view.height);
  drawSky(camera.data());

  opaque_.clear();
  blended_.clear();
  for (ObjectId root : world.roots()) collect(world, assets, root, Mat4{});

  setFrameUniforms(assets, camera);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (const DrawItem& item : opaque_) drawItem(item);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended meshes come after the opaque ones and still test depth, so solid things hide them, but
  // they write none, so one does not cut out another behind it.
  glDepthMask(GL_FALSE);
  for (const DrawItem& item : blended_) drawItem(item);
  // glClear skips the depth buffer while the depth mask is off, so it is turned back on for the
  // next frame's clear.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace ll
