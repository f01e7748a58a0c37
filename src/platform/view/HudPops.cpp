// HudPops — "+N" pops that fly from the hit point to their counter.
#include "platform/view/HudPops.h"

#include <algorithm>
#include <cmath>

namespace ll {

namespace {

constexpr Color kScoreColor{1, 0.93f, 0.35f, 1};
constexpr Color kCoinColor{1, 0.8f, 0.1f, 1};
constexpr Color kHeartColor{1, 0.35f, 0.45f, 1};
// Reference pixels with y growing upwards: a full-size line is 84 high, and a pop climbs 140
// before it flies on or fades.
constexpr float kTextSize = 84, kRiseBy = 140;

// Quick at first and slowing to a stop: at t = 0.5 it has covered 1 - 0.5 * 0.5 = 0.75 of the way.
float easeOut(float t) {
  return 1 - (1 - t) * (1 - t);
}

Vec2 lerp(Vec2 a, Vec2 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vec2 centre(const UiBox& b) {
  return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
}

}  // namespace

void HudPops::take(const std::vector<PresentationEvent>& events, const World& world, const CameraView& camera,
                   UiLayout& layout) {
  const UiScreen& screen = layout.screen();
  for (const PresentationEvent& e : events) {
    const Vec3 ndc = camera.viewProjection().transformPoint(e.position);
    Pop pop;
    // Device coordinates run from -1 to 1, so x = 0 lands at half the width. The layout's y also
    // grows upwards, so y needs no flip.
    pop.from = {(ndc.x * 0.5f + 0.5f) * screen.width, (ndc.y * 0.5f + 0.5f) * screen.height};
    pop.text = std::to_string(e.amount);
    pop.text.insert(pop.text.begin(), '+');  // not "+" + a temporary: GCC 12 -O3 flags it as overlapping
    switch (e.kind) {
      case PresentationEvent::Kind::ScoreGained:
        pop.color = kScoreColor;
        start(pop, world, layout, scoreLabel_);
        break;
      case PresentationEvent::Kind::CoinTaken:
        pop.color = kCoinColor;
        pop.icon = UiRenderer::kCoin;
        start(pop, world, layout, coinsLabel_);
        break;
      case PresentationEvent::Kind::HeartTaken:
        pop.color = kHeartColor;
        pop.icon = UiRenderer::kHeart;
        start(pop, world, layout, {});
        break;
      default:
        break;
    }
  }
}

// The target is fixed here, once, so a counter that moves during the flight is not followed.
// Without a live label that has a box, the counter stays none, and placeOf and draw then hold the
// pop at the top of its rise and fade it.
void HudPops::start(Pop pop, const World& world, UiLayout& layout, const std::string& counterName) {
  pop.to = {pop.from.x, pop.from.y + kRiseBy};
  if (!counterName.empty()) {
    const ObjectId label = world.findActive(counterName);
    UiBox box;
    if (world.alive(label) && layout.boxOf(world, label, box)) {
      pop.to = centre(box);
      pop.counter = world.node(label).parent;
    }
  }
  pops_.push_back(std::move(pop));
}

// Works from the pop's age alone. At age 0.575 the flight is half done: t = 0.5, so the pop is
// 0.25 of the way to its counter and its size is 0.775.
Vec2 HudPops::placeOf(const Pop& pop, float& size) {
  const float rise = static_cast<float>(std::min(pop.age / kRise, 1.0));
  const Vec2 risen{pop.from.x, pop.from.y + kRiseBy * easeOut(rise)};
  // It swells past its size as it appears, settles, then shrinks into its counter.
  size = rise < 1 ? 0.6f + 0.6f * std::sin(rise * 2.4f) : 1;
  if (pop.age <= kRise || pop.counter.none()) return risen;
  const float t = static_cast<float>(std::min((pop.age - kRise) / kFlight, 1.0));
  size = 1 - 0.45f * t;
  return lerp(risen, pop.to, t * t);
}

void HudPops::update(double realDt, World& world) {
  for (Pop& pop : pops_) {
    const bool wasFlying = pop.age < kRise + kFlight;
    pop.age += realDt;
    // The step that carries the age past the end also erases the pop below, so each pop bounces
    // its counter at most once, even when one long step skips the whole flight.
    if (wasFlying && pop.age >= kRise + kFlight && !pop.counter.none()) bounce(pop.counter);
  }
  std::erase_if(pops_, [](const Pop& p) { return p.age >= kRise + kFlight; });
  for (Bounce& b : bounces_) {
    b.age += realDt;
    // A panel that is gone is skipped after ageing, so its entry still runs out and is erased.
    if (!world.alive(b.panel)) continue;
    const float t = static_cast<float>(std::min(b.age / kBounce, 1.0));
    // At t = 0.5 the scale is 1 + 0.22 * 0.5 = 1.11. The cap on t makes the last step write
    // exactly 1 before the entry goes.
    const float s = 1 + 0.22f * std::sin(t * 3.14159265f) * (1 - t);
    world.setLocalScale(b.panel, {s, s, 1});
  }
  std::erase_if(bounces_, [](const Bounce& b) { return b.age >= kBounce; });
}

// One entry per panel: a second landing restarts the bounce instead of adding an entry that would
// write the same scale.
void HudPops::bounce(ObjectId panel) {
  for (Bounce& b : bounces_)
    if (b.panel == panel) {
      b.age = 0;
      return;
    }
  bounces_.push_back({panel, 0});
}

void HudPops::draw(UiRenderer& ui) const {
  for (const Pop& pop : pops_) {
    float size = 1;
    const Vec2 at = placeOf(pop, size);
    const float h = kTextSize * size;
    const float textWidth = ui.font().measure(pop.text) * h / ui.font().bakeSize();
    const float iconWidth = pop.icon ? h : 0;
    // Icon and text are centred as one block; the icon's slot is h wide but its shape only 0.9 h,
    // which leaves a gap before the text.
    const float left = at.x - (textWidth + iconWidth) / 2;
    // A pop that has no counter to fly to fades where it rose.
    const float fade =
        pop.counter.none() ? 1 - static_cast<float>(std::max(0.0, pop.age - kRise) / kFlight) : 1;
    Color c = pop.color;
    c.a *= fade;
    if (pop.icon) ui.shape({left, at.y - h * 0.45f, left + h * 0.9f, at.y + h * 0.45f}, c, pop.icon);
    ui.text({left + iconWidth, at.y - h / 2, left + iconWidth + textWidth + 4, at.y + h / 2}, pop.text, h, c,
            TextAlign::Left);
  }
}

}  // namespace ll
