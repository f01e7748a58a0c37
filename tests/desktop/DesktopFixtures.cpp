// DesktopFixtures — scenes built in code for the desktop tests, and a window with an ES 3.0 context.
#include "desktop/DesktopFixtures.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace ll::test {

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
  // Tries an EGL context first, then the platform's native one. The hints are reset and set again
  // on each try, and the first window that opens ends the loop.
  for (int api : {GLFW_EGL_CONTEXT_API, GLFW_NATIVE_CONTEXT_API}) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
    window_ = glfwCreateWindow(width, height, "desktop test", nullptr, nullptr);
    if (window_) break;
  }
  // With no window the sizes stay 0 and ok() returns false, so a test can check that before
  // drawing.
  if (!window_) return;
  glfwMakeContextCurrent(window_);
  // Asks for the size in pixels, which on a scaled display differs from the size requested.
  glfwGetFramebufferSize(window_, &width_, &height_);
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
