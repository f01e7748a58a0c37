// GameView — what a window shows of the running host and how it answers: the scene and its interface
// drawn letterboxed, the simulated ad and leaderboard screens over them, pointer and keys mapped onto
// them. Shared by the desktop window and the browser page; knows no window library.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/HudPops.h"
#include "platform/desktop/PlayEffects.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/SimScreens.h"
#include "platform/desktop/UiLayout.h"
#include "platform/desktop/UiRenderer.h"

namespace ll {

class HostAssembly;

class GameView {
 public:
  explicit GameView(HostAssembly& host);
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

  DesktopInput& input() { return input_; }
  const HudPops& pops() const { return pops_; }
  const UiLayout& layout() const { return layout_; }
  const SimScreens& screens() const { return screens_; }
  const Renderer::Stats& renderStats() const { return renderer_->stats(); }

 private:
  Engine& engine_;
  SimGameServices& services_;
  UiLayout layout_;
  SimScreens screens_;
  DesktopInput input_;
  HudPops pops_;
  const PresentationFeed* feed_ = nullptr;
  double realDt_ = 0;  // the last step's, for the pops
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<PlayEffects> effects_;
  std::unique_ptr<UiRenderer> ui_;
};

}  // namespace ll
