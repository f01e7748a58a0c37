// WebApp — the game in a browser page.
#include "platform/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/save/PrefStore.h"
#include "platform/common/EngineAssembly.h"
#include "platform/view/GameView.h"
#include "platform/view/Looks.h"
#include "platform/view/NoticeScreen.h"
#include "platform/view/PresentationFeed.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebServices.h"

namespace ll {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kScene = "/data/scenes/Game.json";
constexpr const char* kFont = "/data/font.atlas";
constexpr double kMaxFrame = 0.1;  // a longer stall (a tab coming back) is not played as one big frame
// A phone at devicePixelRatio 3 would fill nine pixels per CSS pixel; past two the picture is no sharper
// to the eye and the fill rate drops the frame rate on the phones the game is for.
constexpr double kMaxPixelRatio = 2;
constexpr double kSaveCheckMs = 100;  // how often changed saves go to the browser's storage
constexpr float kMinTargetCss = 44;   // the smallest side of a control a thumb can hit, in CSS pixels

// The shell's hooks are named in quotes: the closure compiler renames every property it sees written
// with a dot, and the shell is not compiled with the page.
// clang-format off
EM_JS(void, showFailure, (const char* text), {
  if (Module["llFail"]) Module["llFail"](UTF8ToString(text));
});
EM_JS(void, showNotice, (const char* text), {
  if (Module["llNotice"]) Module["llNotice"](UTF8ToString(text));
});
EM_JS(void, firstFrameDrawn, (), {
  if (Module["llReady"]) Module["llReady"]();
});
EM_JS(int, safeInset, (int side), {
  return Module["llInset"] ? Module["llInset"](side) : 0;
});
// A point of the start on the page's timeline, for the start-up figures (performance.mark is cheap).
EM_JS(void, mark, (const char* name), {
  performance["mark"](UTF8ToString(name));
});
EM_JS(void, announce, (const char* text), {
  if (Module["llAnnounce"]) Module["llAnnounce"](UTF8ToString(text));
});
EM_JS(int, hasKeyboard, (), {
  return window.matchMedia("(hover: hover) and (pointer: fine)").matches ? 1 : 0;
});
// 1 when the page may have been laid out anew since the last call (the first call too): resized,
// rotated, zoomed, or a mouse come or gone. Measuring the canvas and reading the insets each frame cost
// more than the rest of a frame's calls into the page.
EM_JS(int, takeLayoutChange, (), {
  if (!Module["llLayout"]) {
    const state = Module["llLayout"] = [1];
    const changed = function () { state[0] = 1; };
    window.addEventListener("resize", changed);
    window.addEventListener("orientationchange", changed);
    const keys = window.matchMedia("(hover: hover) and (pointer: fine)");
    if (keys.addEventListener) keys.addEventListener("change", changed);
  }
  const changed = Module["llLayout"][0];
  Module["llLayout"][0] = 0;
  return changed;
});
// The leaderboard's name, asked for in a field of the page's own: the phone's keyboard, its text
// editing and its input methods come with it. The field keeps its keys from the game's own handlers.
EM_JS(void, askName, (const char* current), {
  const answer = Module["llNameAnswer"] = { "done": false, "text": "" };
  const form = document.createElement("form");
  form.id = "name-form";
  const label = document.createElement("label");
  label.textContent = "Your name on the leaderboard";
  const input = document.createElement("input");
  input.value = UTF8ToString(current);
  input.maxLength = 20;
  input.autocomplete = "nickname";
  input.setAttribute("aria-label", "Your name");
  const row = document.createElement("div");
  const ok = document.createElement("button");
  ok.type = "submit";
  ok.textContent = "OK";
  const cancel = document.createElement("button");
  cancel.type = "button";
  cancel.textContent = "Cancel";
  row.append(cancel, ok);
  label.append(input);
  form.append(label, row);
  const finish = function (text) {
    answer["text"] = text;
    answer["done"] = true;
    form.remove();
    document.getElementById("canvas").focus();
  };
  form.addEventListener("submit", function (e) { e.preventDefault(); finish(input.value); });
  cancel.addEventListener("click", function () { finish(""); });
  input.addEventListener("keydown", function (e) {
    e.stopPropagation();
    if (e.key === "Escape") finish("");
  });
  document.body.append(form);
  input.focus();
  input.select();
});
// 1 and the answer ("" when cancelled) once the field is done with.
EM_JS(int, takeName, (char* out, int size), {
  const answer = Module["llNameAnswer"];
  if (!answer || !answer["done"]) return 0;
  Module["llNameAnswer"] = null;
  stringToUTF8(answer["text"], out, size);
  return 1;
});
// clang-format on

void printLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
}

