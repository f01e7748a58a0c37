// SceneInstances — the scene's meshes as the frame's instances, kept from frame to frame.
#include "platform/view/SceneInstances.h"

#include <algorithm>
#include <cmath>

namespace ll {

namespace {

constexpr float kTau = 6.2831853f;

bool listed(const std::vector<std::string>& names, const std::string& name) {
  return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void SceneInstances::collect(const World& world, const SceneAssets& assets, const Looks& looks, Vec3 eye,
                             float clock, InstanceBatches& batches) {
  // Another world or another scene's assets: nothing kept holds for them. Move stamps only rise.
  if (&world != world_ || &assets != assets_ || world.firstGeneration() != firstGeneration_ ||
      world.moves() < stamp_) {
    std::fill(entries_.begin(), entries_.end(), Entry{});
    world_ = &world;
    assets_ = &assets;
    firstGeneration_ = world.firstGeneration();
  }
  stamp_ = world.moves();
  fallback_.color = {0.8f, 0.8f, 0.8f, 1};
  const Frame frame{&world, &assets, &looks, eye, clock, &batches};
  for (ObjectId root : world.roots()) visit(frame, root, Mat4{}, 0, false);
}

SceneInstances::Entry& SceneInstances::entry(uint32_t index) {
  if (index >= entries_.size()) entries_.resize(std::max<size_t>(index + 1, entries_.size() * 2));
  return entries_[index];
}

void SceneInstances::visit(const Frame& frame, ObjectId id, const Mat4& parent, int flags, bool parentMoved) {
  const Node& n = frame.world->node(id);
  if (!n.activeInHierarchy || n.isTemplate) return;
  Entry& e = entry(id.index);
  if (e.gen != id.gen) meet(frame, n, id.gen, e);
  flags |= e.own;
  // A coin turns to the eye and sways with the clock: placed anew each frame, with what it carries.
  const bool moved =
      parentMoved || e.coin || !e.placed || e.flags != flags || !frame.world->unmovedSince(id, e.stamp);
  if (moved) place(frame, n, parent, flags, e);
  if (e.drawn) {
    e.instance.sizeScroll[3] = n.mesh->scroll;  // belts scroll without moving
    frame.batches->add(e.shape, e.pass, e.instance);
  }
  if (n.children.empty()) return;
  const Mat4 model = e.model;  // the entries may grow under the children
  for (ObjectId child : n.children) visit(frame, child, model, flags, moved);
}

// What a node's content gives once and for all: its tag's flags, its mesh's shape, pass and material.
void SceneInstances::meet(const Frame& frame, const Node& n, uint32_t gen, Entry& e) const {
  e = Entry{};
  e.gen = gen;
  const Looks& looks = *frame.looks;
  if (listed(looks.rim.tags, n.tag)) e.own |= MeshInstance::kRim;
  e.coin = listed(looks.coins.tags, n.tag);
  if (e.coin) e.own |= MeshInstance::kGlint;
  e.drawn = n.mesh && n.mesh->size.x != 0 && n.mesh->size.y != 0 && n.mesh->size.z != 0;
  if (!e.drawn) return;
  const MeshData& mesh = *n.mesh;
  e.shape = mesh.shape;
  e.mesh = Mat4::trs(mesh.center, Quat::euler(mesh.rotation), mesh.size);
  auto found = frame.assets->materials.find(mesh.material);
  const Material& material = found != frame.assets->materials.end() ? found->second : fallback_;
  e.pass = material.color.a < 0.999f                     ? InstanceBatches::kBlended
           : listed(looks.shadow.without, mesh.material) ? InstanceBatches::kOpaque
                                                         : InstanceBatches::kCaster;
  e.instance = MeshInstance::of(Mat4{}, mesh, material, material.color, 0);
}

void SceneInstances::place(const Frame& frame, const Node& n, const Mat4& parent, int flags, Entry& e) const {
  if (e.coin) {
    // Facing the eye, swaying either side, instead of the edge-on angle it has in play.
    const Looks::Coins& coins = frame.looks->coins;
    const Vec3 to = frame.eye - n.position();
    const float sway = coins.sway * std::sin(kTau * frame.clock / coins.period + n.position().x * 0.3f);
    const float yaw = std::atan2(to.x, to.z) / kDegToRad + sway;
    e.model = parent * Mat4::trs(n.position(), Quat::euler({0, yaw, 0}), n.scale());
  } else {
    e.model = parent * Mat4::trs(n.position(), n.rotation(), n.scale());
  }
  if (e.drawn) e.instance.place(e.model * e.mesh, flags);
  e.placed = true;
  e.flags = flags;
  e.stamp = stamp_;
}

}  // namespace ll
