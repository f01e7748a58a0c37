// BotPlayer — a headless player: watches the lanes as a player sees them and presses the lane buttons.
#include "app/BotPlayer.h"

#include <algorithm>
#include <cmath>

#include "game/Lanes.h"

namespace ll {

namespace {
// Reading of the strike, as a player learns it: the blade meets objects near this z, about this long
// after the button goes down, and a swing takes this long before the next one is worth starting.
constexpr float kStrikeZ = -23.0f;
constexpr float kLead = 0.25f;
constexpr float kSwing = 0.25f;
// The latest moment a log can still be struck before it reaches the character.
constexpr float kLastChance = 0.12f;
constexpr float kBodyBackZ = -31.5f;
constexpr float kBladeFarZ = -16.0f;
// A rock this close in time to the character's front must not find the character in its lane.
constexpr float kPlayerFrontZ = -25.0f;
constexpr float kDodge = 0.45f;

const char* const kLaneOps[3] = {"cntrl1", "cntrl2", "cntrl3"};

bool kindOfTag(const std::string& tag, BotPlayer::Kind& kind) {
  if (tag == "Wood1" || tag == "Wood2" || tag == "Wood3") return kind = BotPlayer::Kind::Log, true;
  if (tag == "Rock1" || tag == "Rock2" || tag == "Rock3") return kind = BotPlayer::Kind::Rock, true;
  if (tag == "Coin1" || tag == "Coin3" || tag == "Coin5" || tag == "x2Coin")
    return kind = BotPlayer::Kind::Coin, true;
  if (tag == "Heart") return kind = BotPlayer::Kind::Heart, true;
  return false;
}

// Objects travel at their lane's x, and the character stands at one of three points.
int nearest(const float (&xs)[lanes::kCount], float x) {
  int best = 0;
  for (int k = 1; k < lanes::kCount; ++k)
    if (std::fabs(xs[k] - x) < std::fabs(xs[best] - x)) best = k;
  return best;
}
}  // namespace

BotPlayer::BotPlayer(Engine& engine, double reaction) : engine_(engine), reaction_(reaction) {}

void BotPlayer::newGame() {
  seen_.clear();
  gone_.clear();
  players_.clear();
  buttons_ = {};
  helpClose_ = {};
  busyUntil_ = 0;
  strikes_ = 0;
  pending_.clear();
  nextPress_ = 0;
  scannedVersion_ = ~0ull;
  knownOrder_ = 0;
  candidates_.clear();
  const World& world = engine_.world();
  for (ObjectId id : world.objectsInOrder()) {
    const Node& n = world.node(id);
    if (n.tag == "Player") players_.push_back(id);
    if (!n.button) continue;
    for (const OpBinding& b : n.button->onPress) {
      if (b.op && b.op->name == "OnHelpClosed") helpClose_ = id;
      for (int k = 0; k < 3; ++k)
        if (b.op && b.op->name == kLaneOps[k] && buttons_[static_cast<size_t>(k)].none())
          buttons_[static_cast<size_t>(k)] = id;
    }
  }
}

// Each object is listed once, so the search may start anywhere: it starts where the last one was
// found, as the objects are usually met in the order they were first seen.
BotPlayer::Seen* BotPlayer::find(ObjectId id, size_t& next) {
  const size_t count = seen_.size();
  for (size_t k = 0; k < count; ++k) {
    const size_t i = next + k < count ? next + k : next + k - count;
    if (seen_[i].id == id) {
      next = i + 1;
      return &seen_[i];
    }
  }
  return nullptr;
}

int BotPlayer::laneOf(float x) const {
  return nearest(lanes::kSpawnX, x);
}

int BotPlayer::characterLane() const {
  for (ObjectId id : players_)
    if (engine_.activeInHierarchy(id)) return nearest(lanes::kCharacterX, engine_.position(id).x);
  return 1;
}

// Tracks every lane object: new ones are noticed only after the reaction time, speeds are read off
// their motion between frames, and those that vanished are kept for one frame in gone_.
void BotPlayer::look() {
  const World& world = engine_.world();
  if (world.version() != scannedVersion_) {
    scannedVersion_ = world.version();
    std::erase_if(candidates_, [&](ObjectId id) { return !world.alive(id); });
    world.forEachCreatedAfter(knownOrder_, [&](ObjectId id) {
      Kind kind;
      if (!world.node(id).isTemplate && kindOfTag(world.node(id).tag, kind)) candidates_.push_back(id);
    });
    knownOrder_ = world.lastOrder();
  }
  for (Seen& s : seen_) s.present = false;
  const float dt = engine_.frameTime();
  size_t next = 0;
  for (ObjectId id : candidates_) {
    if (!world.alive(id)) continue;
    const Node& n = world.node(id);  // checked once, read for all that follows
    if (!n.activeInHierarchy || n.removing) continue;
    const Vec3 p = world.worldPosition(id);
    Seen* it = find(id, next);
    if (!it) {
      Kind kind;
      kindOfTag(n.tag, kind);
      seen_.push_back({id, kind, laneOf(p.x), p.z, p.y, laneSpeed_, false, true});
      continue;
    }
    if (dt > 0 && it->z > p.z) {
      it->speed = (it->z - p.z) / dt;
      laneSpeed_ = std::max(laneSpeed_, it->speed);
    }
    it->z = p.z;
    it->y = p.y;
    it->present = true;
  }
  gone_.clear();
  for (const Seen& s : seen_)
    if (!s.present) gone_.push_back({s.kind, s.z, s.y, s.struck});
  std::erase_if(seen_, [](const Seen& s) { return !s.present; });
}

float BotPlayer::timeToStrike(const Seen& s) const {
  return (s.z - kStrikeZ) / std::max(s.speed, 1.0f);
}

// A rock between the character's back and the far end of the blade's reach, in that lane.
bool BotPlayer::rockInTheWay(int lane) const {
  for (const Seen& s : seen_)
    if (s.kind == Kind::Rock && s.lane == lane && s.z > kBodyBackZ && s.z < kBladeFarZ + s.speed * lag())
      return true;
  return false;
}

bool BotPlayer::rockNear(int lane, float from, float to) const {
  for (const Seen& s : seen_) {
    if (s.kind != Kind::Rock || s.lane != lane) continue;
    const float t = timeToStrike(s);
    if (t >= from && t <= to) return true;
  }
  return false;
}

// The noticed object of a kind that reaches the strike point first, if it does so within `horizon`.
BotPlayer::Seen* BotPlayer::mostUrgent(Kind kind, float horizon) {
  Seen* best = nullptr;
  for (Seen& s : seen_) {
    if (s.kind != kind || s.struck) continue;
    const float t = timeToStrike(s);
    if (t < -kSwing || t > horizon) continue;
    if (!best || t < timeToStrike(*best)) best = &s;
  }
  return best;
}

// A lane no rock is about to reach, the preferred one if it is safe, else the nearest safe one.
int BotPlayer::safeLane(int preferred) const {
  const float reach = (kStrikeZ - kPlayerFrontZ) / std::max(laneSpeed_, 1.0f);
  auto safe = [&](int lane) { return !rockNear(lane, -reach - kSwing, kDodge + lag() + kSwing); };
  if (safe(preferred)) return preferred;
  for (int d = 1; d < 3; ++d)
    for (int lane : {preferred - d, preferred + d})
      if (lane >= 0 && lane < 3 && safe(lane)) return lane;
  return preferred;
}

std::vector<std::string> BotPlayer::describe() const {
  static const char* const names[] = {"log", "rock", "coin", "heart"};
  std::vector<std::string> out;
  for (const Seen& s : seen_)
    if (s.z < 0)
      out.push_back(std::string(names[static_cast<int>(s.kind)]) + " " + std::to_string(s.lane) + " z" +
                    std::to_string(static_cast<int>(s.z)) + (s.struck ? " struck" : ""));
  for (const Gone& g : gone_)
    out.push_back(std::string("gone ") + names[static_cast<int>(g.kind)] + " z" +
                  std::to_string(static_cast<int>(g.z)) + " y" + std::to_string(static_cast<int>(g.y)) +
                  (g.struck ? " struck" : ""));
  return out;
}

// A decision reaches the button only `reaction` seconds later, as a player's hand follows the eye.
void BotPlayer::press(int lane) {
  pending_.push_back({engine_.playTime() + reaction_, lane});
  busyUntil_ = engine_.playTime() + reaction_ + kSwing;
}

void BotPlayer::pressDue() {
  while (reacting() && pending_[nextPress_].at <= engine_.playTime() + 1e-6) {
    ObjectId button = buttons_[static_cast<size_t>(pending_[nextPress_++].lane)];
    if (button.none()) continue;
    engine_.press(button);
    ++strikes_;
  }
  if (reacting()) return;
  pending_.clear();  // keeps its storage: the queue allocates nothing once it has held its most
  nextPress_ = 0;
}

void BotPlayer::act() {
  look();
  if (engine_.timeScale() == 0) return closeHelp();
  pressDue();
  if (reacting()) return;  // still reacting to what it saw
  decide();
  pressDue();
}

// A new player's first game waits under the help card; the bot has read it.
void BotPlayer::closeHelp() {
  if (engine_.alive(helpClose_) && engine_.activeInHierarchy(helpClose_)) engine_.press(helpClose_);
}

// Anticipates its own lag: everything it plans is for the moment its press will land.
void BotPlayer::decide() {
  const int lane = characterLane();
  const double now = engine_.playTime();
  // A swing at a log is seen through: moving away mid-swing would let the log reach the floor.
  if (now < busyUntil_ && engine_.alive(target_) && !engine_.world().node(target_).removing) return;
  // A log left alone costs a life, so a log due now is struck. A rock in front of it is let past
  // first while the log can still wait; if it cannot, striking costs the one life either way would.
  Seen* log = mostUrgent(Kind::Log, kLead + lag());
  if (log && rockInTheWay(log->lane) && timeToStrike(*log) > kLastChance + lag()) log = nullptr;
  if (log) {
    log->struck = true;
    press(log->lane);
    target_ = log->id;
    return;
  }
  const float reach = (kStrikeZ - kPlayerFrontZ) / std::max(laneSpeed_, 1.0f);
  if (rockNear(lane, -reach - kSwing, kDodge + lag())) {
    const Seen* next = mostUrgent(Kind::Log, 3.0f);
    const int target = safeLane(next ? next->lane : (lane + 1) % 3);
    if (target != lane) press(target), target_ = {};
    return;
  }
  if (now < busyUntil_) return;
  for (Kind kind : {Kind::Heart, Kind::Coin}) {
    Seen* pickup = mostUrgent(kind, kLead + lag());
    if (!pickup || rockInTheWay(pickup->lane) || rockNear(pickup->lane, -kSwing, kSwing + kLead + lag()))
      continue;
    const Seen* soon = mostUrgent(Kind::Log, kLead + lag() + kSwing);
    if (soon && soon->lane != pickup->lane) continue;
    pickup->struck = true;
    press(pickup->lane);
    target_ = {};
    return;
  }
}

}  // namespace ll
