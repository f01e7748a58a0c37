// GameView — what a window shows of the running engine and how it answers.
#include "platform/view/GameView.h"

#include <algorithm>

#include "BuildConfig.h"
#include "engine/Engine.h"
#include "platform/common/EngineAssembly.h"
#include "platform/standin/StandInGameServices.h"
#include "platform/view/CameraView.h"

namespace ll {

namespace {

constexpr Color kFocus{1, 0.85f, 0.2f, 1};

}  // namespace

GameView::GameView(EngineAssembly& assembly)
    : engine_(assembly.engine()),
      standIn_(assembly.standIn()),
      display_(assembly.servicesDisplay()),
      screens_(assembly.ads(), assembly.servicesDisplay()),
      board_(std::make_unique<LeaderboardScreen>(display_, LeaderboardLooks{}, config::kLeaderboard)),
      input_(assembly.engine(), layout_, screens_) {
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
  if (std::string error = ui_->init(fontPath); !error.empty() && log) log("Text is not drawn: " + error);
  return "";
}

void GameView::setBoardLooks(LeaderboardLooks looks) {
  board_ = std::make_unique<LeaderboardScreen>(display_, std::move(looks), config::kLeaderboard);
  input_.setBoard(board_.get());
}

void GameView::recognise(const Looks::Play& names) {
  camera_ = names.camera;
  pops_.recognise(names);
  effects_->recognise(names);
}

void GameView::step(double realDt) {
  realDt_ = realDt;
  input_.update(realDt);
  screens_.update(realDt);
  board_->update(realDt);
  toast_.update(realDt);
  engine_.frame(realDt);
  // Nobody reads the services client's report record in a window; left to pile up, every report would
  // take new storage (and a long session's memory would grow).
  if (standIn_) standIn_->clearReports();
  renderer_->advance(static_cast<float>(realDt));
}

void GameView::draw(const UiScreen& screen, int framebufferWidth, int framebufferHeight) {
  layout_.setScreen(screen);
  screens_.setScreen(screen);
  board_->setScreen(screen);
  const World& world = engine_.world();
  CameraView camera = CameraView::of(
      world, CameraView::findCamera(world, camera_),
      static_cast<float>(framebufferWidth) / static_cast<float>(std::max(framebufferHeight, 1)));
  input_.setCamera(camera);
  if (feed_) pops_.take(feed_->events(), world, camera, layout_);
  pops_.update(realDt_, engine_.world());
  effects_->update(static_cast<float>(realDt_));
  if (feed_) effects_->take(feed_->events(), world);
  renderer_->draw(world, engine_.assets(), camera, framebufferWidth, framebufferHeight,
                  {0, 0, framebufferWidth, framebufferHeight}, effects_.get());
  ui_->begin(screen, framebufferWidth, framebufferHeight);
  ui_->drawCanvases(layout_, world);
  UiBox focus;
  if (ObjectId f = input_.focused(); !f.none() && layout_.boxOf(world, f, focus)) {
    const float grow = 14;
    ui_->shape({focus.x0 - grow, focus.y0 - grow - 12, focus.x1 + grow, focus.y1 + grow}, kFocus,
               UiRenderer::kOutline, 40);
  }
  pops_.draw(*ui_);
  screens_.draw(*ui_);
  board_->draw(*ui_);
  toast_.draw(*ui_, screen);
  notice_.draw(*ui_);
  ui_->end();
}

}  // namespace ll
