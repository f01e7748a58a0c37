// Renderer — draws the scene's meshes with OpenGL ES 3.0 as the camera sees them.
#include "platform/view/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/view/MeshShaders.h"
#include "platform/view/ShapeMesh.h"

namespace ll {

namespace {

constexpr Vec3 kHaze{90, 260, 0};  // haze starts and is full at these distances from the eye
constexpr GLuint kFirstInstanceAttribute = 2, kInstanceAttributes = 6;

Vec3 lighter(const Color& c, float towardsWhite) {
  return {c.r + (1 - c.r) * towardsWhite, c.g + (1 - c.g) * towardsWhite, c.b + (1 - c.b) * towardsWhite};
}

Vec3 lightDirection(const LightData& light) {
  return length(light.direction) < 1e-6f ? Vec3{0, -1, 0} : light.direction;
}

}  // namespace

Renderer::~Renderer() {
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &indices_);
  glDeleteBuffers(1, &instances_);
  for (const Region& r : regions_) glDeleteVertexArrays(1, &r.vao);
  glDeleteVertexArrays(1, &skyVao_);
}

void Renderer::startPrograms() {
  program_.start(shaders::kMeshVertex, shaders::kMeshFragment);
  depth_.start(shaders::kDepthVertex, shaders::kDepthFragment);
  sky_.start(shaders::kSkyVertex, shaders::kSkyFragment);
}

std::string Renderer::init(const Looks& looks) {
  looks_ = looks;
  if (!program_.started()) startPrograms();
  for (GlProgram* p : {&program_, &depth_, &sky_})
    if (std::string error = p->finish(); !error.empty()) return error;
  if (looks_.shadow.size > 0)
    if (std::string error = shadow_.init(looks_.shadow.size); !error.empty()) return error;
  const GlProgram& p = program_;
  u_ = {p.uniform("uViewProj"),    p.uniform("uShadowMatrix"),   p.uniform("uLightDir"),
        p.uniform("uLightColor"),  p.uniform("uAmbient"),        p.uniform("uEye"),
        p.uniform("uFog"),         p.uniform("uFogRange"),       p.uniform("uShadowMap"),
        p.uniform("uShadowTexel"), p.uniform("uShadowStrength"), p.uniform("uRim"),
        p.uniform("uGlint")};
  depthLightViewProj_ = depth_.uniform("uLightViewProj");
  skyTop_ = sky_.uniform("uTop");
  skyBottom_ = sky_.uniform("uBottom");
  glGenVertexArrays(1, &skyVao_);
  // Every pass tests depth so: the shadow map's (same depths either way) and the sky's, at the far plane.
  glDepthFunc(GL_LEQUAL);
  buildShapes();
  return glGetError() == GL_NO_ERROR ? "" : "the mesh buffers could not be made";
}

// Every shape in one vertex and one index buffer; the vertex arrays come with the instance buffer.
void Renderer::buildShapes() {
  std::vector<ShapeVertex> vertices;
  std::vector<uint16_t> indices;
  for (int shape = 0; shape < InstanceBatches::kShapes; ++shape) {
    ShapeMesh mesh = ShapeMesh::build(static_cast<Shape>(shape));
    const auto base = static_cast<uint16_t>(vertices.size());
    shapes_[shape] = {static_cast<GLsizei>(mesh.indices.size()), indices.size() * sizeof(uint16_t)};
    vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    for (uint16_t i : mesh.indices) indices.push_back(static_cast<uint16_t>(base + i));
  }
  glGenBuffers(1, &vertices_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ShapeVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &indices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glGenBuffers(1, &instances_);
  for (Region& r : regions_) glGenVertexArrays(1, &r.vao);
  layOutRegions({});
}

// Room for twice the instances each run has now (and never less than it had), the buffer made anew and
// every vertex array pointed at its region: only when a run outgrows its room.
void Renderer::layOutRegions(const std::array<size_t, InstanceBatches::kShapes * 2>& counts) {
  size_t base = 0;
  for (size_t i = 0; i < regions_.size(); ++i) {
    Region& r = regions_[i];
    r.capacity = std::max({r.capacity, counts[i] * 2, size_t{32}});
    r.base = base;
    base += r.capacity;
  }
  staging_.resize(base);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(base * sizeof(MeshInstance)), nullptr,
               GL_STREAM_DRAW);
  for (size_t i = 0; i < regions_.size(); ++i) pointRegion(i);
  glBindVertexArray(0);
}

