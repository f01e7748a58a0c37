// DesktopApp — the game in a desktop window.
#include "platform/desktop/DesktopApp.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "engine/Engine.h"
#include "engine/save/PrefStore.h"
#include "platform/common/DefaultScene.h"
#include "platform/common/EngineAssembly.h"
#include "platform/common/FrameSteps.h"
#include "platform/common/ReplayShelf.h"
#include "platform/desktop/LogFile.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/Script.h"
#include "platform/desktop/StartupProbe.h"
#include "platform/view/GameView.h"
#include "platform/view/OpenAlAudio.h"
#include "platform/view/PointerInput.h"
#include "platform/view/PresentationFeed.h"
#include "platform/view/ScreenCues.h"

namespace ll {

namespace {

// Opens an OpenGL ES window, builds the sound, host and game view behind it, and runs frames until
// the window is closed, a script quits or a requested screenshot is taken. One State holds it all;
// the GLFW callbacks reach it through the window's user pointer, and scripted keys go through the
// same onKey as real ones. A frame polls input, steps the game, draws, runs the script and then
// presents. open() must return an empty string before run() is called; after an error the
// destructor takes down whatever was already built.
constexpr const char* kFont = LL_FONT_ATLAS;  // baked by the build from the DejaVu font
constexpr double kMaxFrame = 0.1;  // a longer stall (a dragged window) is not played as one big frame

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void printLine(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

// Returns false and leaves out unset for a key without a game action. The letters A, S and D
// double the left, down and right arrows.
bool keyAction(int key, KeyAction& out) {
  switch (key) {
    case GLFW_KEY_LEFT:
    case GLFW_KEY_A:
      out = KeyAction::Lane1;
      return true;
    case GLFW_KEY_DOWN:
    case GLFW_KEY_S:
      out = KeyAction::Lane2;
      return true;
    case GLFW_KEY_RIGHT:
    case GLFW_KEY_D:
      out = KeyAction::Lane3;
      return true;
    case GLFW_KEY_P:
      out = KeyAction::Pause;
      return true;
    case GLFW_KEY_ESCAPE:
      out = KeyAction::Back;
      return true;
    default:
      return false;
  }
}

std::string utf8(unsigned int c) {
  std::string out;
  const auto more = [&](int shift) { out += static_cast<char>(0x80 | ((c >> shift) & 0x3f)); };
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6)), more(0);
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12)), more(6), more(0);
  } else if (c < 0x110000) {
    out += static_cast<char>(0xf0 | (c >> 18)), more(12), more(6), more(0);
  }
  return out;
}

// Names match exactly, in lower case; others give GLFW_KEY_UNKNOWN, which runCommand reports.
// "enter" and "tab" are listed although keyAction does not know them, because onKey handles those
// two itself.
int scriptKey(const std::string& name) {
  static const std::pair<const char*, int> kNames[] = {{"left", GLFW_KEY_LEFT},   {"down", GLFW_KEY_DOWN},
                                                       {"right", GLFW_KEY_RIGHT}, {"a", GLFW_KEY_A},
                                                       {"s", GLFW_KEY_S},         {"d", GLFW_KEY_D},
                                                       {"p", GLFW_KEY_P},         {"escape", GLFW_KEY_ESCAPE},
                                                       {"enter", GLFW_KEY_ENTER}, {"tab", GLFW_KEY_TAB}};
  for (const auto& [n, key] : kNames)
    if (name == n) return key;
  return GLFW_KEY_UNKNOWN;
}

