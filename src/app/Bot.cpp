// Bot — `lumberlanes bot`: plays whole games headless through the player's controls and reports them.
#include "app/Bot.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/BotPlayer.h"
#include "engine/replay/ReplayFile.h"
#include "engine/save/AtomicFile.h"
#include "game/GameBehaviours.h"
#include "game/SaveKeys.h"
#include "platform/common/OptionParser.h"
#include "platform/common/ServicesNetwork.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/online/ServerGameServices.h"
#include "platform/standin/StandInGameServices.h"

namespace ll {

namespace {

using Json = nlohmann::ordered_json;

double peakRssMB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    std::getline(status, key);
  }
  return 0;
}

double currentRssMB() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double round2(double v) {
  return std::round(v * 100.0) / 100.0;
}

struct GameRecord {
  int score = 0, coins = 0, strikes = 0, rampStep = 0;
  double seconds = 0;
  int floor = 0, player = 0, rock = 0;
  bool cut = false;
};

// One bot session: the runner, the player and the bookkeeping of every game.
class BotRun {
 public:
  BotRun(const BotOptions& options, const std::string& prefsPath, std::ostream& err)
      : options_(options),
        runner_(describe(options, prefsPath)),
        player_(runner_.engine(), options.reaction),
        err_(err) {}

  // The bot's games spend and earn as a player's do: it keeps off a save a game is playing on.
  bool load(std::string& error) {
    error = runner_.refusal();
    if (!error.empty()) return false;
    SceneLoadResult result = runner_.load();
    if (!result.ok) error = result.message();
    return result.ok;
  }

  GameRecord play();
  // With a server: waits (a minute at most) for it to take and check the games' reports, and says how
  // that went; null without one.
  Json settleServices() {
    ServerGameServices* server = runner_.server();
    if (!server) return nullptr;
    const bool settled = server->drain(60, true);
    size_t rejected = 0;
    for (const PendingScore& score : server->pending())
      if (score.state == PendingScore::State::kRejected) ++rejected;
    return Json{{"settled", settled},
                {"unsent", server->unsent()},
                {"checking", server->checking()},
                {"rejected", rejected}};
  }
  size_t peakLive() const { return peakLive_; }
  uint64_t frames() { return engine().frameCount(); }

 private:
  static HeadlessDesc describe(const BotOptions& options, const std::string& prefsPath) {
    HeadlessDesc desc;
    desc.scenePath = options.scene;
    desc.prefsPath = prefsPath;
    desc.seed = options.seed;
    desc.transcript = false;  // nobody reads it, and a long game would only fill it
    desc.keepReplays = true;
    desc.adsAuto = !options.ads.empty();
    if (!options.services.empty()) desc.server = options.services;
    if (!options.record.empty())
      desc.onReplay = [folder = options.record, games = 0](const Replay& replay) mutable {
        std::string error;
        const std::string path = folder + "/game-" + std::to_string(++games) + ".llr";
        if (!AtomicFile(path).replace(ReplayFile::encode(replay), error))
          std::cerr << "lumberlanes bot: " << path << " could not be written (" << error << ")\n";
      };
    return desc;
  }
  Engine& engine() { return runner_.engine(); }
  ObjectId buttonFor(const std::string& op);
  bool waitFor(const std::string& op, double seconds, ObjectId& button);
  struct LifesView {
    BehaviourId id;
    std::array<const bool*, 3> life{};
    const Object* lostCanvas = nullptr;
  };
  const LifesView* lifes();
  template <class T>
  static const T* field(Behaviour& b, const std::string& name);
  static int lives(const LifesView* view);
  static bool gameOverShown(const LifesView* view);
  void attributeLoss(GameRecord& record, int lost);
  void frame();
  void pressIfShown(const std::string& op);
  void leave(GameRecord& record);

  BotOptions options_;
  HeadlessRunner runner_;
  BotPlayer player_;
  std::ostream& err_;
  size_t peakLive_ = 0;
  double nextSample_ = 600;
  LifesView lifes_;
};

ObjectId BotRun::buttonFor(const std::string& op) {
  const World& world = runner_.engine().world();
  for (ObjectId id : world.objectsInOrder()) {
    const Node& n = world.node(id);
    if (!n.button || !n.activeInHierarchy) continue;
    for (const OpBinding& b : n.button->onPress)
      if (b.op && b.op->name == op) return id;
  }
  return {};
}

