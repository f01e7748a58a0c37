// DesktopFixtures — scenes built in code for the desktop tests, and a window with an ES 3.0 context.
#pragma once
#include <string>

#include "engine/World.h"
#include "engine/scene/SceneData.h"

struct GLFWwindow;

namespace ll::test {

// A UI object: parent, anchors and offsets at the reference resolution.
ObjectId addUi(World& world, const std::string& name, ObjectId parent, UiRect rect);
ObjectId addCanvas(World& world, const std::string& name, int order);
UiRect anchored(float ax0, float ay0, float ax1, float ay1, Vec2 offsetMin = {}, Vec2 offsetMax = {});
// Refreshes every root's hierarchy flags, as a scene load does.
void settle(World& world);

// A short game of the bot's on the Game scene (a few seconds of play), recorded into `folder`: the
// replay file's path.
std::string shortBotReplay(const std::string& folder);

// A window with an OpenGL ES 3.0 context made current, or none when there is no display.
class GlWindow {
 public:
  GlWindow(int width, int height);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;
  bool ok() const { return window_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  void swap();

 private:
  void waitUntilShown();

  GLFWwindow* window_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace ll::test