GLFWwindow* createWindow(const DesktopOptions& o) {
  // A null monitor makes a normal window, so full screen without a primary monitor falls back to
  // the width and height from the options.
  GLFWmonitor* monitor = o.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
  int width = o.width, height = o.height;
  if (monitor) {
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    // Taking the monitor's current size keeps full screen from switching its video mode.
    width = mode->width;
    height = mode->height;
  }
  // EGL first (what phones and the software renderer speak best), then the window system's own API;
  // multisampling when it is offered.
  for (int api : {GLFW_EGL_CONTEXT_API, GLFW_NATIVE_CONTEXT_API})
    for (int samples : {4, 0}) {
      // Hints persist between attempts, so each one starts from the defaults. The order is EGL
      // with 4 samples, EGL with none, native with 4, native with none, and the first window
      // created wins.
      glfwDefaultWindowHints();
      glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
      glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
      glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
      glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
      glfwWindowHint(GLFW_SAMPLES, samples);
      glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
      if (GLFWwindow* w = glfwCreateWindow(width, height, "Lumber Lanes", monitor, nullptr)) return w;
    }
  return nullptr;
}

}  // namespace

struct DesktopApp::State {
  DesktopOptions options;
  Clock::time_point created = Clock::now();
  double startup = 0;
  StartupProbe probe;
  bool glfwUp = false;
  GLFWwindow* window = nullptr;

  std::unique_ptr<EngineAssembly> assembly;  // its save's lock first of all
  std::unique_ptr<LogFile> log;              // before everything that writes to it
  std::unique_ptr<OpenAlAudio> audio;
  std::unique_ptr<PresentationFeed> feed;  // hears the plays on their way to the audio
  ScreenCues cues;
  Engine* engine = nullptr;
  std::unique_ptr<GameView> game;
  PointerInput* input = nullptr;
  // A start refused for the save: the window shows why on its own, with no game behind it.
  std::unique_ptr<UiRenderer> refusedUi;
  NoticeScreen refusedNotice;
  Script script;
  bool hasScript = false;

  double lastTime = 0, clock = 0;  // clock: the clamped frame times added up
  FrameSteps steps;                // the display's rhythm: exact steps a recording stores as runs
  bool quit = false, firstFrame = true;
  int status = 0;
  Times times;
  int fbWidth = 0, fbHeight = 0;

  std::string openHost();
  std::string openWindow();
  std::string showRefusal(const std::string& refusal);
  void drawRefusal();
  // The game's frame: the engine's step, the audio that follows it, the drawing.
  void playFrame(double dt);
  std::string openReplay();
  Looks looksOf(const std::string& scene);
  std::string openView(const Looks& looks);
  void endOfReplay();
  bool replayAlone() const { return !options.replay.empty(); }
  bool badReplay = false;
  void onKey(int key, int mods);
  void runScript();
  void runCommand(const ScriptCommand& cmd);
  ObjectId findButton(const std::string& pathOrName) const;
  void fail(const std::string& line) {
    printLine(line);
    status = 1;
  }
  // The window stays open on a plain message until the player closes it; the details go to the log.
  void rejectScene(const SceneLoadResult& loaded) {
    log->write(loaded.message());
    const NoticeScreen notice = NoticeScreen::sceneRejected(
        "Reinstalling the game mends this; what is wrong is written in " + log->path() + ".");
    printLine(notice.title() + ": " + notice.text());
    game->showNotice(notice);
    status = 2;
  }
};

// ---- window and engine assembly

DesktopApp::DesktopApp(DesktopOptions options) : s_(std::make_unique<State>()) {
  s_->options = std::move(options);
}

DesktopApp::~DesktopApp() {
  // The view (GL objects, input feeding the engine) goes while its context and assembly live; the window
  // last.
  s_->game.reset();
  s_->refusedUi.reset();
  s_->assembly.reset();
  s_->feed.reset();
  s_->audio.reset();
  if (s_->window) glfwDestroyWindow(s_->window);
  if (s_->glfwUp) glfwTerminate();
}

