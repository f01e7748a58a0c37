// ShadowMap — the depth of the scene as the directional light sees it over the play area.
#include "platform/view/ShadowMap.h"

#include <cmath>

namespace ll {

namespace {

Vec3 unit(Vec3 v, Vec3 fallback) {
  float n = length(v);
  return n > 1e-6f ? v * (1.0f / n) : fallback;
}

}  // namespace

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

std::string ShadowMap::init(int size) {
  size_ = size;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  // Comparison with linear filtering gives a 2x2 filtered lookup in ES 3.0 and WebGL2 alike.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  // Only this pass culls and offsets depth: their settings are made once, and the pass turns them on.
  glCullFace(GL_FRONT);
  glPolygonOffset(1.5f, 2.0f);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  return complete ? "" : "the shadow map's framebuffer is incomplete";
}

void ShadowMap::aim(const Looks::Shadow& area, Vec3 lightDir) {
  const Vec3 forward = unit(lightDir, {0, -1, 0});
  const Vec3 right = unit(cross({0, 1, 0}, forward), {1, 0, 0});
  const Vec3 up = cross(forward, right);
  const float r = std::max(area.radius, 1.0f), depth = 4 * r;
  const Vec3 eye = area.center - forward * (2 * r);
  Mat4 m;
  const Vec3 rows[3] = {right * (1 / r), up * (1 / r), forward * (2 / depth)};
  const float offsets[3] = {-dot(right, eye) / r, -dot(up, eye) / r, -2 * dot(forward, eye) / depth - 1};
  for (int row = 0; row < 3; ++row) {
    m.at(row, 0) = rows[row].x, m.at(row, 1) = rows[row].y, m.at(row, 2) = rows[row].z;
    m.at(row, 3) = offsets[row];
  }
  lightViewProj_ = m;
  Mat4 toTexture = Mat4::trs({0.5f, 0.5f, 0.5f}, Quat{}, {0.5f, 0.5f, 0.5f});
  textureMatrix_ = toTexture * lightViewProj_;
}

void ShadowMap::begin() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Back faces into the map (culling the front ones, see init): a surface never shadows itself, so no
  // acne and little bias.
  glEnable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
}

void ShadowMap::end() const {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace ll