// Runs frames until a control bound to `op` shows, as a player waits for a screen to appear.
bool BotRun::waitFor(const std::string& op, double seconds, ObjectId& button) {
  // A screen is there to be pressed only once a frame has shown it.
  for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
    this->frame();
    button = buttonFor(op);
    if (!button.none()) return true;
  }
  return false;
}

// The Lifes behaviour of the shown "UICanvas", looked up again only when the one held is gone or hidden;
// its flags are read through the pointers its fields give.
const BotRun::LifesView* BotRun::lifes() {
  Engine& e = engine();
  if (e.world().alive(lifes_.id) && e.activeInHierarchy(e.world().slot(lifes_.id).owner)) return &lifes_;
  lifes_ = {};
  const BehaviourKind* kind = e.registry().find("Lifes");
  ObjectId canvas = e.world().findActive("UICanvas");
  Behaviour* b = kind && !canvas.none() ? e.behaviour(canvas, kind) : nullptr;
  if (!b) return nullptr;
  lifes_.id = b->id();
  for (size_t k = 0; k < lifes_.life.size(); ++k)
    lifes_.life[k] = field<bool>(*b, "life" + std::to_string(k + 1));
  lifes_.lostCanvas = field<Object>(*b, "LostCanvas");
  return &lifes_;
}

template <class T>
const T* BotRun::field(Behaviour& b, const std::string& name) {
  const FieldInfo* f = b.kind()->field(name);
  if (!f) return nullptr;
  FieldPtr p = f->at(b);
  return std::holds_alternative<T*>(p) ? std::get<T*>(p) : nullptr;
}

int BotRun::lives(const LifesView* view) {
  if (!view) return 0;
  int count = 0;
  for (const bool* life : view->life) count += life && *life;
  return count;
}

bool BotRun::gameOverShown(const LifesView* view) {
  return view && view->lostCanvas && view->lostCanvas->activeInHierarchy();
}

// A lost life is put down to what left the lanes in the same frame: a rock, a log that sank onto the
// floor, or a log that ran into the character.
void BotRun::attributeLoss(GameRecord& record, int lost) {
  for (const BotPlayer::Gone& g : player_.gone()) {
    if (lost == 0) return;
    if (g.kind == BotPlayer::Kind::Rock) {
      ++record.rock, --lost;
    } else if (g.kind == BotPlayer::Kind::Log && g.y < 34.0f) {
      ++record.floor, --lost;
    } else if (g.kind == BotPlayer::Kind::Log && !g.struck) {
      ++record.player, --lost;
    }
  }
  record.floor += lost;  // nothing seen to blame: most likely a log past the character
}

void BotRun::frame() {
  runner_.frames(1);
  if (!options_.ads.empty() && runner_.ads().showing())
    options_.ads == "watch" ? runner_.ads().watch() : runner_.ads().close();
  // Nobody reads the services client's reports in a bot run; emptying them keeps a long game's memory flat.
  if (StandInGameServices* standIn = runner_.standIn()) standIn->clearReports();
  peakLive_ = std::max(peakLive_, engine().world().liveCount());
}

void BotRun::pressIfShown(const std::string& op) {
  if (ObjectId button = buttonFor(op); !button.none()) engine().press(button);
}

void BotRun::leave(GameRecord& record) {
  const int loads = engine().loads();
  ObjectId doubling;
  if (!options_.ads.empty() && !record.cut && waitFor("OnRewardedVideoShow", 3, doubling)) {
    engine().press(doubling);
    for (int frame = 0; frame < 60; ++frame) this->frame();  // the ad shows, and is watched or closed
  }
  ObjectId leaveButton;
  if (!record.cut && waitFor("OnGameStop", 10, leaveButton))
    engine().press(leaveButton);
  else
    engine().loadScene("Game");  // a game cut short has no leave control on screen
  for (int frame = 0; frame < 60 * 10 && engine().loads() == loads; ++frame) this->frame();
}

