// WebApp — the game in a browser page: a WebGL2 canvas that fills the viewport, the shared host and view
// driven by the browser's animation frames, and the page's life (resized, rotated, hidden, closed).
#pragma once
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "platform/common/FrameSteps.h"
#include "platform/view/ScreenNarration.h"
#include "platform/view/UiLayout.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebStorage.h"

namespace ll {

class GameView;
class EngineAssembly;
class PresentationFeed;
class WebAudio;

class WebApp {
 public:
  // Asks whether a services server served the page, then opens the game in it and hands its frames to
  // the browser; the page lives on after this returns 0. A game that cannot start shows why.
  static int start();

  ~WebApp();

  // The page's game once started, else null: what a test build's probe reads.
  static WebApp* running();
  EngineAssembly& assembly() { return *assembly_; }
  GameView& view() { return *game_; }
  double pixelRatio() const { return pixelRatio_; }
  // Milliseconds of the last frame spent in our code: the page's layout when it changed, the engine's
  // frame and the drawing submitted.
  double frameMs() const { return frameMs_; }

 private:
  WebApp() = default;
  void run(bool server);  // with the boards of the server that served the page, or the stand-in's
  std::string open(bool server);
  void frame(double nowMs);
  void layOut();  // the canvas's size and the screen the interface lays out on
  void fitCanvas();
  void putAway();    // hidden or unfocused: pause as the desktop does, and keep the save
  void keepSaves();  // what the stores wrote, into the browser's storage

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  std::unique_ptr<WebAudio> audio_;
  std::unique_ptr<PresentationFeed> feed_;  // hears the plays on their way to the audio
  std::unique_ptr<EngineAssembly> assembly_;
  std::unique_ptr<GameView> game_;
  std::unique_ptr<WebInput> input_;
  std::unique_ptr<ScreenNarration> narration_;  // the page's live region hears it
  double lastMs_ = -1;
  FrameSteps steps_;       // the display's rhythm: exact steps a recording stores as runs
  double pixelRatio_ = 1;  // framebuffer pixels per CSS pixel
  double frameMs_ = 0;
  int width_ = 0, height_ = 0;
  UiScreen screen_;
  bool firstFrame_ = true;
};

}  // namespace ll