// The clients' timers on the page's own loop: a task runs between frames, never inside a handler.
void browserTimer(double delaySeconds, std::function<void()> task) {
  auto* owned = new std::function<void()>(std::move(task));
  emscripten_set_timeout(
      [](void* p) {
        std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(p));
        (*run)();
      },
      std::max(0.0, delaySeconds) * 1000, owned);
}

WebApp* theApp = nullptr;

}  // namespace

int WebApp::start() {
  mark("ll:main");
  // The page owns the game until it closes; nothing tears it down before then.
  auto* app = new WebApp();
  theApp = app;
  WebServices::probe([app](bool server) { app->run(server); });
  return 0;
}

void WebApp::run(bool server) {
  mark("ll:probed");
  if (std::string error = open(server); !error.empty()) {
    printLine(error);
    showFailure(error.c_str());
    return;
  }
  WebApp* app = this;
  emscripten_request_animation_frame_loop(
      [](double nowMs, void* self) -> EM_BOOL {
        static_cast<WebApp*>(self)->frame(nowMs);
        return EM_TRUE;
      },
      app);
  emscripten_set_interval([](void* self) { static_cast<WebApp*>(self)->keepSaves(); }, kSaveCheckMs, app);
}

WebApp::~WebApp() = default;

WebApp* WebApp::running() {
  return theApp;
}

std::string WebApp::open(bool server) {
  fitCanvas();  // the context's buffers are made at the canvas's size: the right one, not a resize later
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  // Multisampling costs a fill of its own; at two framebuffer pixels per CSS pixel edges are fine without.
  attrs.antialias = emscripten_get_device_pixel_ratio() < kMaxPixelRatio;
  attrs.stencil = EM_FALSE;
  // The renderer asks for no extension; turning every one on is a round trip each at start.
  attrs.enableExtensionsByDefault = EM_FALSE;
  context_ = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context_ <= 0) return "This browser has no WebGL2, so the game cannot be drawn.";
  emscripten_webgl_make_context_current(context_);
  mark("ll:context");

  WebStorage::restore();
  audio_ = std::make_unique<WebAudio>(printLine);
  feed_ = std::make_unique<PresentationFeed>(audio_.get());
  AssemblyDesc desc;
  desc.prefsPath = std::string(WebStorage::kFolder) + "/prefs.dat";
  desc.audio = feed_.get();
  desc.log = printLine;
  desc.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  desc.threaded = true;
  desc.timer = browserTimer;
  if (server) desc.server = "";  // the origin the page came from
  assembly_ = std::make_unique<EngineAssembly>(std::move(desc));
  if (std::string notice = assembly_->saveNotice(); !notice.empty()) showNotice(notice.c_str());
  game_ = std::make_unique<GameView>(*assembly_);
  game_->setBoardLooks(LeaderboardLooks::forScene(kScene, printLine));
  game_->board().setAskName([](const std::string& current) { askName(current.c_str()); });
  game_->startGpuWork();  // the shaders compile while the scene loads
  mark("ll:host");

  SceneLoadResult loaded = assembly_->engine().loadFile(kScene);
  if (!loaded.ok) {
    printLine(loaded.message());  // the details, for the browser's console
    const NoticeScreen notice = NoticeScreen::sceneRejected("Reloading the page fetches them again.");
    return notice.title() + ": " + notice.text();
  }
  mark("ll:scene");
  Looks looks;
  if (std::string error = Looks::load(Looks::besideScene(kScene), looks); !error.empty()) {
    printLine(error + " (drawn with the default looks)");
    looks = Looks{};
  }
  if (std::string error = game_->init(kFont, printLine, looks); !error.empty()) return error;
  if (std::string error = looks.check(assembly_->engine().world(), loaded.sceneName); !error.empty())
    return error;
  feed_->recognise(looks.playOf(loaded.sceneName));
  game_->recognise(looks.playOf(loaded.sceneName));
  game_->offerReplays(kScene);  // the game-over card's and the menu's, from the replays kept in storage
  game_->setFeed(feed_.get());
  std::vector<ScreenNarration::Screen> screens;
  if (std::string error = ScreenNarration::load(ScreenNarration::besideScene(kScene), screens);
      !error.empty())
    printLine(error + " (the screens go unannounced)");
  narration_ = std::make_unique<ScreenNarration>(std::move(screens));
  // Hidden, the page is silent (the loader suspends its audio too); shown again, what played carries on.
  input_ = std::make_unique<WebInput>(
      game_->input(), pixelRatio_, [this] { putAway(); },
      [this](bool hidden) { audio_->setSuspended(hidden); });
  mark("ll:view");
  return "";
}