// The save's lock is taken first of all, before the window, the log and the audio: a second game on
// the same save learns it is refused having built nothing, and leaves the playing game's log alone.
std::string DesktopApp::State::openHost() {
  assembly = std::make_unique<EngineAssembly>(options.prefs);
  probe.mark("save", StartupProbe::Share::Ours);
  if (std::string refusal = assembly->refusal(); !refusal.empty()) return refusal;
  const std::string prefsPath = options.prefs.empty() ? PrefStore::defaultPath() : options.prefs;
  log = std::make_unique<LogFile>(LogFile::besideSave(prefsPath), options.verbose);
  LogFile* logFile = log.get();
  auto write = [logFile](const std::string& line) { logFile->write(line); };
  audio = std::make_unique<OpenAlAudio>(write);
  probe.mark("audio", StartupProbe::Share::Platform);
  feed = std::make_unique<PresentationFeed>(audio.get());
  AssemblyDesc desc;
  desc.audio = feed.get();
  desc.log = write;
  desc.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  desc.threaded = true;
  if (!options.services.empty()) desc.server = options.services;
  assembly->build(std::move(desc));
  probe.mark("assembly", StartupProbe::Share::Ours);
  log->begin();
  return "";
}

// The player who started the game from a menu or an icon sees no terminal: the window opens on the
// refusal's sentence alone and stays until closed, and the run ends with status 2. Without a display
// the sentence goes to the terminal as before.
std::string DesktopApp::State::showRefusal(const std::string& refusal) {
  if (!openWindow().empty()) return refusal;
  printLine(refusal);
  refusedNotice = NoticeScreen::refused(refusal);
  if (!options.script.empty()) {
    if (std::string error = Script::load(options.script, script); !error.empty()) return error;
    hasScript = true;
  }
  refusedUi = std::make_unique<UiRenderer>();
  if (std::string error = refusedUi->init(kFont); !error.empty()) printLine("Text is not drawn: " + error);
  status = 2;
  return "";
}

void DesktopApp::State::drawRefusal() {
  glfwGetFramebufferSize(window, &fbWidth, &fbHeight);
  glViewport(0, 0, fbWidth, fbHeight);
  glClearColor(0.05f, 0.08f, 0.16f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  refusedUi->begin(UiLayout::screenFor(fbWidth, fbHeight, true), fbWidth, fbHeight);
  refusedNotice.draw(*refusedUi);
  refusedUi->end();
}

std::string DesktopApp::State::openWindow() {
  glfwSetErrorCallback(nullptr);
  if (!glfwInit()) return "No display was found, so the game window cannot open.";
  glfwUp = true;
  window = createWindow(options);
  if (!window) return "The display offers no OpenGL ES 3.0, so the game window cannot open.";
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  glfwSetWindowUserPointer(window, this);
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int mods) {
    State& st = *static_cast<State*>(glfwGetWindowUserPointer(w));
    if (st.input && (action == GLFW_PRESS || (action == GLFW_REPEAT && key == GLFW_KEY_BACKSPACE)))
      st.onKey(key, mods);
  });
  // Typed characters reach a text field on a shown screen (the player's name on the leaderboard).
  glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int codepoint) {
    State& st = *static_cast<State*>(glfwGetWindowUserPointer(w));
    if (st.input) st.input->type(utf8(codepoint));
  });
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
    State& st = *static_cast<State*>(glfwGetWindowUserPointer(w));
    if (button != GLFW_MOUSE_BUTTON_LEFT || !st.input) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    // Cursor positions are in window units; the view is in framebuffer pixels (they differ on HiDPI).
    int ww = 1, wh = 1;
    glfwGetWindowSize(w, &ww, &wh);
    float fx = static_cast<float>(x * st.fbWidth / std::max(ww, 1)),
          fy = static_cast<float>(y * st.fbHeight / std::max(wh, 1));
    if (action == GLFW_PRESS) st.input->pointerDown(fx, fy);
    if (action == GLFW_RELEASE) st.input->pointerUp();
  });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
    State& st = *static_cast<State*>(glfwGetWindowUserPointer(w));
    if (!focused && st.input) st.input->focusLost();
  });
  glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int iconified) {
    State& st = *static_cast<State*>(glfwGetWindowUserPointer(w));
    if (!st.input) return;  // a refused start: nothing plays
    if (iconified) st.input->focusLost();
    if (st.audio) st.audio->setSuspended(iconified != 0);
  });

  probe.mark("window", StartupProbe::Share::Platform);
  return "";
}

