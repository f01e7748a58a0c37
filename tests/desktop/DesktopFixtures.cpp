// DesktopFixtures — scenes built in code for the desktop tests, and a window with an ES 3.0 context.
#include "desktop/DesktopFixtures.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/Bot.h"
#include "support/TestSupport.h"

namespace ll::test {

std::string shortBotReplay(const std::string& folder) {
  BotOptions options;
  options.scene = sourcePath("data/scenes/Game.json");
  options.prefs = folder + "/bot-save/prefs.dat";
  options.reaction = 0.3;
  options.maxSeconds = 5;
  options.record = folder;
  std::ostringstream out, err;
  EXPECT_EQ(runBot(options, out, err), 0) << err.str();
  return folder + "/game-1.llr";
}

// Builds UI worlds node by node and opens a GLFW window for tests that draw. A parent must exist
// before its children, since its id is passed in, and settle comes after the last node.
ObjectId addUi(World& world, const std::string& name, ObjectId parent, UiRect rect) {
  ObjectId id = world.create(name, parent);
  world.node(id).ui = rect;
  return id;
}

ObjectId addCanvas(World& world, const std::string& name, int order) {
  ObjectId id = world.create(name);
  world.node(id).canvas = CanvasData{order};
  return id;
}

UiRect anchored(float ax0, float ay0, float ax1, float ay1, Vec2 offsetMin, Vec2 offsetMax) {
  UiRect rect;
  rect.anchorMin = {ax0, ay0};
  rect.anchorMax = {ax1, ay1};
  rect.offsetMin = offsetMin;
  rect.offsetMax = offsetMax;
  return rect;
}

void settle(World& world) {
  // Walks a copy of the root list, so the loop stays valid even if a refresh changes the list
  // itself.
  for (ObjectId root : std::vector<ObjectId>(world.roots())) world.refreshActivation(root);
}

GlWindow::GlWindow(int width, int height) {
  if (!glfwInit()) return;
  for (int api : {GLFW_EGL_CONTEXT_API, GLFW_NATIVE_CONTEXT_API}) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
    window_ = glfwCreateWindow(width, height, "desktop test", nullptr, nullptr);
    if (window_) break;
  }
  if (!window_) return;
  waitUntilShown();
  glfwMakeContextCurrent(window_);
  glfwGetFramebufferSize(window_, &width_, &height_);
}

// GLFW gives the X server a tenth of a second to show a new window. A busy server (a loaded machine, a
// sanitized build) can take longer, and what is drawn into a window not shown yet is undefined: GL
// leaves pixels the window does not own yet as they were, so the picture read back is garbage. Waits,
// bounded, until the server says the window can be seen.
void GlWindow::waitUntilShown() {
  for (int i = 0; i < 500 && !glfwGetWindowAttrib(window_, GLFW_VISIBLE); ++i) {
    glfwWaitEventsTimeout(0.01);
  }
}

GlWindow::~GlWindow() {
  if (window_) glfwDestroyWindow(window_);
  // Ends GLFW for the whole process, destroying any other window too, so only one GlWindow may be
  // alive at a time.
  glfwTerminate();
}

void GlWindow::swap() {
  glfwSwapBuffers(window_);
}

}  // namespace ll::test
