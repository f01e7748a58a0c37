// ShadowMap — the depth of the scene as the directional light sees it over the play area, rendered
// first each frame and compared by the mesh shader, so lane objects and characters cast real shadows.
#pragma once
#include <GLES3/gl3.h>

#include <string>

#include "platform/view/Looks.h"
#include "platform/view/Mat4.h"

namespace ll {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Needs a current ES 3.0 context. Empty on success, else what failed.
  std::string init(int size);
  // Aims the light's box at the shadowed area: `lightDir` is the way the light travels.
  void aim(const Looks::Shadow& area, Vec3 lightDir);
  // Binds the map as the target, cleared, with the state a depth pass needs; end() undoes that state.
  void begin() const;
  void end() const;

  const Mat4& lightViewProjection() const { return lightViewProj_; }
  // From world to the map's texture coordinates and depth (0..1).
  const Mat4& textureMatrix() const { return textureMatrix_; }
  GLuint texture() const { return texture_; }
  int size() const { return size_; }

 private:
  GLuint texture_ = 0, framebuffer_ = 0;
  int size_ = 0;
  Mat4 lightViewProj_, textureMatrix_;
};

}  // namespace ll