void Renderer::pointRegion(size_t region) const {
  glBindVertexArray(regions_[region].vao);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                        reinterpret_cast<const void*>(offsetof(ShapeVertex, normal)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const size_t base = regions_[region].base * sizeof(MeshInstance);
  for (GLuint a = 0; a < kInstanceAttributes; ++a) {
    glEnableVertexAttribArray(kFirstInstanceAttribute + a);
    glVertexAttribDivisor(kFirstInstanceAttribute + a, 1);
    glVertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<const void*>(base + a * 4 * sizeof(float)));
  }
}

void Renderer::upload() {
  const std::vector<MeshInstance>& packed = batches_.pack();
  stats_.instances = static_cast<int>(packed.size());
  std::array<InstanceBatches::Run, InstanceBatches::kShapes * 2> runs;
  std::array<size_t, InstanceBatches::kShapes * 2> counts{};
  bool outgrown = false;
  for (int shape = 0; shape < InstanceBatches::kShapes; ++shape)
    for (bool blended : {false, true}) {
      const int i = regionOf(static_cast<Shape>(shape), blended);
      runs[i] = blended ? batches_.run(static_cast<Shape>(shape), InstanceBatches::kBlended)
                        : batches_.opaque(static_cast<Shape>(shape));
      counts[i] = runs[i].count;
      outgrown = outgrown || counts[i] > regions_[i].capacity;
    }
  if (outgrown) layOutRegions(counts);
  size_t end = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].count == 0) continue;
    std::copy_n(packed.begin() + static_cast<std::ptrdiff_t>(runs[i].first), runs[i].count,
                staging_.begin() + static_cast<std::ptrdiff_t>(regions_[i].base));
    end = std::max(end, regions_[i].base + runs[i].count);
  }
  if (end == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(end * sizeof(MeshInstance)), staging_.data());
}

// A shape's casters lead its solid run, so the shadow pass draws the start of the same region.
void Renderer::drawRun(Shape shape, bool blended, size_t count) {
  if (count == 0) return;
  const Range& r = shapes_[static_cast<size_t>(shape)];
  glBindVertexArray(regions_[static_cast<size_t>(regionOf(shape, blended))].vao);
  glDrawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(r.offset),
                          static_cast<GLsizei>(count));
  ++stats_.drawCalls;
}

// ---- passes

void Renderer::drawBlended() {
  size_t blended = 0;
  for (int shape = 0; shape < InstanceBatches::kShapes; ++shape)
    blended += batches_.run(static_cast<Shape>(shape), InstanceBatches::kBlended).count;
  if (blended == 0) return;
  glUseProgram(program_.id());  // back from the sky's
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (int shape = 0; shape < InstanceBatches::kShapes; ++shape)
    drawRun(static_cast<Shape>(shape), true,
            batches_.run(static_cast<Shape>(shape), InstanceBatches::kBlended).count);
  glDepthMask(GL_TRUE);
}

void Renderer::drawShadows(const SceneAssets& assets) {
  if (shadow_.size() == 0) return;  // shadows turned off in the looks
  shadow_.aim(looks_.shadow, lightDirection(assets.light));
  shadow_.begin();
  glUseProgram(depth_.id());
  glUniformMatrix4fv(depthLightViewProj_, 1, GL_FALSE, shadow_.lightViewProjection().data());
  for (int shape = 0; shape < InstanceBatches::kShapes; ++shape)
    drawRun(static_cast<Shape>(shape), false,
            batches_.run(static_cast<Shape>(shape), InstanceBatches::kCaster).count);
  shadow_.end();
}

