// PlayEffects — the 3D answers to play: bursts, the strike's arc, the shake and the immortality bubble.
#include "platform/view/PlayEffects.h"

#include <cmath>

namespace ll {

namespace {

using Kind = PresentationEvent::Kind;

constexpr float kPi = 3.14159265f;
// From 160 down to 20 degrees in steps of 10 is 14 steps, hence 15 blades with both ends counted.
constexpr int kSwingSegments = 15;
constexpr float kSwingFrom = 160, kSwingTo = 20, kSwingStep = 10;  // degrees round the front of the character

}  // namespace

PlayEffects::PlayEffects(const Looks& looks) : looks_(looks) {}

void PlayEffects::recognise(const Looks::Play& names) {
  // Fresh NamedObjects replace the old ones, so nothing listed under the previous names is carried
  // over.
  characters_ = NamedObject(names.characters);
  immortality_ = NamedObject(names.immortality);
}

// Events only start timers and fill the particle pool; update() then runs them down, and
// addInstances() and screenOffset() read what is left. A second strike or lost life restarts its
// timer at full length rather than adding to it.
void PlayEffects::take(const std::vector<PresentationEvent>& events, const World& world) {
  for (const PresentationEvent& e : events) {
    if (e.kind == Kind::LogBroken) burst(looks_.logBroken, e.position);
    if (e.kind == Kind::RockHit) burst(looks_.rockHit, e.position);
    if (e.kind == Kind::CoinTaken) burst(looks_.coinTaken, e.position);
    if (e.kind == Kind::HeartTaken) burst(looks_.heartTaken, e.position);
    if (e.kind == Kind::LifeLost) shakeLeft_ = looks_.shake.seconds;
    if (e.kind == Kind::Strike) {
      swingLeft_ = looks_.swing.seconds;
      swingAt_ = e.position;
    }
  }
  const ObjectId character = PresentationFeed::shownCharacter(world, characters_);
  // While no character is shown, the last known position is kept and the shield is switched off.
  if (!character.none()) character_ = world.worldPosition(character);
  shielded_ = !character.none() && !immortality_.find(world).none();
}

void PlayEffects::burst(const Looks::Burst& look, Vec3 at) {
  auto random = [this] {  // xorshift: cheap, and the game's own random numbers stay untouched
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The low 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    // The seed must not be zero, as xorshift would then stay at zero for good.
    return static_cast<float>(seed_ & 0xffffff) / static_cast<float>(0x1000000);
  };
  // When the pool is full the rest of the burst is dropped; live particles are not replaced.
  for (int i = 0; i < look.count && live_ < kMaxParticles; ++i) {
    Particle& p = pool_[live_++];
    // Y lies between 0.4 and 1.2, so every particle sets off upwards, whatever its sideways
    // direction.
    Vec3 direction{random() * 2 - 1, 0.4f + random() * 0.8f, random() * 2 - 1};
    p.position = at;
    // Dividing by the length leaves only the direction, so the speed is 60 to 100 per cent of the
    // look's own.
    p.velocity = direction * (look.speed * (0.6f + 0.4f * random()) / std::max(length(direction), 1e-3f));
    p.color = look.colors.empty() ? Color{} : look.colors[static_cast<size_t>(i) % look.colors.size()];
    p.life = look.life * (0.7f + 0.6f * random());
    p.age = 0;
    p.size = look.size * (0.7f + 0.6f * random());
    p.gravity = look.gravity;
    p.spin = 360 * (random() * 2 - 1);
    p.shape = look.shape;
    p.glow = look.glow;
  }
}

void PlayEffects::update(float seconds) {
  clock_ += seconds;
  swingLeft_ = std::max(0.0f, swingLeft_ - seconds);
  shakeLeft_ = std::max(0.0f, shakeLeft_ - seconds);
  for (size_t i = 0; i < live_;) {
    Particle& p = pool_[i];
    p.age += seconds;
    if (p.age >= p.life) {
      // The index is not advanced here: the particle swapped in has not been moved this frame and
      // must get its turn.
      p = pool_[--live_];  // order does not matter: swap the last one in
      continue;
    }
    p.velocity.y += p.gravity * seconds;
    p.position = p.position + p.velocity * seconds;
    ++i;
  }
}

Vec2 PlayEffects::screenOffset() const {
  if (shakeLeft_ <= 0) return {};
  // The shake fades in a straight line: with half the time left, half the amplitude remains. The
  // division is sound because shakeLeft_ starts from the same seconds, so it can be positive only
  // if they are. The differing sine and cosine rates keep the motion from tracing a plain circle.
  const float a = looks_.shake.amplitude * shakeLeft_ / looks_.shake.seconds;
  return {a * std::sin(clock_ * 95), a * std::cos(clock_ * 77)};
}

void PlayEffects::addInstances(InstanceBatches& batches, const CameraView&) const {
  addParticles(batches);
  if (swingLeft_ > 0) addSwing(batches);
  if (shielded_) addShield(batches);
}

void PlayEffects::add(InstanceBatches& batches, Shape shape, const Mat4& model, Vec3 size, Color color,
                      int flags, bool glow) const {
  MeshData mesh;
  mesh.shape = shape;
  mesh.size = size;
  Material material;
  material.color = color;
  material.unlit = glow;
  // Anything that glows or is not fully opaque goes to the blended pass; the rest is drawn as
  // opaque.
  const auto pass = glow || color.a < 0.999f ? InstanceBatches::kBlended : InstanceBatches::kOpaque;
  batches.add(shape, pass, MeshInstance::of(model, mesh, material, color, flags));
}

void PlayEffects::addParticles(InstanceBatches& batches) const {
  for (size_t i = 0; i < live_; ++i) {
    const Particle& p = pool_[i];
    // Runs from 1 at birth towards 0; update() removes a particle before it could reach zero.
    const float left = 1 - p.age / p.life;
    Color color = p.color;
    if (p.glow) color.a *= left;  // sparkles fade; chips and dust shrink
    // A chip shrinks from its full size towards 40 per cent, while a glowing particle keeps its
    // size.
    const float size = p.size * (p.glow ? 1.0f : 0.4f + 0.6f * left);
    const Mat4 model =
        Mat4::trs(p.position, Quat::euler({p.spin * p.age, p.spin * p.age * 0.7f, 0}), {size, size, size});
    add(batches, p.shape, model, {1, 1, 1}, color, 0, p.glow);
  }
}

// A fan of glowing blades sweeping round the front of the character, the newest brightest.
void PlayEffects::addSwing(InstanceBatches& batches) const {
  const Looks::Swing& s = looks_.swing;
  const float progress = 1 - swingLeft_ / s.seconds;
  // The blade crosses in the first part of the time; the rest lets its trail fade where it passed.
  const float head = kSwingFrom + (kSwingTo - kSwingFrom) * std::min(1.0f, progress / 0.4f);
  // The length of a 10 degree arc plus 15 per cent, so neighbouring blades overlap: a radius of 10
  // gives about 2.
  const float length = s.radius * kSwingStep * kPi / 180 * 1.15f;
  for (int k = 0; k < kSwingSegments; ++k) {
    const float angle = head + kSwingStep * static_cast<float>(k);
    // The trail may not reach back past where the swing began. At progress 0.1 the head is at 125
    // degrees, so blades stand at 125, 135, 145 and 155, and the one at 165 ends the loop.
    if (angle > kSwingFrom) break;
    const float a = angle * kPi / 180;
    const Vec3 at = swingAt_ + Vec3{s.radius * std::cos(a), s.height, s.radius * std::sin(a)};
    Color color = s.color;
    // Two fades multiply, one along the trail and one over time: the fourth blade at progress 0.1
    // keeps 0.8 times 0.95, or 0.76 of the alpha.
    color.a *= (1 - static_cast<float>(k) / kSwingSegments) * (1 - 0.5f * progress);
    add(batches, Shape::Box, Mat4::trs(at, Quat::euler({0, 90 - angle, 0}), {1.6f, 0.25f, length}), {1, 1, 1},
        color, 0, true);
  }
}

void PlayEffects::addShield(InstanceBatches& batches) const {
  const Looks::Shield& s = looks_.shield;
  // The diameter breathes 1.2 times a second: radius 5 with a pulse of 0.1 swings between 9 and
  // 11.
  const float d = 2 * s.radius * (1 + s.pulse * std::sin(clock_ * 2 * kPi * 1.2f));
  add(batches, Shape::Sphere, Mat4::trs(character_ + Vec3{0, s.radius * 0.55f, 0}, Quat{}, {d, d, d}),
      {1, 1, 1}, s.color, MeshInstance::kRim, true);
}

}  // namespace ll
