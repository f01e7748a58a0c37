// Physics — fixed-step rigid bodies, box overlaps, trigger entry/exit and contact-begin, tap rays.
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ll {

namespace {

// Boxes longer than this along z (floors, walls, lane-long zones) are few; a ray looks at each of them,
// so that the rest bound how far a box reaches beyond its low end.
constexpr float kLongSpan = 8;

bool takesPart(const World& world, ObjectId id) {
  if (!world.alive(id)) return false;
  const Node& n = world.node(id);
  return n.activeInHierarchy && !n.isTemplate;  // one being removed still collides until the frame ends
}

bool isAncestor(const World& world, ObjectId ancestor, ObjectId id) {
  for (ObjectId p = world.node(id).parent; !p.none(); p = world.node(p).parent)
    if (p == ancestor) return true;
  return false;
}

// An infinity or NaN anywhere makes the sum's difference with itself NaN.
bool finite(const Aabb& box) {
  float sum = box.min.x + box.min.y + box.min.z + box.max.x + box.max.y + box.max.z;
  return sum - sum == 0;
}

bool sameBox(const Aabb& a, const Aabb& b) {
  return a.min == b.min && a.max == b.max;
}

float& axis(Vec3& v, int i) {
  return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
float axis(const Vec3& v, int i) {
  return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

Vec3 absolute(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0, read as bits: every box's walk up its hierarchy asks.
bool identity(const Quat& q) {
  uint32_t w, x, y, z;
  std::memcpy(&w, &q.w, sizeof w);
  std::memcpy(&x, &q.x, sizeof x);
  std::memcpy(&y, &q.y, sizeof y);
  std::memcpy(&z, &q.z, sizeof z);
  return w == 0x3f800000u && ((x | y | z) & 0x7fffffffu) == 0;
}

// |q.rotate(axis)| for the three unit axes: the same arithmetic with the products by zero and one left
// out, which changes at most the sign of a zero, and the absolute value drops that.
void absoluteAxes(const Quat& q, Vec3& ax, Vec3& ay, Vec3& az) {
  const float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
  ax = absolute({1 - (q.y * y2 + q.z * z2), z2 * q.w + q.x * y2, -(y2 * q.w) + q.x * z2});
  ay = absolute({-(z2 * q.w) + q.y * x2, 1 - (q.z * z2 + q.x * x2), x2 * q.w + q.y * z2});
  az = absolute({y2 * q.w + q.z * x2, -(x2 * q.w) + q.z * y2, 1 - (q.x * x2 + q.y * y2)});
}

// Inlined into the step's loop, so the box stays in registers rather than going through memory.
[[gnu::always_inline]] inline Aabb boxOf(const World& world, ObjectId id) {
  const BoxCollider& c = *world.node(id).collider;
  // One walk up the hierarchy gathers what worldPosition, worldRotation and worldScale would each walk for.
  Vec3 centre = c.center, scale{1, 1, 1};
  Quat q;
  for (ObjectId cur = id; !cur.none();) {
    const Node& n = world.node(cur);
    if (identity(n.rotation())) {
      centre =
          scaleBy(centre, n.scale()) + n.position();  // what rotating by nothing gives, up to a zero's sign
    } else {
      centre = n.rotation().rotate(scaleBy(centre, n.scale())) + n.position();
      q = n.rotation() * q;
    }
    scale = scaleBy(scale, n.scale());
    cur = n.parent;
  }
  Vec3 half = absolute(scaleBy(c.size, scale)) * 0.5f;
  if (identity(q)) return {centre - half, centre + half};
  // The rotated box's half extents along each world axis, from the rotation's absolute columns.
  Vec3 ax, ay, az;
  absoluteAxes(q, ax, ay, az);
  Vec3 extent = ax * half.x + ay * half.y + az * half.z;
  return {centre - extent, centre + extent};
}

// Nearly sorted input, as a sweep list is from one step to the next, sorts in about one pass.
template <typename T, typename Less>
void insertionSort(std::vector<T>& list, Less less) {
  T* items = list.data();  // the bounds held apart: the loop writes through the same type
  const size_t count = list.size();
  for (size_t i = 1; i < count; ++i) {
    if (!less(items[i], items[i - 1])) continue;  // in place already: no copy out and back
    T item = items[i];
    size_t j = i;
    for (; j > 0 && less(item, items[j - 1]); --j) items[j] = items[j - 1];
    items[j] = item;
  }
}

// Distance along the unit ray to where it enters the box (0 when it starts inside), or -1 for a miss.
float rayEntry(const Aabb& box, Vec3 origin, Vec3 dir) {
  float enter = 0, leave = INFINITY;
  for (int i = 0; i < 3; ++i) {
    float o = axis(origin, i), d = axis(dir, i), lo = axis(box.min, i), hi = axis(box.max, i);
    if (std::fabs(d) < 1e-12f) {
      if (o < lo || o > hi) return -1;
      continue;
    }
    float t1 = (lo - o) / d, t2 = (hi - o) / d;
    enter = std::max(enter, std::min(t1, t2));
    leave = std::min(leave, std::max(t1, t2));
    if (enter > leave) return -1;
  }
  return enter;
}

}  // namespace

// ---- the step

void Physics::step(World& world, const Vec3& gravity, float dt, std::vector<ContactEvent>& out) {
  refreshCache(world);
  integrate(world, gravity, dt);
  layoutLog_ = world.markMoves();
  layoutStamp_ = world.moves();
  collect(world);
  findPairs(world);
  report(out);
  resolve(world);
  ++step_;
  fresh_ = false;
}

void Physics::refreshCache(const World& world) {
  if (cachedVersion_ == world.version()) return;
  cachedVersion_ = world.version();
  uint32_t slots = static_cast<uint32_t>(admitted_.size());
  world.forEachCreatedAfter(knownOrder_, [&](ObjectId id) {
    // A template's body never moves (a copy gets its own), and a template stays one.
    if (world.node(id).body && !world.node(id).isTemplate) bodies_.push_back(id);
    slots = std::max(slots, id.index + 1);
  });
  knownOrder_ = world.lastOrder();
  if (entryOf_.size() < slots) entryOf_.resize(slots, -1);
  if (boxes_.size() < slots) boxes_.resize(slots);
  if (admitted_.size() < slots) admitted_.resize(slots);
}

void Physics::integrate(World& world, Vec3 gravity, float dt) {
  size_t kept = 0;  // bodies that are gone leave the list here, keeping the others in creation order
  for (ObjectId id : bodies_) {
    if (!world.alive(id)) continue;
    bodies_[kept++] = id;
    RigidBodyData& body = *world.node(id).body;
    // A force on a body that sits this step out is dropped too, so it cannot fire on reactivation.
    Vec3 force = body.force;
    body.force = {};
    if (!takesPart(world, id)) continue;
    Vec3 accel = force * (body.mass > 0 ? 1 / body.mass : 1.0f);
    if (body.gravity) accel += gravity;
    body.velocity += accel * dt;
    world.translate(id, body.velocity * dt);
  }
  bodies_.resize(kept);
}

// `lastBox` is where the object was at the last step, or null when it did not take part in it. Inlined
// into both of collect's loops: a call for each of a dozen participants costs a tenth of the step.
[[gnu::always_inline]] inline void Physics::admit(const World& world, ObjectId id, const Aabb* lastBox) {
  if (!takesPart(world, id) || !world.node(id).collider) return;
  // Most colliders (the lanes' zones, the floor, a character between moves) stay put from step to step.
  BoxMemo& memo = boxes_[id.index];
  const bool recomputed = memo.gen != id.gen || !world.unmovedSince(id, memo.at);
  if (recomputed) {
    memo = {id.gen, world.moves(), boxOf(world, id), false};
    memo.finite = finite(memo.box);
  }
  if (!memo.finite) {  // a broken transform must not poison the sort
    broken_.push_back(id);
    return;
  }
  const Aabb box = memo.box;
  const Node& n = world.node(id);
  // A box kept from an earlier step is the one the last step had: only a move (which voids the memo)
  // changes a participant's box.
  bool moving = n.body.has_value() || (lastBox ? recomputed && !sameBox(*lastBox, box) : !fresh_);
  entries_.push_back({id, n.order, box, n.collider->trigger, n.body.has_value(), moving, !n.parent.none()});
  admitted_[id.index] = step_;
}

// Last step's participants go first, in last step's sweep order, so the sort has little left to do; only
// objects that arrived since come from the world's list.
void Physics::collect(const World& world) {
  std::swap(previous_, entries_);
  entries_.clear();
  broken_.clear();
  // The nodes are asked for a few objects ahead, so their cache misses overlap.
  constexpr size_t kAhead = 8;
  // Held apart from the lists being filled, so the loops need not reread their bounds after each append.
  const Entry* previous = previous_.data();
  const size_t count = previous_.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) world.prefetch(previous[i + kAhead].id);
    const Entry& last = previous[i];
    entryOf_[last.id.index] = -1;
    admit(world, last.id, &last.box);
  }
  const ObjectId* listed = world.activeColliders().data();
  const size_t listedCount = world.activeColliders().size();
  for (size_t i = 0; i < listedCount; ++i)
    if (admitted_[listed[i].index] != step_) admit(world, listed[i], nullptr);
  insertionSort(entries_, [](const Entry& l, const Entry& r) {
    return l.box.min.z != r.box.min.z ? l.box.min.z < r.box.min.z : l.order < r.order;
  });
  long_.clear();
  widest_ = 0;
  const Entry* entries = entries_.data();
  const size_t entryCount = entries_.size();
  for (size_t i = 0; i < entryCount; ++i) {
    const Entry& e = entries[i];
    entryOf_[e.id.index] = static_cast<int>(i);
    const float span = e.box.max.z - e.box.min.z;
    if (span > kLongSpan)
      long_.push_back(static_cast<uint32_t>(i));
    else
      widest_ = std::max(widest_, span);
  }
}

// Sort and sweep along z, the lanes' direction, where objects spread out most. Only the pairs that began
// or ended are sorted, so a step with many steady overlaps costs little more than finding them.
void Physics::findPairs(const World& world) {
  found_.clear();
  resting_.clear();
  // Held apart from the lists being filled, so the loops need not reread the list's bounds after each append.
  const Entry* entries = entries_.data();
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    const Entry& a = entries[i];
    for (size_t j = i + 1; j < count && entries[j].box.min.z < a.box.max.z; ++j) {
      const Entry& b = entries[j];
      if (!a.box.overlaps(b.box)) continue;
      if ((b.nested && isAncestor(world, a.id, b.id)) || (a.nested && isAncestor(world, b.id, a.id)))
        continue;
      const Entry& first = a.order < b.order ? a : b;
      const Entry& second = a.order < b.order ? b : a;
      found_.push_back({first.id, second.id, first.order, second.order});
      if (a.body != b.body && !a.trigger && !b.trigger) resting_.push_back(found_.back());
    }
  }
  began_.clear();
  ended_.clear();
  // The table's slots are asked for a few pairs ahead, so their cache misses overlap.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < found_.size(); ++i) {
    if (i + kAhead < found_.size()) pairs_.prefetch(found_[i + kAhead]);
    if (pairs_.mark(found_[i], step_)) began_.push_back(found_[i]);
  }
  pairs_.dropUnmarked(step_, ended_);
  std::sort(began_.begin(), began_.end());
  std::sort(ended_.begin(), ended_.end());
  std::sort(resting_.begin(), resting_.end());
}

