// UiLayout — where the screen's rectangles fall.
#include "platform/desktop/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace ll {

namespace {

// The two alphas multiply, so 0.5 on the image with 0.01 on the node gives 0.005, which counts as
// invisible. A node without an image is not visible here; hitTest judges buttons and text itself.
bool visible(const Node& n) {
  if (n.image) return n.image->color.a * n.image->alpha > 0.01f;
  return false;
}

// Canvases not inside another canvas, in scene order; a nested canvas draws with its parent.
void collectCanvases(const World& world, ObjectId id, std::vector<ObjectId>& out) {
  const Node& n = world.node(id);
  // Returning here drops the template's whole subtree, including canvases inside it.
  if (n.isTemplate) return;
  if (n.canvas) {
    out.push_back(id);
    return;
  }
  for (ObjectId child : n.children) collectCanvases(world, child, out);
}

}  // namespace

// Tries the full width first and falls back to the full height when that is too tall. A 1920×1080
// window would need a height of 3413, so it gets 608×1080 at x 656. An empty window yields an
// empty view.
Viewport UiLayout::fit(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  const double aspect = kWidth / kHeight;
  int w = windowWidth, h = static_cast<int>(std::lround(windowWidth / aspect));
  if (h > windowHeight) {
    h = windowHeight;
    w = static_cast<int>(std::lround(windowHeight * aspect));
  }
  return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

Vec2 UiLayout::toReference(const Viewport& view, float windowX, float windowY) {
  // An empty view would divide by zero; the answer lies outside the screen box, so no box within
  // the screen contains it.
  if (view.width <= 0 || view.height <= 0) return {-1, -1};
  float u = (windowX - static_cast<float>(view.x)) / static_cast<float>(view.width);
  float v = (windowY - static_cast<float>(view.y)) / static_cast<float>(view.height);
  return {u * kWidth, (1 - v) * kHeight};
}

// Anchors are fractions of the parent and offsets are added in reference units. On a parent from 0
// to 1080, anchors of 0.5 with offsets -100 and 100 give 440 to 640.
UiBox UiLayout::place(const UiBox& parent, const UiRect& rect) {
  const float w = parent.width(), h = parent.height();
  return {parent.x0 + rect.anchorMin.x * w + rect.offsetMin.x,
          parent.y0 + rect.anchorMin.y * h + rect.offsetMin.y,
          parent.x0 + rect.anchorMax.x * w + rect.offsetMax.x,
          parent.y0 + rect.anchorMax.y * h + rect.offsetMax.y};
}

void UiLayout::refresh(const World& world) {
  if (world.version() == version_) return;
  version_ = world.version();
  canvases_.clear();
  for (ObjectId root : world.roots()) collectCanvases(world, root, canvases_);
  // A stable sort keeps scene order among canvases of one order.
  std::stable_sort(canvases_.begin(), canvases_.end(), [&](ObjectId a, ObjectId b) {
    return world.node(a).canvas->order < world.node(b).canvas->order;
  });
}

ObjectId UiLayout::hitTest(const World& world, Vec2 point, bool* overUi) {
  ObjectId hit;
  bool any = false;
  // Items arrive from back to front, so each match overwrites the one beneath it and the last one
  // standing is the topmost.
  visit(world, [&](const UiItem& item) {
    const Node& n = *item.node;
    // A button takes presses even with an invisible image, while text does so only inside a
    // button, so a plain label lets the press through.
    bool solid = visible(n) || n.button || (n.text && !item.button.none());
    if (solid && item.box.contains(point)) {
      hit = item.button;
      any = true;
    }
  });
  if (overUi) *overUi = any;
  return hit;
}

// When the object is not met, `out` keeps its old value, so check the result first.
bool UiLayout::boxOf(const World& world, ObjectId id, UiBox& out) {
  bool found = false;
  visit(world, [&](const UiItem& item) {
    if (item.id == id) {
      out = item.box;
      found = true;
    }
  });
  return found;
}

}  // namespace ll