// The view over whichever engine it shows: renderer, text, input, and the script that drives it.
std::string DesktopApp::State::openView(const Looks& looks) {
  // The driver compiles the shaders as they are handed over: its time, however much of it, not ours.
  game->startGpuWork();
  probe.mark("shader compiles", StartupProbe::Share::Platform);
  if (std::string error = game->init(
          kFont, [this](const std::string& line) { log->write(line + " (install fonts-dejavu-core)."); },
          looks);
      !error.empty())
    return error;
  input = &game->input();
  probe.mark("renderer and text", StartupProbe::Share::Ours);
  if (!options.script.empty()) {
    if (std::string error = Script::load(options.script, script); !error.empty()) return error;
    hasScript = true;
  }
  return "";
}

Looks DesktopApp::State::looksOf(const std::string& scene) {
  Looks looks;
  if (std::string error = Looks::load(Looks::besideScene(scene), looks); !error.empty()) {
    log->write(error + " (drawn with the default looks)");
    looks = Looks{};
  }
  return looks;
}

// A replay alone: no save, services file or shelf is opened, and no log file begun (its lines reach the
// terminal with --verbose); the window shows it silent and closes at its end.
std::string DesktopApp::State::openReplay() {
  log = std::make_unique<LogFile>("", options.verbose);
  const std::string scene = options.scene.empty() ? defaultScenePath() : options.scene;
  if (scene.empty()) return "The game's scene data/scenes/Game.json was not found; name one with --scene.";
  auto refuse = [this](const std::string& why) {
    badReplay = true;
    return "lumberlanes play: " + options.replay + ": " + why;
  };
  Replay replay;
  if (std::string error = ReplayShelf::read(options.replay, replay); !error.empty()) return refuse(error);
  const Looks looks = looksOf(scene);
  auto shown = std::make_unique<ReplayScreen>(std::move(replay), options.speed, looks);
  if (std::string error = shown->open(scene); !error.empty()) return refuse(error);
  if (std::string error = openWindow(); !error.empty()) return error;
  engine = &shown->engine();
  game = std::make_unique<GameView>(*engine);
  if (std::string error = openView(looks); !error.empty()) return error;
  game->recognise(looks.playOf(engine->sceneName()));
  game->watch(std::move(shown));
  lastTime = glfwGetTime();
  return "";
}

// The replay shown alone is over: the window closes with its verdict.
void DesktopApp::State::endOfReplay() {
  if (!replayAlone() || game->watching() || !game->watched()) return;
  const ReplayOutcome& o = *game->watched();
  printLine("lumberlanes play: " + options.replay + ": score " + std::to_string(o.result.score) + ", coins " +
            std::to_string(o.result.coins) + ", " + std::to_string(o.result.frames) + " frames, " +
            (o.status == ReplayOutcome::kMatches ? "as recorded" : "not as recorded"));
  if (status == 0 && o.status != ReplayOutcome::kMatches) status = 1;
  quit = true;
}