void Renderer::drawSky(const CameraData& camera) {
  glUseProgram(sky_.id());
  const Vec3 top = lighter(camera.clear, 0.0f), bottom = lighter(camera.clear, 0.45f);
  if (skyColors_.update({top.x, top.y, top.z, bottom.x, bottom.y, bottom.z})) {
    glUniform3f(skyTop_, top.x, top.y, top.z);
    glUniform3f(skyBottom_, bottom.x, bottom.y, bottom.z);
  }
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

void Renderer::setFrameUniforms(const SceneAssets& assets, const CameraView& camera, Vec2 shake) {
  glUseProgram(program_.id());
  // A shift after projection moves the picture, not the camera: nothing in the world changes.
  const Mat4 viewProj = Mat4::trs({shake.x, shake.y, 0}, Quat{}, {1, 1, 1}) * camera.viewProjection();
  glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, viewProj.data());
  const Vec3 eye = camera.position();
  glUniform3f(u_.eye, eye.x, eye.y, eye.z);
  glUniform1f(u_.glint, std::fmod(clock_ / looks_.coins.glintPeriod, 1.0f));
  glBindTexture(GL_TEXTURE_2D, shadow_.texture());  // texture unit 0, the only one the view uses
  setSteadyUniforms(assets, camera);
}

// The light, the haze and the shadows' look stay from frame to frame: a call into the driver each (and
// in the page, into the browser) only when one of them changed.
void Renderer::setSteadyUniforms(const SceneAssets& assets, const CameraView& camera) {
  const Vec3 d = lightDirection(assets.light);
  const Color& light = assets.light.color;
  const float ambient = std::clamp(assets.light.ambient, 0.0f, 1.0f);
  const Vec3 fog = lighter(camera.data().clear, 0.3f);
  const float texel = 1.0f / static_cast<float>(std::max(shadow_.size(), 1));
  const float strength = shadow_.size() ? std::clamp(looks_.shadow.strength, 0.0f, 1.0f) : 0.0f;
  const Color& rim = looks_.rim.color;
  std::array<float, 32> now{d.x,   d.y,   d.z,   light.r,  light.g, light.b, ambient, fog.x,
                            fog.y, fog.z, texel, strength, rim.r,   rim.g,   rim.b,   looks_.rim.strength};
  std::copy_n(shadow_.textureMatrix().data(), 16, now.begin() + 16);
  if (!steady_.update(now)) return;
  glUniform3f(u_.lightDir, d.x, d.y, d.z);
  glUniform3f(u_.lightColor, light.r, light.g, light.b);
  glUniform1f(u_.ambient, ambient);
  glUniform3f(u_.fog, fog.x, fog.y, fog.z);
  glUniform2f(u_.fogRange, kHaze.x, kHaze.y);
  glUniform1i(u_.shadowMap, 0);
  glUniform1f(u_.shadowTexel, texel);
  glUniform1f(u_.shadowStrength, strength);
  glUniform4f(u_.rim, rim.r, rim.g, rim.b, looks_.rim.strength);
  glUniformMatrix4fv(u_.shadowMatrix, 1, GL_FALSE, shadow_.textureMatrix().data());
}

void Renderer::draw(const World& world, const SceneAssets& assets, const CameraView& camera, int windowWidth,
                    int windowHeight, const Viewport& view, const Extras* extras) {
  stats_ = {};
  batches_.clear();
  scene_.collect(world, assets, looks_, camera.position(), clock_, batches_);
  if (extras) extras->addInstances(batches_, camera);
  upload();
  drawShadows(assets);

  const Color& clear = camera.data().clear;
  glViewport(0, 0, windowWidth, windowHeight);
  if (clearColor_.update({clear.r * 0.35f, clear.g * 0.35f, clear.b * 0.4f, 1}))
    glClearColor(clear.r * 0.35f, clear.g * 0.35f, clear.b * 0.4f, 1);  // outside the view, if any
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // GL counts rows from the bottom; the view is given from the top.
  if (view.x != 0 || view.y != 0 || view.width != windowWidth || view.height != windowHeight)
    glViewport(view.x, windowHeight - view.y - view.height, view.width, view.height);
  setFrameUniforms(assets, camera, extras ? extras->screenOffset() : Vec2{});
  // The shadow pass leaves depth tested and written and blending off; without it they are set here.
  if (shadow_.size() == 0) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  for (int shape = 0; shape < InstanceBatches::kShapes; ++shape)
    drawRun(static_cast<Shape>(shape), false, batches_.opaque(static_cast<Shape>(shape)).count);
  // The sky lies at the far plane, so drawn after the solid meshes it fills only what they left clear.
  drawSky(camera.data());
  drawBlended();
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace ll