GameRecord BotRun::play() {
  GameRecord record;
  ObjectId playButton;
  if (!waitFor("OnGameStart", 10, playButton)) {
    record.cut = true;
    return record;
  }
  engine().press(playButton);
  player_.newGame();
  const double start = engine().playTime();
  int known = 3;
  // Looked up once a frame: the lives counted after a frame are what the next turn's check sees.
  const LifesView* view = lifes();
  while (!gameOverShown(view)) {
    frame();
    player_.act();
    view = lifes();
    const int now = lives(view);
    if (now < known) {
      if (options_.explain)
        err_ << Json{{"lifeLost", engine().playTime() - start},
                     {"lane", player_.lane()},
                     {"sees", player_.describe()}}
                    .dump()
             << "\n";
      attributeLoss(record, known - now);
      if (options_.bonuses) pressIfShown(now == 1 ? "OnImmortalityActive" : "OnPlusLifeBonus");
    }
    known = now;
    const double played = engine().playTime() - start;
    if (played >= nextSample_) {
      err_ << Json{{"playSeconds", std::round(played)},
                   {"rssMB", round2(currentRssMB())},
                   {"liveObjects", engine().world().liveCount()}}
                  .dump()
           << "\n";
      nextSample_ += 600;
    }
    if (played >= options_.maxSeconds) {
      record.cut = true;
      break;
    }
  }
  record.seconds = engine().playTime() - start;
  record.strikes = player_.strikes();
  record.rampStep = std::min(15, static_cast<int>(record.seconds / 15.0) + 1);
  leave(record);
  // Leaving runs play again while the screen fades, and a log may still score then: the game's figures
  // are final, and agree with the saved best, only once the scene has reloaded.
  record.score = runner_.prefs().getInt(keys::kCurScore);
  record.coins = runner_.prefs().getInt(keys::kCurMoney);
  nextSample_ = 600;
  return record;
}

Json gameLine(int game, const GameRecord& r) {
  Json line{{"game", game},
            {"score", r.score},
            {"coins", r.coins},
            {"seconds", round2(r.seconds)},
            {"livesLost", {{"floor", r.floor}, {"player", r.player}, {"rock", r.rock}}},
            {"strikes", r.strikes},
            {"rampStep", r.rampStep}};
  if (r.cut) line["cut"] = true;
  return line;
}

}  // namespace

bool parseBotOptions(const std::vector<std::string>& args, BotOptions& options, std::string& error) {
  OptionParser parser;
  parser.text("--scene", options.scene);
  parser.text("--prefs", options.prefs);
  parser.whole("--games", options.games, 1, 1000000);
  parser.whole("--seed", options.seed);
  parser.number("--reaction", options.reaction, 0, 10);
  parser.value("--max-seconds", "a number of seconds above 0", [&options](const std::string& v) {
    double seconds = 0;
    if (!OptionParser::readNumber(v, seconds) || seconds <= 0) return false;
    options.maxSeconds = seconds;
    return true;
  });
  parser.flag("--explain", options.explain);
  parser.text("--record", options.record);
  parser.value("--ads", "watch or close", [&options](const std::string& v) {
    options.ads = v;
    return v == "watch" || v == "close";
  });
  parser.flag("--bonuses", options.bonuses);
  parser.text("--services", options.services);
  error = parser.parse(args);
  if (error.empty() && !options.services.empty()) error = serverAddressProblem(options.services);
  if (error.empty() && !options.services.empty() && !servicesNetwork())
    error = "this build has no network client, so --services cannot be used";
  return error.empty();
}

int runBot(const BotOptions& options, std::ostream& out, std::ostream& err) {
  registerGameBehaviours();
  std::string prefs = options.prefs;
  std::filesystem::path scratch;
  if (prefs.empty()) {
    scratch = std::filesystem::temp_directory_path() / ("lumberlanes-bot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    prefs = (scratch / "prefs").string();
  }
  int status = 0;
  {
    BotRun run(options, prefs, err);
    std::string error;
    if (!run.load(error)) {
      err << error << "\n";
      status = 2;
    } else {
      const auto wallStart = std::chrono::steady_clock::now();
      double totalScore = 0, totalSeconds = 0;
      for (int game = 1; game <= options.games; ++game) {
        GameRecord r = run.play();
        out << gameLine(game, r).dump() << "\n" << std::flush;
        totalScore += r.score;
        totalSeconds += r.seconds;
      }
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
      const Json services = run.settleServices();
      if (!services.is_null()) out << Json{{"services", services}}.dump() << "\n";
      out << Json{{"games", options.games},
                  {"meanScore", round2(totalScore / options.games)},
                  {"meanSeconds", round2(totalSeconds / options.games)},
                  {"simSpeed", std::round(totalSeconds / std::max(wall, 1e-9))},
                  {"usPerFrame",
                   round2(wall * 1e6 / static_cast<double>(std::max<uint64_t>(run.frames(), 1)))},
                  {"peakLiveObjects", run.peakLive()},
                  {"peakRssMB", round2(peakRssMB())}}
                 .dump()
          << "\n";
    }
  }
  if (!scratch.empty()) std::filesystem::remove_all(scratch);
  return status;
}

}  // namespace ll
