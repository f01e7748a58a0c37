// UiLayout — where the screen's rectangles fall: the screen at reference pixels over the whole window,
// its safe area, rectangles placed by their anchors, the canvases' drawing order, and the topmost button
// under a point (shared by drawing and input).
#pragma once
#include <vector>

#include "engine/World.h"

namespace ll {

// A rectangle at reference pixels; the origin is the screen's bottom-left corner, y grows up.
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

// The screen as the interface lays it out. The 1080×1920 design area always fits in it; the screen grows
// along whichever side the window has to spare, so edge anchors reach the window's real edges.
struct UiScreen {
  float width = 1080, height = 1920;  // reference pixels
  float scale = 1;                    // window pixels per reference pixel
  UiBox safe{0, 0, 1080, 1920};       // clear of notches, rounded corners and system bars
  bool keyboard = false;              // the player has keys (the key legend shows)
  bool replays = false;               // a replay of the game just played can be shown
  bool bestReplay = false;            // and a best game's too
  // The smaller side a thumb needs, at reference pixels (0: no minimum). A button drawn smaller on this
  // screen grows about its centre, with its contents, until it has it; a card (a panel of its own size)
  // holding buttons grows as one with them, so they stay on it and apart. A phone held sideways fits
  // the design area's height in its short side, and would make every control a third smaller.
  float minTarget = 0;

  bool landscape() const { return width > height; }
  UiBox box() const { return {0, 0, width, height}; }
  // The design area, centred: where screens drawn for 1080×1920 go.
  UiBox design() const;
  uint8_t conditions() const;  // UiCondition flags that hold
};

// One UI object as drawing meets it: its box, and whether it lies inside a held button.
struct UiItem {
  ObjectId id;
  const Node* node = nullptr;
  UiBox box;
  ObjectId button;  // the nearest button at or above it on its canvas, none outside buttons
  bool pressed = false;
  float scale = 1;  // its own and its parents' transform scale: sizes of text, corners and edges follow
};

class UiLayout {
 public:
  static constexpr float kWidth = 1080, kHeight = 1920;  // the design area

  // The screen for a window of that many pixels, whose buttons are at least `minTargetPixels` of the
  // window in their smaller side.
  static UiScreen screenFor(int windowWidth, int windowHeight, bool keyboard = false,
                            float minTargetPixels = 0);
  static UiBox place(const UiBox& parent, const UiPlacement& rect);

  void setScreen(const UiScreen& screen) { screen_ = screen; }
  const UiScreen& screen() const { return screen_; }
  // A window point (pixels, top-left origin) at reference pixels.
  Vec2 toReference(float windowX, float windowY) const;
  // A reference point as a fraction of the screen: 0..1, x right, y up.
  Vec2 toUnit(Vec2 reference) const { return {reference.x / screen_.width, reference.y / screen_.height}; }
  // Where a rectangle falls in its parent's box on this screen (its landscape placement, its safe area),
  // its offsets at `scale`.
  UiBox placeIn(const UiBox& parent, const UiRect& rect, float scale = 1) const;
  // An object's box moved by its transform's position (reference pixels, at the parents' scale) and
  // scaled about its centre (by its transform and `grow`): how clips slide and pop the interface.
  static UiBox transformed(const UiBox& box, const Node& n, float parentScale, float grow = 1);
  // How much a button or a card placed in `box` at `scale` grows to reach the screen's minimum target
  // (1: it is big enough).
  float growthFor(const World& world, const Node& n, const UiBox& box, float scale) const;
  bool shows(const UiRect& rect) const { return (rect.only & ~screen_.conditions()) == 0; }

  // Rebuilds the canvas list when objects were created or destroyed since the last call.
  void refresh(const World& world);
  // Every active object on every active canvas, canvases in drawing order (lowest order first, then
  // scene order), each canvas's objects parents before children, in scene order: later ones on top.
  // Objects that this screen does not show (`only`) are skipped with their children.
  template <class Visitor>
  void visit(const World& world, Visitor&& visitor) {
    refresh(world);
    for (ObjectId canvas : canvases_)
      if (world.alive(canvas) && world.node(canvas).activeInHierarchy)
        visitNode(world, canvas, UiItem{{}, nullptr, screen_.box(), {}, false, 1}, visitor);
  }
  // The button that a press at a reference point reaches: the topmost visible image, text or button
  // under it decides; an image outside any button blocks what lies below it. `overUi` tells whether
  // anything of the screen's interface took the press (so it is no tap on the scene).
  ObjectId hitTest(const World& world, Vec2 point, bool* overUi = nullptr);
  // The box of an active UI object, or nothing when it is on no active canvas.
  bool boxOf(const World& world, ObjectId id, UiBox& out);

 private:
  template <class Visitor>
  void visitNode(const World& world, ObjectId id, const UiItem& parent, Visitor& visitor,
                 float lift = 0) const {
    const Node& n = world.node(id);
    if (!n.activeInHierarchy || n.isTemplate || (n.ui && !shows(*n.ui))) return;
    UiBox placed = n.canvas ? screen_.box() : (n.ui ? placeIn(parent.box, *n.ui, parent.scale) : parent.box);
    placed.y0 += lift;
    placed.y1 += lift;
    const float grow = growthFor(world, n, placed, parent.scale * n.scale().x);
    UiItem item{id,
                &n,
                transformed(placed, n, parent.scale, grow),
                parent.button,
                parent.pressed,
                parent.scale * n.scale().x * grow};
    if (n.button) {
      item.button = id;
      item.pressed = parent.pressed || n.button->pressed;
    }
    visitor(static_cast<const UiItem&>(item));
    float given = 0;  // the heights of hidden collapsing children so far
    for (ObjectId child : n.children) {
      const Node& c = world.node(child);
      if (!c.activeSelf && c.ui && c.ui->collapse && shows(*c.ui))
        given += placeIn(item.box, *c.ui, item.scale).height();
      else
        visitNode(world, child, item, visitor, given);
    }
  }

  // The smallest side of the buttons under `id` (laid out in `box` at `scale`, as they stand still).
  float smallestButton(const World& world, ObjectId id, const UiBox& box, float scale) const;

  UiScreen screen_;
  uint64_t version_ = ~0ull;
  std::vector<ObjectId> canvases_;
};

}  // namespace ll