void Physics::report(std::vector<ContactEvent>& out) const {
  auto triggerEvent = [](ContactEvent::Kind kind, const Entry& a, const Entry& b) {
    return a.trigger ? ContactEvent{kind, a.id, b.id} : ContactEvent{kind, b.id, a.id};
  };
  for (const Pair& p : ended_) {
    const Entry* a = participant(p.a);
    const Entry* b = participant(p.b);
    if (a && b && (a->trigger || b->trigger)) out.push_back(triggerEvent(ContactEvent::TriggerExit, *a, *b));
  }
  for (const Pair& p : began_) {
    const Entry& a = *participant(p.a);
    const Entry& b = *participant(p.b);
    if (a.trigger || b.trigger)
      out.push_back(triggerEvent(ContactEvent::TriggerEnter, a, b));
    else if (a.moving || b.moving)
      out.push_back({ContactEvent::Contact, a.id, b.id});
  }
}

// Pushes each solid body out of the static colliders it sinks into, along the axis of least depth,
// and stops its motion into them. It stays in the overlap list, so a resting body begins no new contact.
void Physics::resolve(World& world) {
  for (const Pair& p : resting_) {
    Entry* a = &entries_[static_cast<size_t>(entryOf_[p.a.index])];
    Entry* b = &entries_[static_cast<size_t>(entryOf_[p.b.index])];
    if (b->body) std::swap(a, b);
    if (!a->box.overlaps(b->box)) continue;
    int best = -1;
    float depth = INFINITY;
    for (int i : {1, 0, 2}) {  // ties go to the vertical: resting on a floor is the common case
      float d = std::min(axis(a->box.max, i), axis(b->box.max, i)) -
                std::max(axis(a->box.min, i), axis(b->box.min, i));
      if (d < depth) {
        depth = d;
        best = i;
      }
    }
    float centreA = axis(a->box.min, best) + axis(a->box.max, best);
    float centreB = axis(b->box.min, best) + axis(b->box.max, best);
    float sign = centreA >= centreB ? 1.0f : -1.0f;
    Vec3 push;
    axis(push, best) = sign * depth;
    world.translate(a->id, push);
    a->box.min += push;
    a->box.max += push;
    float& v = axis(world.node(a->id).body->velocity, best);
    if (v * sign < 0) v = 0;
  }
}