std::string DesktopApp::open() {
  State& s = *s_;
  if (s.replayAlone()) return s.openReplay();
  if (std::string refusal = s.openHost(); !refusal.empty()) return s.showRefusal(refusal);
  s.engine = &s.assembly->engine();
  const std::string scene = s.options.scene.empty() ? defaultScenePath() : s.options.scene;
  if (scene.empty()) return "The game's scene data/scenes/Game.json was not found; name one with --scene.";
  // The scene's files are read and expanded while the window opens, which is mostly the driver's
  // waiting; an early return waits for them too.
  std::future<void> reading =
      std::async(std::launch::async | std::launch::deferred, [&s, scene] { s.engine->prepareScene(scene); });
  if (std::string error = s.openWindow(); !error.empty()) return error;
  s.audio->setAssets(&s.engine->assets());
  const Looks looks = s.looksOf(scene);
  s.game = std::make_unique<GameView>(*s.assembly);
  s.game->setBoardLooks(
      LeaderboardLooks::forScene(scene, [&s](const std::string& line) { s.log->write(line); }));
  if (std::string error = s.openView(looks); !error.empty()) return error;
  s.game->setFeed(s.feed.get());
  s.game->showToast(s.assembly->saveNotice());
  reading.wait();
  SceneLoadResult loaded = s.engine->loadFile(scene);
  if (!loaded.ok) {
    s.rejectScene(loaded);
    return "";
  }
  if (std::string error = looks.check(s.engine->world(), loaded.sceneName); !error.empty()) return error;
  s.feed->recognise(looks.playOf(loaded.sceneName));
  s.game->recognise(looks.playOf(loaded.sceneName));
  s.game->offerReplays(scene);
  s.probe.mark("scene", StartupProbe::Share::Ours);
  s.audio->prepare();
  s.probe.mark("sounds", StartupProbe::Share::Ours);
  s.lastTime = glfwGetTime();
  return "";
}

bool DesktopApp::running() const {
  return s_->window && !s_->quit && !glfwWindowShouldClose(s_->window);
}

// ---- input

void DesktopApp::State::onKey(int key, int mods) {
  KeyAction action;
  if (input->typing() && (key == GLFW_KEY_SPACE || key == GLFW_KEY_BACKSPACE)) {
    if (key == GLFW_KEY_BACKSPACE) input->erase();  // a space is typed through the character callback
  } else if (key == GLFW_KEY_TAB)
    input->focusNext((mods & GLFW_MOD_SHIFT) != 0);
  else if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER || key == GLFW_KEY_SPACE)
    input->activate();
  else if (keyAction(key, action))
    input->key(action);
}

ObjectId DesktopApp::State::findButton(const std::string& pathOrName) const {
  const World& world = engine->world();
  // Accepts a bare name or a full path. When a name repeats, the first active button in this order
  // wins.
  for (ObjectId id : world.objectsInOrder()) {
    const Node& n = world.node(id);
    if (n.button && n.activeInHierarchy && (n.name == pathOrName || world.path(id) == pathOrName)) return id;
  }
  return {};
}

void DesktopApp::State::runCommand(const ScriptCommand& cmd) {
  const std::string where = options.script + ":" + std::to_string(cmd.line) + ": ";
  // A refused start shows nothing that takes input.
  if (!game && (cmd.kind == ScriptCommand::Press || cmd.kind == ScriptCommand::Key ||
                cmd.kind == ScriptCommand::Click))
    return;
  switch (cmd.kind) {
    case ScriptCommand::Press: {
      ObjectId button = findButton(cmd.text);
      if (button.none()) return fail(where + "no shown button " + cmd.text);
      input->pressButton(button);
      return;
    }
    case ScriptCommand::Key: {
      int key = scriptKey(cmd.text);
      if (key == GLFW_KEY_UNKNOWN) return fail(where + "unknown key " + cmd.text);
      onKey(key, 0);
      return;
    }
    case ScriptCommand::Click: {
      const UiScreen& screen = game->layout().screen();
      input->pointerDown(cmd.x * screen.scale, (screen.height - cmd.y) * screen.scale);
      input->pointerUp();
      return;
    }
    case ScriptCommand::Screenshot:
      if (std::string error = Screenshot::save(cmd.text, fbWidth, fbHeight); !error.empty())
        fail(where + error);
      return;
    case ScriptCommand::Quit:
      quit = true;
      return;
    case ScriptCommand::Wait:
      return;
  }
}

void DesktopApp::State::runScript() {
  if (!hasScript) return;
  // Several commands may run in one frame, until next() gives null. A Quit ends the loop at once
  // and leaves the rest unrun.
  while (const ScriptCommand* cmd = script.next()) {
    runCommand(*cmd);
    if (quit) return;
  }
}

