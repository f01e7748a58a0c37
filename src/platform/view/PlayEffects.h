// PlayEffects — the 3D answers to play: bursts of wood chips, stone dust, coin sparkle and heart glow,
// the arc of a strike with its trail, a short screen shake on a lost life and the bubble of immortality
// around the character. Presentation only, on the window's own clock: the game never sees them.
#pragma once
#include <array>
#include <vector>

#include "engine/World.h"
#include "platform/view/Looks.h"
#include "platform/view/NamedObject.h"
#include "platform/view/PresentationFeed.h"
#include "platform/view/Renderer.h"

namespace ll {

class PlayEffects : public Renderer::Extras {
 public:
  static constexpr size_t kMaxParticles = 256;

  explicit PlayEffects(const Looks& looks);
  // The scene's names (data/looks.json): its characters and its immortality image.
  void recognise(const Looks::Play& names);

  // Starts what the frame's events call for and reads the character's state from the world.
  void take(const std::vector<PresentationEvent>& events, const World& world);
  // Moves everything on by `seconds` of real time.
  void update(float seconds);

  void addInstances(InstanceBatches& batches, const CameraView& camera) const override;
  Vec2 screenOffset() const override;

  size_t particles() const { return live_; }
  bool swinging() const { return swingLeft_ > 0; }
  bool shielded() const { return shielded_; }

 private:
  struct Particle {
    Vec3 position, velocity;
    Color color;
    float life = 0, age = 0, size = 0, gravity = 0, spin = 0;
    Shape shape = Shape::Box;
    bool glow = false;
  };

  void burst(const Looks::Burst& look, Vec3 at);
  void addParticles(InstanceBatches& batches) const;
  void addSwing(InstanceBatches& batches) const;
  void addShield(InstanceBatches& batches) const;
  void add(InstanceBatches& batches, Shape shape, const Mat4& model, Vec3 size, Color color, int flags,
           bool glow) const;

  Looks looks_;
  NamedObject characters_, immortality_;
  std::array<Particle, kMaxParticles> pool_{};
  size_t live_ = 0;
  uint32_t seed_ = 1;  // the bursts' own scatter, never the game's random numbers
  float clock_ = 0;
  float swingLeft_ = 0, shakeLeft_ = 0;
  Vec3 swingAt_, character_;
  bool shielded_ = false;
};

}  // namespace ll