const Physics::Entry* Physics::participant(ObjectId id) const {
  if (id.index >= entryOf_.size() || entryOf_[id.index] < 0) return nullptr;
  const Entry& e = entries_[static_cast<size_t>(entryOf_[id.index])];
  return e.id == id ? &e : nullptr;
}

void Physics::clear() {
  *this = Physics{};
}

// ---- queries

Aabb Physics::worldBox(const World& world, ObjectId id) {
  return boxOf(world, id);
}

// The nearest hit so far; ties go to the object created first.
struct Physics::RayHit {
  ObjectId best;
  uint64_t order = 0;
  float t;
  void consider(ObjectId id, uint64_t idOrder, const Aabb& box, Vec3 origin, Vec3 dir) {
    const float at = rayEntry(box, origin, dir);
    if (!(at >= 0) || at > t || (!best.none() && at == t && idOrder > order)) return;
    best = id;
    t = at;
    order = idOrder;
  }
};

// A tap aims at what the player sees, and frames move objects between steps. The last step's sweep gives
// the boxes of what has not moved since, in order along z, so a ray looks only at those its span along z
// can reach; what moved or arrived since is in the world's move log, and its boxes are taken afresh.
ObjectId Physics::raycast(const World& world, Vec3 origin, Vec3 direction, float maxDistance) const {
  float len = length(direction);
  if (!(len > 0)) return {};
  const Vec3 dir = direction * (1 / len);
  RayHit hit{{}, 0, maxDistance};
  const float sum = origin.x + origin.y + origin.z + dir.x + dir.y + dir.z;
  if (!layoutHolds(world) || !(sum - sum == 0)) {
    rayAll(world, origin, dir, hit);
    return hit.best;
  }
  raySweep(world, origin, dir, hit);
  rayMoved(world, origin, dir, hit);
  return hit.best;
}

