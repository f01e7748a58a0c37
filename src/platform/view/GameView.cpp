// GameView — what a window shows of the running engine and how it answers.
#include "platform/view/GameView.h"

#include <algorithm>

#include "BuildConfig.h"
#include "engine/Engine.h"
#include "platform/common/EngineAssembly.h"
#include "platform/common/ReplayShelf.h"
#include "platform/standin/StandInGameServices.h"
#include "platform/view/CameraView.h"

namespace ll {

namespace {

constexpr Color kFocus{1, 0.85f, 0.2f, 1};

}  // namespace

GameView::GameView(EngineAssembly& assembly) : GameView(assembly.engine(), &assembly) {}

GameView::GameView(Engine& engine) : GameView(engine, nullptr) {}

GameView::GameView(Engine& engine, EngineAssembly* assembly)
    : engine_(engine),
      assembly_(assembly),
      display_(assembly ? &assembly->servicesDisplay() : nullptr),
      screens_(assembly ? std::make_unique<StandInScreens>(assembly->ads(), assembly->servicesDisplay())
                        : nullptr),
      board_(display_
                 ? std::make_unique<LeaderboardScreen>(*display_, LeaderboardLooks{}, config::kLeaderboard)
                 : nullptr),
      input_(engine, layout_, screens_.get()) {
  input_.setTaker([this](ObjectId button) { return take(button); });
  input_.setBoard(board_.get());
}

GameView::~GameView() = default;

void GameView::startGpuWork() {
  renderer_ = std::make_unique<Renderer>();
  renderer_->startPrograms();
  ui_ = std::make_unique<UiRenderer>();
  ui_->startProgram();
}

std::string GameView::init(const std::string& fontPath, const std::function<void(const std::string&)>& log,
                           const Looks& looks) {
  if (!renderer_) startGpuWork();
  if (std::string error = renderer_->init(looks); !error.empty()) return "The renderer failed: " + error;
  effects_ = std::make_unique<PlayEffects>(looks);
  widest_ = looks.fit.widest;
  looks_ = looks;
  if (std::string error = ui_->init(fontPath); !error.empty() && log) log("Text is not drawn: " + error);
  return "";
}

void GameView::setBoardLooks(LeaderboardLooks looks) {
  if (!display_) return;  // a view of a replay alone shows no board
  board_ = std::make_unique<LeaderboardScreen>(*display_, std::move(looks), config::kLeaderboard);
  input_.setBoard(board_.get());
}

void GameView::recognise(const Looks::Play& names) {
  names_ = names;
  camera_ = NamedObject(names.camera);
  framed_.clear();
  for (const std::string& name : names.framed) framed_.emplace_back(name);
  pops_.recognise(names);
  effects_->recognise(names);
}

void GameView::offerReplays(std::string scenePath) {
  replayScene_ = std::move(scenePath);
}

void GameView::watch(std::unique_ptr<ReplayScreen> replay) {
  watch_ = std::move(replay);
}

bool GameView::take(ObjectId button) {
  if (watch_) {
    watch_->press();
    return true;
  }
  if (button.none() || replayScene_.empty() || !assembly_) return false;
  const std::string& name = engine_.world().node(button).name;
  if (name == names_.watchReplay) {
    if (Replay game; engine_.recordingSoFar(game)) watchReplay(std::move(game));
    return true;
  }
  if (name == names_.bestReplay) {
    if (const ReplayShelf* shelf = assembly_->shelf()) watchFile(shelf->bestPath());
    return true;
  }
  return false;
}

void GameView::watchFile(const std::string& path) {
  Replay replay;
  if (std::string error = ReplayShelf::read(path, replay); !error.empty())
    return toast_.show("The replay cannot be shown: " + error + ".");
  watchReplay(std::move(replay));
}

void GameView::watchReplay(Replay replay) {
  auto screen = std::make_unique<ReplayScreen>(std::move(replay), 1, looks_);
  if (std::string error = screen->open(replayScene_); !error.empty())
    return toast_.show("The replay cannot be shown: " + error + ".");
  watch(std::move(screen));
}

// The replay's engine goes at once, and with it the process values it set: the game goes on with its
// own. A view of a replay alone keeps it, since that engine is the one it shows.
void GameView::endWatching() {
  watched_ = watch_->outcome();
  if (assembly_)
    watch_.reset();
  else
    kept_ = std::move(watch_);
}

void GameView::step(double realDt) {
  realDt_ = realDt;
  input_.update(realDt);
  toast_.update(realDt);
  renderer_->advance(static_cast<float>(realDt));
  if (watch_) {
    watch_->update(realDt);
    if (watch_->over()) endWatching();
    return;
  }
  if (!assembly_) return;  // a view of a replay alone plays nothing once it is over
  if (screens_) screens_->update(realDt);
  if (board_) board_->update(realDt);
  engine_.frame(realDt);
  // Nobody reads the services client's report record in a window; left to pile up, every report would
  // take new storage (and a long session's memory would grow).
  if (assembly_ && assembly_->standIn()) assembly_->standIn()->clearReports();
}

void GameView::draw(const UiScreen& screen, int framebufferWidth, int framebufferHeight) {
  UiScreen laid = screen;
  const ReplayShelf* shelf = assembly_ ? assembly_->shelf() : nullptr;
  laid.replays = shelf && !replayScene_.empty() && !watch_;
  laid.bestReplay = laid.replays && shelf->hasBest();
  if (watch_) {
    laid.safe.y1 -= looks_.replay.band;  // the badge's, above the game's interface
    laid.keyboard = false;               // the keys do not play a replay: no legend says they do
  }
  UiLayout& layout = watch_ ? watch_->layout() : layout_;
  layout_.setScreen(laid);
  layout.setScreen(laid);
  if (screens_) screens_->setScreen(screen);
  if (board_) board_->setScreen(screen);
  World& world = watch_ ? watch_->engine().world() : engine_.world();
  const PresentationFeed* feed = watch_ ? &watch_->feed() : feed_;
  // A screen that frames itself shows in the design area's own view: the fit would crop it out of line.
  const bool framed =
      std::any_of(framed_.begin(), framed_.end(), [&](NamedObject& n) { return !n.find(world).none(); });
  ObjectId shown = camera_.find(world);
  if (!world.alive(shown) || !world.node(shown).camera) shown = CameraView::findCamera(world);
  CameraView camera = CameraView::of(
      world, shown, static_cast<float>(framebufferWidth) / static_cast<float>(std::max(framebufferHeight, 1)),
      framed ? 0 : widest_);
  input_.setCamera(camera);
  if (feed) pops_.take(feed->events(), world, camera, layout);
  pops_.update(realDt_, world);
  effects_->update(static_cast<float>(realDt_));
  if (feed) effects_->take(feed->events(), world);
  const SceneAssets& assets = watch_ ? watch_->engine().assets() : engine_.assets();
  renderer_->draw(world, assets, camera, framebufferWidth, framebufferHeight,
                  {0, 0, framebufferWidth, framebufferHeight}, effects_.get());
  ui_->begin(screen, framebufferWidth, framebufferHeight);
  ui_->drawCanvases(layout, world);
  UiBox focus;
  if (ObjectId f = watch_ ? ObjectId{} : input_.focused(); !f.none() && layout_.boxOf(world, f, focus)) {
    const float grow = 14;
    ui_->shape({focus.x0 - grow, focus.y0 - grow - 12, focus.x1 + grow, focus.y1 + grow}, kFocus,
               UiRenderer::kOutline, 40);
  }
  pops_.draw(*ui_);
  if (watch_) {
    watch_->draw(*ui_, screen);
  } else {
    if (screens_) screens_->draw(*ui_);
    if (board_) board_->draw(*ui_);
  }
  toast_.draw(*ui_, screen);
  notice_.draw(*ui_);
  ui_->end();
}

}  // namespace ll
