// DesktopApp — the game in a desktop window: GLFW window and OpenGL ES 3.0 context, the host (preference
// store, stand-in ad and services clients, OpenAL audio, engine), and the display loop: one engine frame
// per display frame with the real frame time (clamped), the scene drawn, then the interface over it.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/replay/ReplayPlayback.h"
#include "platform/desktop/DesktopOptions.h"

namespace ll {

class Engine;
class PointerInput;
class HudPops;
class NoticeScreen;
class NoticeToast;
class PresentationFeed;

// `lumberlanes play`: the options after "play". With no display it says so in one sentence and returns 1.
int runDesktop(const std::vector<std::string>& args);

class DesktopApp {
 public:
  struct Times {
    double engine = 0, render = 0;  // CPU seconds of the last frame: engine frame, drawing submitted
    int drawCalls = 0;              // of the 3D view in the last frame
  };

  explicit DesktopApp(DesktopOptions options);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Opens the window and loads the scene. Empty on success, else one sentence for the user. A scene that
  // is refused leaves the window open on a notice (see notice()), and run() then ends with status 2.
  std::string open();
  // open() failed because of the save (another game has it, or may; it cannot be one) or of the replay
  // to show (damaged, of another version or scene).
  bool refused() const;
  bool running() const;
  // One display frame: events, input, the engine's frame, drawing, the script's due commands, swap.
  void frame();
  // Runs frames until the window closes or the script or screenshot ends it; the exit status.
  int run();

  Engine& engine();
  PointerInput& input();
  const HudPops& pops() const;           // the "+N" pops shown at the last frame
  const PresentationFeed& feed() const;  // what the last frame brought, for the screen to answer
  const NoticeToast& toast() const;      // what the window tells the player of the save
  const Times& times() const;
  const NoticeScreen& notice() const;  // what stops the game, shown over the window; empty while it plays
  double startupSeconds() const;       // from construction to the end of the first frame
  // What the last replay shown came to, once it is over (--replay, or a replay button of the game).
  const std::optional<ReplayOutcome>& watched() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace ll
