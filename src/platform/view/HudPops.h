// HudPops — the screen's answer to points and pickups: a "+N" pops up where a log broke or a coin or heart
// was taken, flies to its counter and lands with a bounce of the counter. Presentation only, in real
// time: the game's clock and rules never see it.
#pragma once
#include <string>
#include <vector>

#include "platform/view/CameraView.h"
#include "platform/view/PresentationFeed.h"
#include "platform/view/UiLayout.h"
#include "platform/view/UiRenderer.h"

namespace ll {

class HudPops {
 public:
  static constexpr double kRise = 0.35, kFlight = 0.45, kBounce = 0.3;  // seconds

  struct Pop {
    std::string text;
    Color color;
    int icon = 0;      // a UiRenderer shape beside the text, 0: none
    Vec2 from, to;     // reference pixels: the hit point, the counter
    ObjectId counter;  // the panel that bounces on arrival, none: the pop fades where it rose
    double age = 0;
  };

  // The scene's counters the pops fly to (data/looks.json); without them a pop fades where it rose.
  void recognise(const Looks::Play& names) {
    scoreLabel_ = names.scoreLabel;
    coinsLabel_ = names.coinsLabel;
  }
  // Starts the pops of one frame's events; world positions are projected through the camera.
  void take(const std::vector<PresentationEvent>& events, const World& world, const CameraView& camera,
            UiLayout& layout);
  // Ages the pops and the bounces; a bounce scales its panel about its centre.
  void update(double realDt, World& world);
  void draw(UiRenderer& ui) const;

  const std::vector<Pop>& pops() const { return pops_; }
  // Where a pop is drawn now, and how large (1 = its full size).
  static Vec2 placeOf(const Pop& pop, float& size);

 private:
  struct Bounce {
    ObjectId panel;
    double age = 0;
  };
  void start(Pop pop, const World& world, UiLayout& layout, const std::string& counterName);
  void bounce(ObjectId panel);

  std::vector<Pop> pops_;
  std::vector<Bounce> bounces_;
  std::string scoreLabel_, coinsLabel_;
};

}  // namespace ll
