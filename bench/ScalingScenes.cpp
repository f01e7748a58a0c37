// ScalingScenes — the worlds ScalingBench measures, shared with the test that checks they do their work:
// lanes of moving objects at constant density, and crowded lanes full of overlapping pairs.
#include "ScalingScenes.h"

#include <algorithm>

#include "host/Registry.h"

namespace ll::bench {

namespace {

constexpr float kSpacing = 3;  // between objects of one lane: a third of N per lane, N units long
constexpr float kCrowded = 0.5f;
constexpr float kLaneX[3] = {-2, 0, 2};

// Travels down its lane each physics step, like a log.
class Runner : public Behaviour {
 public:
  float speed = 20;
  void onStep() override { object().translate({0, 0, -speed * rt().stepTime()}); }
  static void bind(Binder<Runner>& b) { b.field("speed", &Runner::speed); }
};

// A lane object template, a floor, and one trigger zone across the lanes every 60 units of length.
std::string scalingScene(int objects) {
  std::string zones;
  const int count = std::max(1, objects / 20);
  for (int i = 0; i < count; ++i)
    zones += R"(,{"name":"Zone","position":[0,0.5,)" + std::to_string(static_cast<float>(i) * 60) +
             R"(],"collider":{"size":[6,1,1],"trigger":true}})";
  return R"({"scene":"Scaling","objects":[{"name":"Floor","position":[0,-0.5,0],"collider":{"size":[8,1,1e6]}})" +
         zones + R"(],"templates":[{"name":"Box","position":[0,0.5,0],"collider":{"size":[1.2,1,1.2]},
           "behaviours":[{"type":"Runner"}]}]})";
}

}  // namespace

void registerScalingKinds() {
  Registry::global().add<Runner>("Runner");
}

Lanes::Lanes(int objects) : bench(scalingScene(objects)), length(static_cast<float>(objects) / 3 * kSpacing) {
  templ = bench.any("Box");
  for (int i = 0; i < objects; ++i) spawn(static_cast<float>(i / 3) * kSpacing, i % 3);
  bench.engine().frame();
}

void Lanes::spawn(float z, int lane) {
  live.push_back(bench.engine().spawn(templ, {kLaneX[lane], 0.5f, z}, {}));
}

int Lanes::churn() {
  Engine& engine = bench.engine();
  int replaced = 0;
  while (!live.empty() && engine.position(live.front()).z < 0) {
    engine.remove(live.front());
    live.pop_front();
    spawn(length, replaced++ % 3);
  }
  return replaced;
}

CrowdedLanes::CrowdedLanes(int objects, bool replacing)
    : length(static_cast<float>(objects) / 3 * kCrowded), replace(replacing) {
  for (int i = 0; i < objects; ++i) boxes.push_back(add(i, static_cast<float>(i / 3) * kCrowded));
}

ObjectId CrowdedLanes::add(int i, float z) {
  ObjectId id = world.create("Box");
  world.setLocalPosition(id, {kLaneX[i % 3], 0.5f, z});
  world.node(id).collider = BoxCollider{{}, {1.2f, 1, 1.2f}, i % 7 == 0};
  world.refreshActivation(id);
  return id;
}

void CrowdedLanes::step() {
  for (size_t i = 0; i < boxes.size(); ++i) {
    Vec3 p = world.node(boxes[i]).position();
    p.z -= (i / 3) % 2 ? 0.3f : 0.2f;
    if (p.z >= 0 || !replace) {
      if (p.z < 0) p.z += length;
      world.setLocalPosition(boxes[i], p);
      continue;
    }
    world.destroy(boxes[i]);
    boxes[i] = add(static_cast<int>(i), p.z + length);
  }
  events.clear();
  physics.step(world, {0, -9.81f, 0}, 0.02f, events);
}

}  // namespace ll::bench
