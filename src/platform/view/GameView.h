// GameView — what a window shows of the running engine and how it answers: the scene and its interface
// drawn letterboxed, the stand-in ad and leaderboard screens over them, pointer and keys mapped onto
// them; a replay shown in place of the game (the game-over card's and the menu's replay buttons, or a
// window that only shows one). Shared by the desktop window and the browser page; knows no window library.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/view/HudPops.h"
#include "platform/view/LeaderboardScreen.h"
#include "platform/view/NamedObject.h"
#include "platform/view/NoticeScreen.h"
#include "platform/view/NoticeToast.h"
#include "platform/view/PlayEffects.h"
#include "platform/view/PointerInput.h"
#include "platform/view/Renderer.h"
#include "platform/view/ReplayScreen.h"
#include "platform/view/StandInScreens.h"
#include "platform/view/UiLayout.h"
#include "platform/view/UiRenderer.h"

namespace ll {

class EngineAssembly;
class StandInGameServices;

class GameView {
 public:
  explicit GameView(EngineAssembly& assembly);
  // A view of an engine with no stand-in clients of its own: a window that only shows a replay.
  explicit GameView(Engine& engine);
  ~GameView();
  GameView(const GameView&) = delete;
  GameView& operator=(const GameView&) = delete;

  // Starts what the GPU can do while the host loads its scene: compiling the shader programs. init()
  // finishes it, and starts it itself when this was not called. The context must be current.
  void startGpuWork();
  // Makes the GL objects; the context must be current. "" or what failed. Text that cannot be drawn
  // is not fatal: `log` hears why.
  std::string init(const std::string& fontPath, const std::function<void(const std::string&)>& log,
                   const Looks& looks = {});
  // Input, the ad screens and the engine's frame, for `realDt` seconds of real time.
  void step(double realDt);
  // The frame into a framebuffer of this size, the interface laid out on `screen` (see
  // UiLayout::screenFor); the input's mapping follows it.
  void draw(const UiScreen& screen, int framebufferWidth, int framebufferHeight);

  // What happened in play each frame (points, pickups), for the pops that answer it; none: no pops.
  void setFeed(const PresentationFeed* feed) { feed_ = feed; }
  // A message drawn over everything from the next frame on (the game cannot go on).
  void showNotice(NoticeScreen notice) { notice_ = std::move(notice); }
  const NoticeScreen& notice() const { return notice_; }
  // A sentence over the game for a few seconds, from the next frame on (what became of the save).
  void showToast(std::string text) { toast_.show(std::move(text)); }
  const NoticeToast& toast() const { return toast_; }
  // The looks of the world's leaderboard screen, shown in place of the stand-in's local one when the
  // services client has the world's boards (data/leaderboard.json; the defaults until this is called).
  void setBoardLooks(LeaderboardLooks looks);
  LeaderboardScreen& board() { return *board_; }
  const LeaderboardScreen& board() const { return *board_; }
  // The scene's names that the camera, the pops and the effects look for (after init).
  void recognise(const Looks::Play& names);

  // The replays the game's own buttons (named in looks.json) show, on the scene at `scenePath`: the game
  // under way (the game-over card's) and the best game kept beside the save (the menu's).
  void offerReplays(std::string scenePath);
  // Shows an opened replay in place of the game until it is over; the game stands still meanwhile.
  void watch(std::unique_ptr<ReplayScreen> replay);
  bool watching() const { return watch_ != nullptr; }
  const ReplayScreen* replay() const { return watch_.get(); }
  // What the last replay shown came to, once it is over.
  const std::optional<ReplayOutcome>& watched() const { return watched_; }

  PointerInput& input() { return input_; }
  const HudPops& pops() const { return pops_; }
  const UiLayout& layout() const { return layout_; }
  const StandInScreens* screens() const { return screens_.get(); }  // null without stand-in clients
  const Renderer::Stats& renderStats() const { return renderer_->stats(); }

 private:
  GameView(Engine& engine, EngineAssembly* assembly);
  // A press the view answers itself: any while a replay shows, or a replay button.
  bool take(ObjectId button);
  void watchFile(const std::string& path);
  void watchReplay(Replay replay);
  void endWatching();

  Engine& engine_;
  EngineAssembly* assembly_;
  UiLayout layout_;
  ServicesDisplay* display_;                  // null without clients of its own
  std::unique_ptr<StandInScreens> screens_;   // the same
  std::unique_ptr<LeaderboardScreen> board_;  // the same
  PointerInput input_;
  HudPops pops_;
  NoticeScreen notice_;
  NoticeToast toast_;
  const PresentationFeed* feed_ = nullptr;
  NamedObject camera_;               // the camera drawn from, when the scene names one
  float widest_ = 0;                 // the widest aspect whose view reaches further at the sides (Looks::Fit)
  std::vector<NamedObject> framed_;  // screens shown uncropped (Looks::Play::framed)
  double realDt_ = 0;                // the last step's, for the pops
  Looks looks_;
  Looks::Play names_;
  std::string replayScene_;              // empty: the game's buttons show no replays
  std::unique_ptr<ReplayScreen> watch_;  // shown now
  std::unique_ptr<ReplayScreen> kept_;   // a view of a replay alone: its engine, once over
  std::optional<ReplayOutcome> watched_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<PlayEffects> effects_;
  std::unique_ptr<UiRenderer> ui_;
};

}  // namespace ll
