// WebProbe — the end-to-end test's read-only window into the page, linked only into the test build: the
// shown buttons where the screen shows them, the characters' places, the tagged objects on the ground, the
// balance, the score, the game clock and the world's leaderboard as it is drawn.
#include <emscripten.h>
#include <emscripten/heap.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/save/PrefStore.h"
#include "platform/common/EngineAssembly.h"
#include "platform/view/GameView.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebAudio.h"

namespace ll {

namespace {

// A reference box as CSS pixels from the canvas's top-left corner.
nlohmann::json cssBox(const UiLayout& layout, const UiBox& box, double pixelRatio) {
  const double k = layout.screen().scale / pixelRatio, h = layout.screen().height;
  return {box.x0 * k, (h - box.y1) * k, box.x1 * k, (h - box.y0) * k};
}

nlohmann::json buttons(WebApp& app) {
  const World& world = app.assembly().engine().world();
  UiLayout layout;  // its own, laid out on the screen the view last drew
  layout.setScreen(app.view().layout().screen());
  nlohmann::json out = nlohmann::json::array();
  for (ObjectId id : world.objectsInOrder()) {
    const Node& n = world.node(id);
    UiBox box;
    if (!n.button || !n.activeInHierarchy || !layout.boxOf(world, id, box)) continue;
    nlohmann::json b = {
        {"name", n.name}, {"path", world.path(id)}, {"box", cssBox(layout, box, app.pixelRatio())}};
    if (n.image) b["color"] = {n.image->color.r, n.image->color.g, n.image->color.b};
    out.push_back(b);
  }
  return out;
}

// The shown characters of the play area ("Characters/<name>") and where the lanes put them.
nlohmann::json characters(Engine& engine) {
  nlohmann::json out = nlohmann::json::object();
  const World& world = engine.world();
  for (ObjectId id : world.objectsInOrder()) {
    const Node& n = world.node(id);
    if (n.activeInHierarchy && world.path(id) == "Characters/" + n.name) out[n.name] = n.position().x;
  }
  return out;
}

// Where each shown tagged object is on the ground (x across the lanes, z along them): what a player
// watches coming down the lanes.
nlohmann::json tagged(Engine& engine) {
  nlohmann::json out = nlohmann::json::array();
  const World& world = engine.world();
  for (ObjectId id : world.objectsInOrder()) {
    const Node& n = world.node(id);
    if (!n.activeInHierarchy || n.tag.empty() || n.tag == "Untagged") continue;
    const Vec3 at = world.worldPosition(id);
    out.push_back({{"tag", n.tag}, {"x", at.x}, {"z", at.z}});
  }
  return out;
}

// The world's leaderboard as it is drawn: its rows (rank, name, score), what its status line says, and
// its controls where a finger finds them.
nlohmann::json board(WebApp& app) {
  const LeaderboardScreen& screen = app.view().board();
  nlohmann::json rows = nlohmann::json::array(), controls = nlohmann::json::array();
  const auto ranks = screen.said("rank"), names = screen.said("row"), scores = screen.said("score");
  for (size_t i = 0; i < ranks.size() && i < names.size() && i < scores.size(); ++i)
    rows.push_back({{"rank", ranks[i]}, {"name", names[i]}, {"score", scores[i]}});
  for (const LeaderboardScreen::Control& c : screen.controls())
    controls.push_back({{"name", c.name}, {"box", cssBox(app.view().layout(), c.box, app.pixelRatio())}});
  return {{"shown", screen.shown()},         {"rows", rows},
          {"status", screen.said("status")}, {"checking", screen.said("checking")},
          {"name", screen.said("name")},     {"controls", controls}};
}

}  // namespace

}  // namespace ll

extern "C" EMSCRIPTEN_KEEPALIVE const char* llProbe() {
  static std::string text;
  ll::WebApp* app = ll::WebApp::running();
  if (!app) return "null";
  ll::Engine& engine = app->assembly().engine();
  text = nlohmann::json{{"buttons", ll::buttons(*app)},
                        {"characters", ll::characters(engine)},
                        {"tagged", ll::tagged(engine)},
                        {"money", app->assembly().prefs().getInt("Money")},
                        {"score", app->assembly().prefs().getInt("CurScore")},
                        {"timeScale", engine.timeScale()},
                        {"music",
                         {{"level", app->audio().musicLevel()}, {"suspended", app->audio().suspended()}}},
                        {"adOrBoardShown", app->view().screens()->shown() || app->view().board().shown()},
                        {"board", ll::board(*app)},
                        {"frameMs", app->frameMs()},
                        {"heapBytes", emscripten_get_heap_size()}}
             .dump();
  return text.c_str();
}

// The last frame's milliseconds in our code, cheap enough to read at every animation frame.
extern "C" EMSCRIPTEN_KEEPALIVE double llFrameMs() {
  ll::WebApp* app = ll::WebApp::running();
  return app ? app->frameMs() : 0;
}
