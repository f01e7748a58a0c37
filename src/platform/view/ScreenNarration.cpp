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
  // With the error code given, a failed check doesn't throw; it counts as no file.
  if (!std::filesystem::exists(path, missing)) return "";
  std::string text;
  if (!FileBytes::read(path, text)) return path + ": cannot be read";
  std::vector<std::string> problems;
  std::optional<Json> root = SceneJson::parse(text, problems);
  if (!root) return path + ": " + (problems.empty() ? "not JSON" : problems.front());
  const auto screens = root->find("screens");
  if (!root->is_object() || screens == root->end() || !screens->is_array())
    return path + ": top level: \"screens\" must be a list";
  // Filled aside, so a bad entry partway through leaves `out` as it was.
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
  // Two levels up from the file: data/scenes/a.json gives data/narration.json.
  return (std::filesystem::path(scenePath).parent_path().parent_path() / "narration.json").string();
}

ScreenNarration::ScreenNarration(std::vector<Screen> screens) : screens_(std::move(screens)) {
  // Read from the member, since the parameter has been moved from; objects_[i] must stay paired
  // with screens_[i].
  for (const Screen& s : screens_) objects_.emplace_back(s.object);
}

std::string ScreenNarration::update(const World& world) {
  // The list's size stands for "no screen"; the loop stops at the first active object, so list
  // order decides between several.
  size_t shown = screens_.size();
  for (size_t i = 0; i < objects_.size() && shown == screens_.size(); ++i) {
    const ObjectId id = objects_[i].findAny(world);
    if (!id.none() && world.node(id).activeInHierarchy) shown = i;
  }
  if (shown == told_) return "";
  // "No screen" is stored too, so a screen that closes and shows again is told again.
  told_ = shown;
  return shown < screens_.size() ? words(world, screens_[shown].say) : "";
}

std::string ScreenNarration::words(const World& world, const std::string& say) const {
  const std::vector<ObjectId> order = world.objectsInOrder();
  std::string out;
  for (size_t at = 0; at < say.size();) {
    // In "Score {Pts}!" open is 6 and close 10: the name is the 3 characters from 7, and reading
    // resumes at 11. With no complete pair left, the rest is copied as it stands, a lone brace
    // included.
    const size_t open = say.find('{', at), close = say.find('}', open);
    if (open == std::string::npos || close == std::string::npos) {
      out += say.substr(at);
      break;
    }
    out += say.substr(at, open - at);
    const ObjectId label = named(world, order, say.substr(open + 1, close - open - 1));
    // An unknown name, or an object without text, adds nothing, and the words around it still
    // stand.
    if (!label.none() && world.node(label).text) out += world.node(label).text->text;
    at = close + 1;
  }
  return out;
}

}  // namespace ll
