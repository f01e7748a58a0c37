// World — the scene graph: object storage with generational ids, hierarchy, transforms, activation.
#include "engine/World.h"

#include <algorithm>

namespace ll {

// Takes the most recently freed slot, or adds one. A given parent must be alive, as it is not
// checked. The object starts with activeInHierarchy false and outside the collider index;
// refreshActivation brings both up to date.
ObjectId World::create(const std::string& name, ObjectId parent) {
  uint32_t index;
  if (!freeNodes_.empty()) {
    index = freeNodes_.back();
    freeNodes_.pop_back();
  } else {
    index = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back(std::make_unique<Node>());
  }
  Node& n = *nodes_[index];  // fresh, or recycled when its last object was destroyed
  n.gen = takeGeneration();
  n.order = nextOrder_++;
  // A new stamp, so that unmovedSince with any stamp taken before this creation answers false for
  // the slot's new object.
  n.moved = ++moves_;
  n.name = name;
  std::vector<uint32_t>& named = byName_[name];
  n.nameAt = static_cast<uint32_t>(named.size());
  named.push_back(index);
  ObjectId id{index, n.gen};
  n.orderedAt = static_cast<uint32_t>(ordered_.size());
  ordered_.push_back(id);  // orders only grow, so appending keeps the list in creation order
  orderedSeq_.push_back(n.order);
  ++live_;
  ++version_;
  if (parent.none()) {
    addRoot(id);
  } else {
    n.parent = parent;
    n.isTemplate = node(parent).isTemplate;
    node(parent).children.push_back(id);
  }
  return id;
}

uint32_t World::takeGeneration() {
  const uint32_t gen = nextGen_;
  // After UINT32_MAX the sequence goes on at 1.
  nextGen_ = nextGen_ == UINT32_MAX ? 1 : nextGen_ + 1;  // 0 means none
  return gen;
}

void World::continueIdsAfter(const World& previous) {
  nextGen_ = previous.nextGen_;
  firstGen_ = nextGen_;
}

void World::copyBuilt(const World& built, uint32_t shift) {
  // Only the generation moves, since slots keep their indexes: with a shift of 100, {3, 5} becomes
  // {3, 105}. A none id stays none.
  auto moved = [shift](auto id) { return id.gen == 0 ? id : decltype(id){id.index, id.gen + shift}; };
  // The squeeze rewrites rootAt in the nodes of `built`, so it has to happen before they are
  // copied below.
  roots_ = built.roots();  // first: squeezing out holes would renumber the nodes
  for (ObjectId& id : roots_) id = moved(id);
  nodes_.reserve(built.nodes_.size());
  for (const std::unique_ptr<Node>& from : built.nodes_) {
    Node& n = *nodes_.emplace_back(std::make_unique<Node>(*from));
    if (n.gen != 0) n.gen += shift;
    n.parent = moved(n.parent);
    for (ObjectId& child : n.children) child = moved(child);
    for (BehaviourId& b : n.behaviours) b = moved(b);
    if (n.button)
      for (OpBinding& binding : n.button->onPress) binding.target = moved(binding.target);
  }
  freeNodes_ = built.freeNodes_;
  for (uint32_t i = 0; i < built.behaviours_.size(); ++i) {
    // In an empty world add() hands out 0, 1, 2 and so on, the same indexes as in `built`, which
    // the shifted behaviour ids rely on.
    BehaviourSlot& to = behaviours_[behaviours_.add()];
    const BehaviourSlot& from = built.behaviours_[i];
    to.gen = from.gen == 0 ? 0 : from.gen + shift;
    to.owner = moved(from.owner);
    to.created = from.created;
    to.started = from.started;
  }
  freeBehaviours_ = built.freeBehaviours_;
  // These lists, like the free lists, hold bare slot indexes without generations, so they need no
  // shift.
  byName_ = built.byName_;
  ordered_ = built.ordered_;
  for (ObjectId& id : ordered_) id = moved(id);
  orderedSeq_ = built.orderedSeq_;
  orderedHoles_ = built.orderedHoles_;
  activeColliders_ = built.activeColliders_;
  for (ObjectId& id : activeColliders_) id = moved(id);
  moveLog_ = built.moveLog_;
  for (ObjectId& id : moveLog_) id = moved(id);
  // The copied nodes keep their `logged` numbers, which mean something only against the same
  // epoch.
  moveLogEpoch_ = built.moveLogEpoch_;
  moveLogFull_ = built.moveLogFull_;
  nextGen_ = built.nextGen_ + shift;
  firstGen_ = built.firstGen_ + shift;
  nextOrder_ = built.nextOrder_;
  moves_ = built.moves_;
  live_ = built.live_;
  version_ = built.version_;
}

std::vector<ObjectId> World::objectsInOrder() const {
  std::vector<ObjectId> out;
  out.reserve(live_);
  forEachInOrder([&](ObjectId id) { out.push_back(id); });
  return out;
}

// Squeezes out holes first, so callers never meet a none id here. The reference is to the live
// list, which later creations, removals and parent changes alter.
const std::vector<ObjectId>& World::roots() const {
  if (rootHoles_ > 0) compactRoots();
  return roots_;
}

void World::addRoot(ObjectId id) {
  node(id).rootAt = static_cast<uint32_t>(roots_.size());
  roots_.push_back(id);
}

// Works in place: `kept` never passes the entry being read. Each root that shifts down gets its
// new rootAt, which unlink uses to find it.
void World::compactRoots() const {
  size_t kept = 0;
  for (ObjectId id : roots_) {
    if (id.none()) continue;
    nodes_[id.index]->rootAt = static_cast<uint32_t>(kept);
    roots_[kept++] = id;
  }
  roots_.resize(kept);
  rootHoles_ = 0;
}

// ordered_ and orderedSeq_ are parallel and must shrink together, because forEachCreatedAfter
// searches one and reads the other at the same position.
void World::compactOrdered() {
  size_t kept = 0;
  for (size_t i = 0; i < ordered_.size(); ++i) {
    if (ordered_[i].none()) continue;
    node(ordered_[i]).orderedAt = static_cast<uint32_t>(kept);
    orderedSeq_[kept] = orderedSeq_[i];
    ordered_[kept++] = ordered_[i];
  }
  ordered_.resize(kept);
  orderedSeq_.resize(kept);
  orderedHoles_ = 0;
}

// Fills the gap with the last entry: taking slot 4 out of [4, 9, 7] leaves [7, 9], and slot 7 now
// has nameAt 0. The list therefore loses creation order. The node must still carry the name it was
// indexed under.
void World::forgetName(const Node& n) {
  std::vector<uint32_t>& named = byName_.find(n.name)->second;
  const uint32_t last = named.back();
  named[n.nameAt] = last;
  nodes_[last]->nameAt = n.nameAt;
  named.pop_back();
}

// The orderedSeq_ entry stays, so the binary search still sees a sorted list. Squeezing waits for
// more than 64 holes and more holes than live objects: with 10 live it comes at the 65th hole,
// with 200 at the 201st.
void World::forgetOrder(const Node& n) {
  ordered_[n.orderedAt] = {};
  if (++orderedHoles_ > 64 && orderedHoles_ > live_) compactOrdered();
}

// Leaves n.parent as it was, so the caller must relink or free the node at once. Taking out a
// child keeps its siblings in order.
void World::unlink(ObjectId id) {
  Node& n = node(id);
  if (n.parent.none()) {
    roots_[n.rootAt] = {};
    ++rootHoles_;
    // roots_.size() counts the holes too: 65 holes in a list of 129 are squeezed out, in a list of
    // 130 not yet.
    if (rootHoles_ > 64 && rootHoles_ > roots_.size() / 2) compactRoots();
    return;
  }
  auto& siblings = node(n.parent).children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
}

// The local transform is kept, so the object's place in the world can change. The parent must lie
// outside the child's own subtree, or walks up the parents would never end.
void World::setParent(ObjectId child, ObjectId parent) {
  unlink(child);
  Node& n = moving(child);
  n.parent = parent;
  if (parent.none()) {
    addRoot(child);
  } else {
    node(parent).children.push_back(child);
    n.isTemplate = node(parent).isTemplate;
  }
  refreshActivation(child);
}

void World::setActive(ObjectId id, bool on) {
  if (!alive(id)) return;
  Node& n = node(id);
  // Outside a propagation every flag already agrees with its parents, so an unchanged flag changes
  // nothing below it either.
  if (n.activeSelf == on && propagationDepth_ == 0) return;
  n.activeSelf = on;
  refreshActivation(id);
}

void World::refreshActivation(ObjectId id) {
  const Node& n = node(id);
  // A root counts as having an active parent unless it is a template. Below that the parent's flag
  // is taken as it stands, so it must already be right.
  bool parentActive = n.parent.none() ? !n.isTemplate : node(n.parent).activeInHierarchy;
  propagate(id, parentActive);
}

void World::propagate(ObjectId id, bool parentActive) {
  Node& n = node(id);
  bool now = parentActive && n.activeSelf && !n.isTemplate;
  bool changed = now != n.activeInHierarchy;
  n.activeInHierarchy = now;
  if (changed) {
    // The index is updated before the callback, so the callback finds activeColliders() in
    // agreement with the new flag.
    indexCollider(id);
    if (onActivation) onActivation(id, now);
  }
  // If the callback destroyed this object, recycle has emptied its child list and the visit ends
  // here.
  if (n.children.empty()) return;
  // The callback may change the subtree; the children as they were are visited, from a shared stack
  // rather than a copy each.
  ++propagationDepth_;
  // A position, not a pointer: nested visits may grow the stack and move its storage. With base 5
  // and three children, this visit owns entries 5 to 7 and nested ones start at 8.
  const size_t base = propagating_.size();
  propagating_.insert(propagating_.end(), n.children.begin(), n.children.end());
  const size_t count = propagating_.size() - base;
  for (size_t i = 0; i < count; ++i) {
    ObjectId child = propagating_[base + i];
    // The flag is read again for each child, because a callback during an earlier child may have
    // switched this object.
    if (alive(child)) propagate(child, node(id).activeInHierarchy);
  }
  propagating_.resize(base);
  --propagationDepth_;
}

void World::indexCollider(ObjectId id) {
  Node& n = node(id);
  const bool takesPart = n.collider && n.activeInHierarchy;
  // colliderAt is 0 or more exactly while the object is listed, so a call that changes nothing
  // stops here.
  if (takesPart == (n.colliderAt >= 0)) return;
  if (takesPart) {
    n.colliderAt = static_cast<int32_t>(activeColliders_.size());
    activeColliders_.push_back(id);
    // Logged without a new move stamp: the transform is unchanged, but the collider layout has
    // gained an object.
    logMove(n, id);
    return;
  }
  const ObjectId last = activeColliders_.back();
  activeColliders_[static_cast<size_t>(n.colliderAt)] = last;
  node(last).colliderAt = n.colliderAt;
  activeColliders_.pop_back();
  // Must come last: when the object is itself the last entry, the line that updates `last` has
  // just written to this same field.
  n.colliderAt = -1;
}

// A stale id is ignored. Only the top object is unlinked, since everything below it goes along
// with its parent.
void World::destroy(ObjectId id) {
  if (!alive(id)) return;
  unlink(id);
  std::vector<ObjectId>& stack = destroying_;  // kept between calls: a removal allocates nothing
  stack.push_back(id);
  while (!stack.empty()) {
    ObjectId cur = stack.back();
    stack.pop_back();
    Node& n = node(cur);
    for (ObjectId child : n.children) stack.push_back(child);
    for (BehaviourId b : n.behaviours) {
      BehaviourSlot& s = slot(b);
      s.instance.reset();
      s.gen = 0;
      freeBehaviours_.push_back(b.index);
    }
    // indexCollider reads this flag to decide that the object leaves the list. The index removals
    // must come before recycle, which wipes the name and positions they use.
    n.activeInHierarchy = false;  // gone, not hidden: nobody is told
    indexCollider(cur);
    forgetName(n);
    forgetOrder(n);
    recycle(n);  // generation 0: no id matches a free slot
    freeNodes_.push_back(cur.index);
    --live_;
    ++version_;
  }
}

// Back to a fresh node; its lists keep their storage for the next object in the slot, and its name stays
// until then, so that a call through a handle to the object it held can still say which one it was.
void World::recycle(Node& n) {
  // Moved out first, because assigning a fresh Node would drop their storage.
  std::vector<ObjectId> children = std::move(n.children);
  std::vector<BehaviourId> behaviours = std::move(n.behaviours);
  std::string name = std::move(n.name);
  const uint32_t gen = n.gen;
  n = Node{};
  children.clear();
  behaviours.clear();
  n.children = std::move(children);
  n.behaviours = std::move(behaviours);
  n.name = std::move(name);
  n.formerGen = gen;
}

const std::string& World::formerName(ObjectId id) const {
  static const std::string unknown;
  if (id.none() || id.index >= nodes_.size()) return unknown;
  const Node& n = *nodes_[id.index];
  // The generation 0 test matters because formerGen outlives the slot's reuse, when the name
  // already belongs to the next object.
  return n.gen == 0 && n.formerGen == id.gen ? n.name : unknown;
}

// Nobody is told through onActivation. The generation, order and move counters run on, so ids from
// before match nothing created later.
void World::clear() {
  nodes_.clear();
  byName_.clear();
  ordered_.clear();
  orderedSeq_.clear();
  orderedHoles_ = 0;
  freeNodes_.clear();
  roots_.clear();
  rootHoles_ = 0;
  activeColliders_.clear();
  // The nodes are already gone when the behaviours are destroyed, so alive() is false for every
  // object id by then.
  behaviours_.clear();
  freeBehaviours_.clear();
  markMoves();
  live_ = 0;
  ++version_;
}

void World::copyContent(ObjectId to, ObjectId from) {
  // The casts limit the assignment to the content part, leaving identity and links alone. The
  // collider index is not touched, so `to` should still be inactive; refreshActivation indexes it
  // when it turns active.
  static_cast<NodeContent&>(moving(to)) = static_cast<const NodeContent&>(node(from));
}

uint32_t World::Slots::add() {
  // A block holds 256 slots, so a new one is due whenever the count is a multiple of 256: index
  // 256 is slot 0 of block 1.
  if ((count_ & kMask) == 0) blocks_.push_back(std::make_unique<BehaviourSlot[]>(kMask + 1));
  return count_++;
}

// Behaviours go first to last, as they were made.
void World::Slots::clear() {
  // Reset by hand, since deleting an array destroys its elements last to first.
  for (uint32_t i = 0; i < count_; ++i) (*this)[i].instance.reset();
  blocks_.clear();
  count_ = 0;
}

BehaviourId World::attach(ObjectId owner, std::unique_ptr<Behaviour> instance) {
  uint32_t index;
  if (!freeBehaviours_.empty()) {
    index = freeBehaviours_.back();
    freeBehaviours_.pop_back();
  } else {
    index = behaviours_.add();
  }
  BehaviourSlot& s = behaviours_[index];
  // Clears the created and started flags a former behaviour left in the slot.
  s = BehaviourSlot{};
  const uint32_t gen = takeGeneration();
  s.gen = gen;
  s.instance = std::move(instance);
  s.owner = owner;
  BehaviourId id{index, gen};
  node(owner).behaviours.push_back(id);
  return id;
}

// ---- transforms

namespace {

// A point in a node's space, taken to its parent's.
Vec3 toParent(const Node& n, Vec3 p) {
  // Scale, then rotation, then offset: with scale 2, no rotation and position (10, 0, 0), the
  // point (1, 0, 0) becomes (12, 0, 0). placeIn undoes these in reverse.
  return n.rotation().rotate(scaleBy(p, n.scale())) + n.position();
}

}  // namespace

Quat World::worldRotation(ObjectId id) const {
  Quat q = node(id).rotation_;
  // Each ancestor multiplies on the left, so the rotation nearest the object applies first.
  for (ObjectId p = node(id).parent; !p.none(); p = node(p).parent) q = node(p).rotation_ * q;
  return q;
}

Vec3 World::worldScale(ObjectId id) const {
  Vec3 s = node(id).scale_;
  for (ObjectId p = node(id).parent; !p.none(); p = node(p).parent) s = scaleBy(s, node(p).scale_);
  return s;
}

Vec3 World::localToWorld(ObjectId id, Vec3 local) const {
  Vec3 p = local;
  for (ObjectId cur = id; !cur.none(); cur = node(cur).parent) p = toParent(node(cur), p);
  return p;
}

Vec3 World::worldPosition(ObjectId id) const {
  const Node& n = node(id);
  // Starts from the parent because position_ is already a point in the parent's space.
  return n.parent.none() ? n.position_ : localToWorld(n.parent, n.position_);
}

// `parent` must not be none; callers deal with roots themselves.
World::ParentFrame World::frameOf(ObjectId parent, Vec3 local) const {
  const Node& first = node(parent);
  ParentFrame f{first.position_, first.rotation_, first.scale_, toParent(first, local)};
  for (ObjectId cur = first.parent; !cur.none();) {
    const Node& n = node(cur);
    f.origin = toParent(n, f.origin);
    f.rotation = n.rotation_ * f.rotation;
    f.scale = scaleBy(f.scale, n.scale_);
    f.point = toParent(n, f.point);
    cur = n.parent;
  }
  return f;
}

void World::placeIn(Node& n, const ParentFrame& frame, Vec3 p) {
  const Vec3 s = frame.scale;
  const Vec3 local = frame.rotation.conjugate().rotate(p - frame.origin);
  // An axis with scale 0 gets 0 instead of a division by zero. With origin x 10, scale 2 and no
  // rotation, a target x of 16 gives a local 3.
  n.position_ = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}

void World::setWorldPosition(ObjectId id, Vec3 p) {
  Node& n = moving(id);
  if (n.parent.none()) {
    n.position_ = p;
    return;
  }
  // The point carried along by frameOf is not used here, hence the empty local.
  placeIn(n, frameOf(n.parent, {}), p);
}

void World::translate(ObjectId id, Vec3 d) {
  Node& n = moving(id);
  if (n.parent.none()) {
    n.position_ += d;
    return;
  }
  // Passing the object's own position makes frame.point its present world position.
  const ParentFrame frame = frameOf(n.parent, n.position_);
  placeIn(n, frame, frame.point + d);
}

void World::setWorldRotation(ObjectId id, Quat q) {
  Node& n = moving(id);
  // World rotation is the parent's times the local one, so the parent's conjugate, its inverse at
  // unit length, takes the parent's share out.
  n.rotation_ = n.parent.none() ? q.normalized() : (worldRotation(n.parent).conjugate() * q).normalized();
}

std::string World::path(ObjectId id) const {
  std::string out = node(id).name;
  for (ObjectId p = node(id).parent; !p.none(); p = node(p).parent) out = node(p).name + "/" + out;
  return out;
}

ObjectId World::findActive(const std::string& name) const {
  ObjectId best;
  auto it = byName_.find(name);
  if (it == byName_.end()) return best;
  uint64_t bestOrder = UINT64_MAX;
  for (uint32_t i : it->second) {
    const Node& n = *nodes_[i];
    // The name list is in no fixed order, so the lowest creation order has to be searched for:
    // among orders 12, 5 (inactive) and 8, the object with 8 wins.
    if (!n.activeInHierarchy || n.isTemplate || n.order >= bestOrder) continue;
    best = {i, n.gen};
    bestOrder = n.order;
  }
  return best;
}

}  // namespace ll
