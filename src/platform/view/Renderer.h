// Renderer — draws the scene's meshes with OpenGL ES 3.0 as the camera sees them: low-poly shapes lit by
// the scene's directional light and ambient, shadowed by a shadow map, with a rim light on lane objects,
// gentle specular, procedural surface patterns and distance haze over a sky gradient. Every mesh is an
// instance of its shape, so a frame is a few draw calls. Knows nothing of windows, so a web build
// reuses it.
#pragma once
#include <GLES3/gl3.h>
#include <array>

#include <string>

#include "engine/World.h"
#include "engine/scene/SceneData.h"
#include "platform/view/CameraView.h"
#include "platform/view/GlProgram.h"
#include "platform/view/Looks.h"
#include "platform/view/MeshInstance.h"
#include "platform/view/SceneInstances.h"
#include "platform/view/ShadowMap.h"
#include "platform/view/UiLayout.h"

namespace ll {

class Renderer {
 public:
  struct Stats {
    int drawCalls = 0;  // of the last frame, the sky's and the shadow pass's included
    int instances = 0;
  };
  // Adds instances of its own to a frame (particles, trails): called once per draw, after the scene's.
  class Extras {
   public:
    virtual ~Extras() = default;
    virtual void addInstances(InstanceBatches& batches, const CameraView& camera) const = 0;
    // Moves the whole view by this much of the screen's half size (a shake).
    virtual Vec2 screenOffset() const { return {}; }
  };

  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Hands the shader programs to the driver, which compiles them while the host gets on with loading;
  // init() waits for them (and starts them itself when this was not called). Needs a current context.
  void startPrograms();
  // Needs a current ES 3.0 context. Empty on success, else what failed.
  std::string init(const Looks& looks = {});
  // The renderer's own clock, for coins' sway and glints: presentation only, never the game's time.
  void advance(float seconds) { clock_ += seconds; }
  // Clears the window and draws the scene into the view.
  void draw(const World& world, const SceneAssets& assets, const CameraView& camera, int windowWidth,
            int windowHeight, const Viewport& view, const Extras* extras = nullptr);
  const Stats& stats() const { return stats_; }
  const Looks& looks() const { return looks_; }

 private:
  struct Uniforms {
    GLint viewProj, shadowMatrix, lightDir, lightColor, ambient, eye, fog, fogRange, shadowMap, shadowTexel,
        shadowStrength, rim, glint;
  };

  void buildShapes();
  void drawSky(const CameraData& camera);
  void upload();
  // Where a shape's solid (casters, then the other opaque) or blended instances go in the buffer.
  static int regionOf(Shape shape, bool blended) { return static_cast<int>(shape) * 2 + (blended ? 1 : 0); }
  void layOutRegions(const std::array<size_t, InstanceBatches::kShapes * 2>& counts);
  void pointRegion(size_t region) const;
  void drawRun(Shape shape, bool blended, size_t count);
  void drawShadows(const SceneAssets& assets);
  void drawBlended();
  void setFrameUniforms(const SceneAssets& assets, const CameraView& camera, Vec2 shake);
  void setSteadyUniforms(const SceneAssets& assets, const CameraView& camera);

  // The values some calls last gave the driver, so the same values are not given again.
  template <size_t N>
  struct Given {
    std::array<float, N> values{};
    bool given = false;
    bool update(const std::array<float, N>& now) {
      if (given && now == values) return false;
      values = now;
      given = true;
      return true;
    }
  };

  GlProgram program_, depth_, sky_;
  ShadowMap shadow_;
  Looks looks_;
  GLuint vertices_ = 0, indices_ = 0, instances_ = 0, skyVao_ = 0;
  // ES 3.0 has no base instance, so each run's instances have a fixed place in the buffer, with a vertex
  // array pointing at it: a draw binds its array instead of pointing six attributes at its run.
  struct Region {
    size_t base = 0, capacity = 0;  // in instances
    GLuint vao = 0;
  };
  std::array<Region, InstanceBatches::kShapes * 2> regions_{};
  std::vector<MeshInstance> staging_;  // the buffer's content, each run at its region
  struct Range {
    GLsizei count = 0;
    size_t offset = 0;  // in bytes, into the shared index buffer
  };
  Range shapes_[InstanceBatches::kShapes];
  SceneInstances scene_;
  InstanceBatches batches_;
  float clock_ = 0;
  Stats stats_;
  Uniforms u_{};
  GLint depthLightViewProj_ = -1, skyTop_ = -1, skyBottom_ = -1;
  Given<32> steady_;  // the mesh program's light, haze and shadow look
  Given<6> skyColors_;
  Given<4> clearColor_;
};

}  // namespace ll
