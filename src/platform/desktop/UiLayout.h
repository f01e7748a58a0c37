// UiLayout — where the screen's rectangles fall: the 9:16 letterboxed view, rectangles at the 1080×1920
// reference, the canvases' drawing order, and the topmost button under a point (shared by drawing and input).
#pragma once
#include <vector>

#include "engine/World.h"

namespace ll {

// A rectangle at the reference resolution; the origin is the screen's bottom-left corner, y grows up.
struct UiBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// A part of the window in framebuffer pixels, origin top-left.
struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
};

// One UI object as drawing meets it: its box, and whether it lies inside a held button.
struct UiItem {
  ObjectId id;
  const Node* node = nullptr;
  UiBox box;
  ObjectId button;  // the nearest button at or above it on its canvas, none outside buttons
  bool pressed = false;
};

class UiLayout {
 public:
  static constexpr float kWidth = 1080, kHeight = 1920;

  // The largest 9:16 area centred in a window; the rest is letterbox.
  static Viewport fit(int windowWidth, int windowHeight);
  // A window point (pixels, top-left origin) at the reference resolution; outside the view it lands
  // outside the screen box.
  static Vec2 toReference(const Viewport& view, float windowX, float windowY);
  // A reference point as a fraction of the view: 0..1, x right, y up.
  static Vec2 toUnit(Vec2 reference) { return {reference.x / kWidth, reference.y / kHeight}; }
  static UiBox screen() { return {0, 0, kWidth, kHeight}; }
  static UiBox place(const UiBox& parent, const UiRect& rect);

  // Rebuilds the canvas list when objects were created or destroyed since the last call.
  void refresh(const World& world);
  // Every active object on every active canvas, canvases in drawing order (lowest order first, then
  // scene order), each canvas's objects parents before children, in scene order: later ones on top.
  template <class Visitor>
  void visit(const World& world, Visitor&& visitor) {
    refresh(world);
    for (ObjectId canvas : canvases_)
      if (world.alive(canvas) && world.node(canvas).activeInHierarchy)
        visitNode(world, canvas, screen(), {}, false, visitor);
  }
  // The button that a press at a reference point reaches: the topmost visible image, text or button
  // under it decides; an image outside any button blocks what lies below it. `overUi` tells whether
  // anything of the screen's interface took the press (so it is no tap on the scene).
  ObjectId hitTest(const World& world, Vec2 point, bool* overUi = nullptr);
  // The box of an active UI object, or nothing when it is on no active canvas.
  bool boxOf(const World& world, ObjectId id, UiBox& out);

 private:
  template <class Visitor>
  static void visitNode(const World& world, ObjectId id, const UiBox& parent, ObjectId button, bool pressed,
                        Visitor& visitor) {
    const Node& n = world.node(id);
    if (!n.activeInHierarchy || n.isTemplate) return;
    UiItem item{id, &n, n.canvas ? screen() : (n.ui ? place(parent, *n.ui) : parent), button, pressed};
    if (n.button) {
      item.button = id;
      item.pressed = pressed || n.button->pressed;
    }
    visitor(static_cast<const UiItem&>(item));
    for (ObjectId child : n.children) visitNode(world, child, item.box, item.button, item.pressed, visitor);
  }

  uint64_t version_ = ~0ull;
  std::vector<ObjectId> canvases_;
};

}  // namespace ll
