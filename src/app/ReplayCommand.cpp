// ReplayCommand — `lumberlanes replay FILE`.
#include "app/ReplayCommand.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/replay/ReplayRunner.h"
#include "game/GameBehaviours.h"
#include "platform/common/DefaultScene.h"
#include "platform/common/OptionParser.h"
#include "platform/common/ReplayShelf.h"

namespace ll {

namespace {

using Json = nlohmann::ordered_json;

double round2(double v) {
  return std::round(v * 100.0) / 100.0;
}

int refuse(std::ostream& out, std::ostream& err, const std::string& file, const std::string& why) {
  out << Json{{"file", file}, {"error", why}}.dump() << "\n";
  err << "lumberlanes replay: " << file << ": " << why << "\n";
  return 2;
}

}  // namespace

int runReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || args.front().starts_with("--")) {
    err << "lumberlanes replay: name a replay file: " << kReplayUsage << "\n";
    return 2;
  }
  const std::string file = args.front();
  std::string scene;
  OptionParser parser;
  parser.text("--scene", scene);
  if (std::string error = parser.parse({args.begin() + 1, args.end()}); !error.empty()) {
    err << "lumberlanes replay: " << error << "\n";
    return 2;
  }
  if (scene.empty()) scene = defaultScenePath();
  if (scene.empty())
    return refuse(out, err, file, "data/scenes/Game.json was not found; name a scene with --scene");

  Replay replay;
  if (std::string error = ReplayShelf::read(file, replay); !error.empty())
    return refuse(out, err, file, error);

  registerGameBehaviours();
  const auto start = std::chrono::steady_clock::now();
  ReplayRunDesc desc;
  desc.scenePath = scene;
  const ReplayOutcome outcome = runReplay(replay, desc);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (outcome.status == ReplayOutcome::kRefused) return refuse(out, err, file, outcome.error);

  const ReplayResult& r = outcome.result;
  const bool matches = outcome.status == ReplayOutcome::kMatches;
  Json line{{"file", file},
            {"score", r.score},
            {"coins", r.coins},
            {"seconds", round2(r.seconds)},
            {"frames", r.frames},
            {"reports", r.reports.count},
            {"matches", matches},
            {"simSpeed", std::round(r.seconds / std::max(wall, 1e-9))},
            {"usPerFrame", round2(wall * 1e6 / std::max<double>(r.frames, 1))}};
  if (!matches) {
    const ReplayResult& rec = replay.result;
    line["recorded"] = {{"score", rec.score},
                        {"coins", rec.coins},
                        {"seconds", round2(rec.seconds)},
                        {"frames", rec.frames},
                        {"reports", rec.reports.count}};
  }
  out << line.dump() << "\n";
  return matches ? 0 : 1;
}

}  // namespace ll