// The sweep's layout still describes the world: a step has run on it, and the move log it started has
// kept every move since.
bool Physics::layoutHolds(const World& world) const {
  return layoutLog_ != 0 && world.moveLogEpoch() == layoutLog_ && !world.moveLogFull();
}

bool Physics::unmovedEntry(const World& world, const Entry& e) const {
  return world.alive(e.id) && world.node(e.id).colliderAt >= 0 && world.unmovedSince(e.id, layoutStamp_);
}

void Physics::raySweep(const World& world, Vec3 origin, Vec3 dir, RayHit& hit) const {
  auto take = [&](const Entry& e) {
    if (unmovedEntry(world, e)) hit.consider(e.id, e.order, e.box, origin, dir);
  };
  for (uint32_t i : long_) take(entries_[i]);
  for (ObjectId id : broken_)
    if (world.alive(id) && world.node(id).colliderAt >= 0 && world.unmovedSince(id, layoutStamp_))
      hit.consider(id, world.node(id).order, boxOf(world, id), origin, dir);
  // A box reaches at most `widest_` beyond its low end (with room for rounding); the long ones are done.
  const float reach = widest_ + 1e-3f + 1e-5f * (std::fabs(origin.z) + widest_);
  const Entry* first = entries_.data();
  const Entry* end = first + entries_.size();
  auto lowEndBelow = [](const Entry& e, float z) { return e.box.min.z < z; };
  const Entry* from = std::lower_bound(first, end, origin.z - reach, lowEndBelow);
  if (std::fabs(dir.z) < 1e-12f) {  // across the lanes: only boxes that span the ray's z
    for (const Entry* e = from; e != end && e->box.min.z <= origin.z; ++e) take(*e);
  } else if (dir.z > 0) {
    // The ray reaches a box's low end no sooner than this, so past the nearest hit nothing nearer is left.
    for (const Entry* e = from; e != end && !((e->box.min.z - origin.z) / dir.z > hit.t); ++e) take(*e);
  } else {
    const Entry* to = std::upper_bound(first, end, origin.z + reach,
                                       [](float z, const Entry& e) { return z < e.box.min.z; });
    for (const Entry* e = to; e != first;) {
      --e;
      if ((e->box.min.z + reach - origin.z) / dir.z > hit.t) break;
      take(*e);
    }
  }
}

// Objects that moved, changed parent or arrived since the step, and every collider below them.
void Physics::rayMoved(const World& world, Vec3 origin, Vec3 dir, RayHit& hit) const {
  std::vector<ObjectId>& stack = rayStack_;
  for (ObjectId moved : world.moveLog()) {
    if (!world.alive(moved)) continue;
    stack.push_back(moved);
    while (!stack.empty()) {
      const ObjectId id = stack.back();
      stack.pop_back();
      const Node& n = world.node(id);
      stack.insert(stack.end(), n.children.begin(), n.children.end());
      if (n.colliderAt >= 0) hit.consider(id, n.order, boxOf(world, id), origin, dir);
    }
  }
}

// Every collider taking part, its box taken now.
void Physics::rayAll(const World& world, Vec3 origin, Vec3 dir, RayHit& hit) {
  const std::vector<ObjectId>& listed = world.activeColliders();
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < listed.size(); ++i) {
    if (i + kAhead < listed.size()) world.prefetch(listed[i + kAhead]);
    const Node& n = world.node(listed[i]);
    if (!n.collider || n.isTemplate) continue;
    hit.consider(listed[i], n.order, boxOf(world, listed[i]), origin, dir);
  }
}

}  // namespace ll
