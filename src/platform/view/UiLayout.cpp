// UiLayout — where the screen's rectangles fall.
#include "platform/view/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ll {

namespace {

bool visible(const Node& n) {
  if (n.image) return n.image->blocks && n.image->color.a * n.image->alpha > 0.01f;
  return false;
}

// Canvases not inside another canvas, in scene order; a nested canvas draws with its parent.
void collectCanvases(const World& world, ObjectId id, std::vector<ObjectId>& out) {
  const Node& n = world.node(id);
  if (n.isTemplate) return;
  if (n.canvas) {
    out.push_back(id);
    return;
  }
  for (ObjectId child : n.children) collectCanvases(world, child, out);
}

// Screens longer than 16:9 are phones whose ends hold a camera notch and a home bar (held upright) or
// whose sides do (turned); a bar is 48 dp at a 412-dp phone width.
UiBox safeArea(float width, float height) {
  constexpr float kBar = 126;
  const float longSide = std::max(width, height), shortSide = std::min(width, height);
  const float spare = std::max(0.0f, longSide - shortSide * 16 / 9);
  if (width > height) {
    const float side = std::min(spare / 2, kBar);
    return {side, 0, width - side, height};
  }
  const float top = std::min(spare, kBar), bottom = std::min(spare - top, kBar / 2);
  return {0, bottom, width, height - top};
}

}  // namespace

UiBox UiScreen::design() const {
  const float x = (width - UiLayout::kWidth) / 2, y = (height - UiLayout::kHeight) / 2;
  return {x, y, x + UiLayout::kWidth, y + UiLayout::kHeight};
}

uint8_t UiScreen::conditions() const {
  return static_cast<uint8_t>((landscape() ? kUiLandscape : kUiPortrait) | (keyboard ? kUiKeyboard : 0) |
                              (replays ? kUiReplays : 0) | (bestReplay ? kUiBestReplay : 0));
}

UiScreen UiLayout::screenFor(int windowWidth, int windowHeight, bool keyboard, float minTargetPixels) {
  UiScreen s;
  s.keyboard = keyboard;
  if (windowWidth <= 0 || windowHeight <= 0) return s;
  const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
  s.scale = std::min(w / kWidth, h / kHeight);
  s.width = std::max(kWidth, w / s.scale);
  s.height = std::max(kHeight, h / s.scale);
  s.safe = safeArea(s.width, s.height);
  s.minTarget = minTargetPixels / s.scale;
  return s;
}

Vec2 UiLayout::toReference(float windowX, float windowY) const {
  return {windowX / screen_.scale, screen_.height - windowY / screen_.scale};
}

UiBox UiLayout::place(const UiBox& parent, const UiPlacement& rect) {
  const float w = parent.width(), h = parent.height();
  return {parent.x0 + rect.anchorMin.x * w + rect.offsetMin.x,
          parent.y0 + rect.anchorMin.y * h + rect.offsetMin.y,
          parent.x0 + rect.anchorMax.x * w + rect.offsetMax.x,
          parent.y0 + rect.anchorMax.y * h + rect.offsetMax.y};
}

UiBox UiLayout::placeIn(const UiBox& parent, const UiRect& rect, float scale) const {
  UiBox within = parent;
  if (rect.safe) {
    const UiBox& safe = screen_.safe;
    within = {std::max(parent.x0, safe.x0), std::max(parent.y0, safe.y0), std::min(parent.x1, safe.x1),
              std::min(parent.y1, safe.y1)};
  }
  UiPlacement p = screen_.landscape() && rect.landscape ? *rect.landscape : rect;
  p.offsetMin = {p.offsetMin.x * scale, p.offsetMin.y * scale};
  p.offsetMax = {p.offsetMax.x * scale, p.offsetMax.y * scale};
  return place(within, p);
}

UiBox UiLayout::transformed(const UiBox& box, const Node& n, float parentScale, float grow) {
  const float cx = (box.x0 + box.x1) / 2 + n.position().x * parentScale;
  const float cy = (box.y0 + box.y1) / 2 + n.position().y * parentScale;
  const float hw = box.width() / 2 * n.scale().x * grow, hh = box.height() / 2 * n.scale().y * grow;
  return {cx - hw, cy - hh, cx + hw, cy + hh};
}

float UiLayout::growthFor(const World& world, const Node& n, const UiBox& box, float scale) const {
  if (screen_.minTarget <= 0 || !n.ui) return 1;
  // Measured before the node's own transform scale, so a press's pop still shows on a grown button.
  if (n.button) {
    const float side = std::min(box.width(), box.height());
    return side > 0 && side < screen_.minTarget ? screen_.minTarget / side : 1;
  }
  // A card is an image sized by its own offsets, not stretched over its parent.
  const UiPlacement& p = screen_.landscape() && n.ui->landscape ? *n.ui->landscape : *n.ui;
  if (!n.image || p.anchorMin.x != p.anchorMax.x || p.anchorMin.y != p.anchorMax.y) return 1;
  float side = std::numeric_limits<float>::max();
  for (ObjectId child : n.children) side = std::min(side, smallestButton(world, child, box, scale));
  if (side >= screen_.minTarget || box.width() <= 0 || box.height() <= 0) return 1;
  // As much as its buttons need, as far as it stays on the screen.
  const UiBox& room = n.ui->safe ? screen_.safe : screen_.box();
  return std::max(
      1.0f, std::min({screen_.minTarget / side, room.width() / box.width(), room.height() / box.height()}));
}

float UiLayout::smallestButton(const World& world, ObjectId id, const UiBox& box, float scale) const {
  const Node& n = world.node(id);
  // Hidden buttons count: a card keeps its size while one of its buttons comes and goes.
  if (n.isTemplate || n.canvas || (n.ui && !shows(*n.ui))) return std::numeric_limits<float>::max();
  const UiBox placed = n.ui ? placeIn(box, *n.ui, scale) : box;
  float side = n.button ? std::min(placed.width(), placed.height()) : std::numeric_limits<float>::max();
  for (ObjectId child : n.children)
    side = std::min(side, smallestButton(world, child, placed, scale * n.scale().x));
  return side;
}

void UiLayout::refresh(const World& world) {
  if (world.version() == version_) return;
  version_ = world.version();
  canvases_.clear();
  for (ObjectId root : world.roots()) collectCanvases(world, root, canvases_);
  // Refreshed at every spawn, so no std::stable_sort (it takes a buffer each time): an insertion sort
  // of the few canvases is stable too, keeping scene order among canvases of one order.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i;
         j > 0 && world.node(canvases_[j]).canvas->order < world.node(canvases_[j - 1]).canvas->order; --j)
      std::swap(canvases_[j], canvases_[j - 1]);
}

ObjectId UiLayout::hitTest(const World& world, Vec2 point, bool* overUi) {
  ObjectId hit;
  bool any = false;
  visit(world, [&](const UiItem& item) {
    const Node& n = *item.node;
    bool solid = visible(n) || n.button || (n.text && !item.button.none());
    if (solid && item.box.contains(point)) {
      hit = item.button;
      any = true;
    }
  });
  if (overUi) *overUi = any;
  return hit;
}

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
