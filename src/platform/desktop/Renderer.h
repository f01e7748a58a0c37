// Renderer — draws the scene's meshes with OpenGL ES 3.0 as the camera sees them: faceted low-poly
// shapes lit by the scene's directional light and ambient, with gentle specular, procedural surface
// patterns and distance haze over a sky gradient. Knows nothing of windows, so a web build reuses it.
#pragma once
#include <GLES3/gl3.h>

#include <array>
#include <string>
#include <vector>

#include "engine/SceneData.h"
#include "engine/World.h"
#include "platform/desktop/CameraView.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/UiLayout.h"

namespace ll {

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current ES 3.0 context. Empty on success, else what failed.
  std::string init();
  // Clears the window (letterbox included) and draws the scene into the view.
  void draw(const World& world, const SceneAssets& assets, const CameraView& camera, int windowWidth,
            int windowHeight, const Viewport& view);

 private:
  struct ShapeBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  struct DrawItem {
    Mat4 model;
    std::array<float, 9> normal;
    const Material* material;
    const MeshData* mesh;
  };

  void collect(const World& world, const SceneAssets& assets, ObjectId id, const Mat4& parent);
  void drawSky(const CameraData& camera);
  void drawItem(const DrawItem& item);
  void setFrameUniforms(const SceneAssets& assets, const CameraView& camera);

  GlProgram program_, sky_;
  std::array<ShapeBuffers, 7> shapes_{};
  GLuint skyVao_ = 0;
  std::vector<DrawItem> opaque_, blended_;
  Material fallback_;

  struct Uniforms {
    GLint model, normal, viewProj, size, color, pattern, shininess, unlit, scroll, axis;
    GLint lightDir, lightColor, ambient, eye, fog, fogRange;
  } u_{};
  GLint skyTop_ = -1, skyBottom_ = -1;
};

}  // namespace ll
