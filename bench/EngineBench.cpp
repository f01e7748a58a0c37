// EngineBench — the cost of one frame: 200 active objects, 30 moving colliders, 20 per-frame behaviours.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchEngine.h"
#include "host/Registry.h"

namespace ll {
namespace {

// Shuttles its object back and forth along z each physics step, like a lane object that never leaves.
class Shuttle : public Behaviour {
 public:
  float speed = 20;
  void onStep() override {
    Vec3 p = object().position();
    if (p.z < -40 || p.z > 40) speed = -speed;
    object().translate({0, 0, -speed * rt().stepTime()});
  }
  static void bind(Binder<Shuttle>& b) { b.field("speed", &Shuttle::speed); }
};

// Spins its object each frame, like a coin.
class Spinner : public Behaviour {
 public:
  void onFrame() override { object().rotateSelf({0, 100 * rt().frameTime(), 0}); }
  static void bind(Binder<Spinner>&) {}
};

std::string benchScene() {
  std::string objects;
  auto add = [&](const std::string& json) { objects += (objects.empty() ? "" : ",") + json; };
  for (int i = 0; i < 30; ++i)
    add(R"({"name":"Mover)" + std::to_string(i) + R"(","position":[)" + std::to_string((i % 3) * 15) +
        ",34," + std::to_string(-40 + i * 2.7) +
        R"(],"collider":{"size":[3,3,3]},"behaviours":[{"type":"Shuttle","fields":{"speed":)" +
        std::to_string(14 + i % 5) + "}}]}");
  for (int i = 0; i < 20; ++i)
    add(R"({"name":"Spinner)" + std::to_string(i) + R"(","behaviours":[{"type":"Spinner"}]})");
  add(R"({"name":"Floor","position":[0,20,0],"collider":{"size":[60,1,100]}})");
  for (int i = 0; i < 149; ++i) add(R"({"name":"Prop)" + std::to_string(i) + R"("})");
  return R"({"scene":"Bench","objects":[)" + objects + "]}";
}

void BM_Frame(benchmark::State& state) {
  Registry::global().add<Shuttle>("Shuttle");
  Registry::global().add<Spinner>("Spinner");
  bench::BenchEngine bench(benchScene());
  if (!bench.ok()) {
    state.SkipWithError("bench scene failed to load");
    return;
  }
  Engine& engine = bench.engine();
  engine.frame();
  for (auto _ : state) engine.frame();
  state.counters["objects"] = static_cast<double>(engine.world().liveCount());
  state.counters["participants"] = static_cast<double>(engine.physics().participantCount());
}
BENCHMARK(BM_Frame);

}  // namespace
}  // namespace ll

BENCHMARK_MAIN();