// ---- frames

void DesktopApp::State::playFrame(double dt) {
  auto start = Clock::now();
  game->step(dt);
  if (assembly) {
    feed->observe(engine->world());
    // Behind the pause screen, the help card and the game-over screen the game is frozen: the music steps
    // back.
    audio->setMusicLevel(engine->timeScale() == 0 ? OpenAlAudio::kFrozenMusic : 1);
    const bool soundOn = assembly->prefs().getString("Sound") != "No";
    for (const char* cue : cues.frame(feed->events(), game->screens()->toast(), soundOn)) audio->cue(cue);
  }
  endOfReplay();
  times.engine = since(start);
  if (firstFrame) probe.mark("frame", StartupProbe::Share::Ours);
  start = Clock::now();
  glfwGetFramebufferSize(window, &fbWidth, &fbHeight);
  game->draw(UiLayout::screenFor(fbWidth, fbHeight, true), fbWidth, fbHeight);
  times.render = since(start);
  times.drawCalls = game->renderStats().drawCalls;
  // On first use of each shader the driver compiles it (nine parts in ten of this frame's drawing).
  if (firstFrame) probe.mark("first draw", StartupProbe::Share::Platform);
}

void DesktopApp::frame() {
  State& s = *s_;
  glfwPollEvents();
  const double now = glfwGetTime();
  const double dt = s.steps.next(s.firstFrame ? 1.0 / 60 : std::clamp(now - s.lastTime, 0.0, kMaxFrame));
  s.lastTime = now;
  s.clock += dt;

  if (s.game)
    s.playFrame(dt);
  else
    s.drawRefusal();

  s.script.advance(dt);
  s.runScript();
  if (!s.options.screenshot.empty() && s.clock >= s.options.after) {
    if (std::string error = Screenshot::save(s.options.screenshot, s.fbWidth, s.fbHeight); !error.empty())
      s.fail(error);
    s.quit = true;
  }
  glfwSwapBuffers(s.window);
  if (s.firstFrame) {
    s.probe.mark("present", StartupProbe::Share::Platform);
    s.startup = since(s.created);
  }
  s.firstFrame = false;
}

int DesktopApp::run() {
  while (running()) frame();
  if (std::getenv("LL_STATS"))
    std::fprintf(stderr, "startup to first frame %.0f ms: %s\n", s_->startup * 1000,
                 s_->probe.report().c_str());
  return s_->status;
}

Engine& DesktopApp::engine() {
  return *s_->engine;
}
PointerInput& DesktopApp::input() {
  return *s_->input;
}
const HudPops& DesktopApp::pops() const {
  return s_->game->pops();
}
const PresentationFeed& DesktopApp::feed() const {
  return *s_->feed;
}
const DesktopApp::Times& DesktopApp::times() const {
  return s_->times;
}
const NoticeScreen& DesktopApp::notice() const {
  return s_->game ? s_->game->notice() : s_->refusedNotice;
}
const NoticeToast& DesktopApp::toast() const {
  return s_->game->toast();
}
bool DesktopApp::refused() const {
  return s_->badReplay || (s_->assembly && !s_->assembly->refusal().empty());
}
const std::optional<ReplayOutcome>& DesktopApp::watched() const {
  static const std::optional<ReplayOutcome> none;
  return s_->game ? s_->game->watched() : none;
}
double DesktopApp::startupSeconds() const {
  return s_->startup;
}

// ---- the command

int runDesktop(const std::vector<std::string>& args) {
  DesktopOptions options;
  if (std::string error = DesktopOptions::parse(args, options); !error.empty()) {
    printLine("lumberlanes play: " + error);
    return 2;
  }
  DesktopApp app(std::move(options));
  if (std::string error = app.open(); !error.empty()) {
    printLine(error);
    // A save the player named that cannot be played on is the caller's to mend, as a bad option is.
    return app.refused() ? 2 : 1;
  }
  return app.run();
}

}  // namespace ll
