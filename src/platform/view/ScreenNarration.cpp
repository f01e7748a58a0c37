// ScreenNarration — what a screen reader is told as the game changes screens.
#include "platform/view/ScreenNarration.h"

#include <filesystem>
#include <optional>

#include "engine/FileBytes.h"
#include "engine/scene/SceneJson.h"

namespace ll {

namespace {

// The live object named so, templates aside (a lookup that also sees inactive objects: a screen is
// listed while it is hidden).
ObjectId named(const World& world, const std::vector<ObjectId>& order, const std::string& name) {
  for (ObjectId id : order)
    if (!world.node(id).isTemplate && world.node(id).name == name) return id;
  return {};
}

}  // namespace

std::string ScreenNarration::load(const std::string& path, std::vector<Screen>& out) {
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) return "";
  std::string text;
  if (!FileBytes::read(path, text)) return path + ": cannot be read";
  std::vector<std::string> problems;
  std::optional<Json> root = SceneJson::parse(text, problems);
  if (!root) return path + ": " + (problems.empty() ? "not JSON" : problems.front());
  const auto screens = root->find("screens");
  if (!root->is_object() || screens == root->end() || !screens->is_array())
    return path + ": top level: \"screens\" must be a list";
  std::vector<Screen> read;
  for (const Json& s : *screens) {
    const auto object = s.find("object"), say = s.find("say");
    if (!s.is_object() || object == s.end() || say == s.end() || !object->is_string() || !say->is_string())
      return path + ": screens: each is {\"object\": name, \"say\": words}";
    read.push_back({object->get<std::string>(), say->get<std::string>()});
  }
  out = std::move(read);
  return "";
}

std::string ScreenNarration::besideScene(const std::string& scenePath) {
  return (std::filesystem::path(scenePath).parent_path().parent_path() / "narration.json").string();
}

std::string ScreenNarration::update(const World& world) {
  if (world.version() != version_) find(world);
  size_t shown = screens_.size();
  for (size_t i = 0; i < ids_.size() && shown == screens_.size(); ++i)
    if (world.alive(ids_[i]) && world.node(ids_[i]).activeInHierarchy) shown = i;
  if (shown == told_) return "";
  told_ = shown;
  return shown < screens_.size() ? words(world, screens_[shown].say) : "";
}

void ScreenNarration::find(const World& world) {
  version_ = world.version();
  const std::vector<ObjectId> order = world.objectsInOrder();
  ids_.clear();
  for (const Screen& s : screens_) ids_.push_back(named(world, order, s.object));
}

std::string ScreenNarration::words(const World& world, const std::string& say) const {
  const std::vector<ObjectId> order = world.objectsInOrder();
  std::string out;
  for (size_t at = 0; at < say.size();) {
    const size_t open = say.find('{', at), close = say.find('}', open);
    if (open == std::string::npos || close == std::string::npos) {
      out += say.substr(at);
      break;
    }
    out += say.substr(at, open - at);
    const ObjectId label = named(world, order, say.substr(open + 1, close - open - 1));
    if (!label.none() && world.node(label).text) out += world.node(label).text->text;
    at = close + 1;
  }
  return out;
}

}  // namespace ll
