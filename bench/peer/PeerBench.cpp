// PeerBench — the lanes workload that bench/peer/run.sh also runs in a peer engine: N trigger boxes
// running down three lanes, removed past the end and respawned, and 30 still zones counting entries and
// exits. Prints one JSON line: ll_peer_bench [N] [STEPS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "host/Behaviour.h"
#include "host/Registry.h"
#include "platform/common/EngineAssembly.h"

namespace ll {
namespace {

class LaneSpawner;

// Runs down its lane each physics step; past the end it is replaced by a fresh copy a lane's length back.
class LaneRunner : public Behaviour {
 public:
  float speed = 20;
  LaneSpawner* spawner = nullptr;
  void onStep() override;
  static void bind(Binder<LaneRunner>& b) { b.field("speed", &LaneRunner::speed); }
};

class ZoneCounter : public Behaviour {
 public:
  int32_t entries = 0, exits = 0;
  void onTriggerEnter(Object) override { ++entries; }
  void onTriggerExit(Object) override { ++exits; }
  static void bind(Binder<ZoneCounter>&) {}
};

// Lays out the zones and the runners, evenly spaced, and counts the physics steps.
class LaneSpawner : public Behaviour {
 public:
  Object runner, zone;
  int32_t count = 200, zonesPerLane = 10;
  float laneLength = 100, laneSpacing = 3, zoneSpacing = 8;

  int steps = 0;
  std::vector<Object> zones;

  void onStart() override {
    for (int lane = 0; lane < 3; ++lane)
      for (int k = 0; k < zonesPerLane; ++k)
        zones.push_back(spawn(zone, {laneX(lane), 0, zoneSpacing * (k - (zonesPerLane - 1) * 0.5f)}, {}));
    const int perLane = (count + 2) / 3;
    for (int i = 0; i < count; ++i) {
      const float z = laneLength * 0.5f - 0.137f - laneLength * static_cast<float>(i / 3) / perLane;
      respawn({laneX(i % 3), 0, z});
    }
  }
  void onStep() override { ++steps; }
  void respawn(Vec3 at) { spawn(runner, at, {}).behaviour<LaneRunner>()->spawner = this; }
  float end() const { return -laneLength * 0.5f; }
  float laneX(int lane) const { return laneSpacing * static_cast<float>(lane - 1); }
  int total(int32_t ZoneCounter::*counter) const {
    int n = 0;
    for (const Object& z : zones) n += z.behaviour<ZoneCounter>()->*counter;
    return n;
  }

  static void bind(Binder<LaneSpawner>& b) {
    b.field("runner", &LaneSpawner::runner);
    b.field("zone", &LaneSpawner::zone);
    b.field("count", &LaneSpawner::count);
    b.field("laneLength", &LaneSpawner::laneLength);
    b.field("laneSpacing", &LaneSpawner::laneSpacing);
    b.field("zonesPerLane", &LaneSpawner::zonesPerLane);
    b.field("zoneSpacing", &LaneSpawner::zoneSpacing);
  }
};

void LaneRunner::onStep() {
  object().translate({0, 0, -speed * rt().stepTime()});
  const Vec3 p = object().position();
  if (p.z >= spawner->end()) return;
  spawner->respawn({p.x, p.y, p.z + spawner->laneLength});
  remove(object());
}

int run(int count, int steps) {
  Registry::global().add<LaneRunner>("LaneRunner");
  Registry::global().add<ZoneCounter>("ZoneCounter");
  Registry::global().add<LaneSpawner>("LaneSpawner");
  AssemblyDesc desc;
  desc.prefsPath = (std::filesystem::temp_directory_path() / "ll-peer-bench.prefs").string();
  EngineAssembly host(std::move(desc));
  Engine& engine = host.engine();
  if (SceneLoadResult loaded = engine.loadFile(LL_SOURCE_DIR "/bench/peer/Lanes.json"); !loaded.ok) {
    std::fprintf(stderr, "%s\n", loaded.message().c_str());
    return 1;
  }
  auto* spawner = Object(&engine, engine.find("Spawner")).behaviour<LaneSpawner>();
  spawner->count = count;
  engine.frame();  // the layout, and the first step
  int frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (; spawner->steps < steps; ++frames) engine.frame();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "{\"engine\":\"lumberlanes\",\"n\":%d,\"steps\":%d,\"frames\":%d,\"usPerFrame\":%.2f,\"entries\":%d,"
      "\"exits\":%d}\n",
      count, spawner->steps, frames, seconds * 1e6 / frames, spawner->total(&ZoneCounter::entries),
      spawner->total(&ZoneCounter::exits));
  return 0;
}

}  // namespace
}  // namespace ll

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 200;
  const int steps = argc > 2 ? std::atoi(argv[2]) : 3000;
  if (count < 1 || steps < 2) {
    std::fprintf(stderr, "usage: ll_peer_bench [N >= 1] [STEPS >= 2]\n");
    return 2;
  }
  return ll::run(count, steps);
}