void WebApp::layOut() {
  fitCanvas();
  screen_ = UiLayout::screenFor(width_, height_, hasKeyboard() != 0,
                                static_cast<float>(kMinTargetCss * pixelRatio_));
  // The notch and the rounded corners: the page's safe-area insets, in CSS pixels, cut the safe box.
  const auto inset = [&](int side) {
    return static_cast<float>(safeInset(side) * pixelRatio_) / screen_.scale;
  };
  screen_.safe = {std::max(screen_.safe.x0, inset(3)), std::max(screen_.safe.y0, inset(2)),
                  std::min(screen_.safe.x1, screen_.width - inset(1)),
                  std::min(screen_.safe.y1, screen_.height - inset(0))};
}

void WebApp::fitCanvas() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  pixelRatio_ = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * pixelRatio_)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * pixelRatio_)));
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  emscripten_set_canvas_element_size(kCanvas, width, height);
}

void WebApp::frame(double nowMs) {
  const double dt =
      steps_.next(lastMs_ < 0 ? 1.0 / 60 : std::clamp((nowMs - lastMs_) / 1000, 0.0, kMaxFrame));
  lastMs_ = nowMs;
  const double start = emscripten_get_now();
  if (takeLayoutChange()) layOut();  // resizing and rotating lay the screen out again, with no reload
  if (firstFrame_) mark("ll:frame");
  if (char name[128]; game_->board().asking() && takeName(name, sizeof name)) game_->board().finishName(name);
  game_->step(dt);
  feed_->observe(assembly_->engine().world());
  // Behind the pause screen, the help card and the game-over screen the game is frozen: the music steps
  // back, as in the window.
  audio_->setMusicLevel(assembly_->engine().timeScale() == 0 ? OpenAlAudio::kFrozenMusic : 1);
  game_->draw(screen_, width_, height_);
  if (firstFrame_) {
    mark("ll:drawn");
    firstFrameDrawn();
  } else {
    audio_->update(assembly_->engine());
  }
  if (std::string said = narration_->update(assembly_->engine().world()); !said.empty())
    announce(said.c_str());
  frameMs_ = emscripten_get_now() - start;
  firstFrame_ = false;
}

void WebApp::putAway() {
  game_->input().focusLost();
  assembly_->prefs().flush();
  keepSaves();
}

void WebApp::keepSaves() {
  WebStorage::persist();
}

}  // namespace ll
