// SceneLoader — reads and validates a scene file into an empty world; runs no behaviour code.
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "engine/FileBytes.h"
#include "engine/scene/ComponentReader.h"
#include "engine/scene/PrefabExpander.h"
#include "engine/scene/ReferenceResolver.h"
#include "engine/scene/SceneJson.h"
#include "engine/scene/SceneValueReader.h"

namespace ll {

// Builds a world and its assets from scene text, and empties both again if the load reports a
// fault. A load either rebuilds from a kept parse whose files are unchanged, or reads everything:
// includes first, then named sections, prefabs and assets, then objects and templates. References
// met on the way are queued and resolved last, when the objects they may name exist. Most steps
// carry on after a fault and add it to one shared list, so a single load can report many.
std::string SceneLoadResult::message() const {
  std::string out;
  for (const std::string& error : errors) out += (out.empty() ? "" : "\n") + error;
  return out;
}

namespace {

constexpr const char* kTopLevel = "top level";
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;  // far above any scene; refuses a wrong file quickly

// The named sets an included file shares with the scene, in the order they are read.
using Section = ParsedScene::Section;
constexpr const char* kSectionNames[ParsedScene::SectionCount] = {"prefabs", "materials", "sounds", "clips",
                                                                  "controllers"};

// Sets `why` whenever it returns false, so callers can append it to their message.
bool readText(const std::string& path, std::string& text, std::string& why) {
  std::error_code ec;
  // With ec set, the path could not be examined; without it, the path leads to something else,
  // such as a directory.
  if (!std::filesystem::is_regular_file(path, ec)) {
    why = ec ? ec.message() : "not a file";
    return false;
  }
  // A file of exactly 64 << 20 = 67108864 bytes still passes.
  if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
    why = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    return false;
  }
  if (!FileBytes::read(path, text)) {
    why = "it cannot be read";
    return false;
  }
  return true;
}

// An empty parent adds no slash: ("", "lamp") gives "lamp", ("room", "lamp") gives "room/lamp".
std::string join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// Counts from zero, so the third entry of "objects" is "objects[2]". The result serves in messages
// and as a stand-by name for objects without a usable one.
std::string item(const std::string& list, size_t index) {
  return list + "[" + std::to_string(index) + "]";
}

// Whether the files a scene was read from still hold what they held then; `text` is the scene's own.
bool unchanged(const ParsedScene& parsed, const std::string& text) {
  if (parsed.files.empty() || parsed.files.front().text != text) return false;
  // Entry 0 is the scene, compared above with the text already in hand. Each include is read from
  // disk again, and one that can no longer be read counts as changed.
  for (size_t i = 1; i < parsed.files.size(); ++i) {
    std::string now, why;
    if (!readText(parsed.files[i].path, now, why) || now != parsed.files[i].text) return false;
  }
  return true;
}

// Meant for a single load: the included paths, known names and queued references pile up as it
// runs and are not reset.
class Loader {
 public:
  Loader(World& world, SceneAssets& assets, const Registry& registry, Runtime* runtime)
      : world_(world), assets_(assets), registry_(registry), runtime_(runtime) {}

  SceneLoadResult load(const std::string& text, const std::string& file, const std::string& baseDir,
                       SceneCache* cache);

 private:
  using Definition = ParsedScene::Definition;

  // ---- files
  void read(const std::string& text, const std::string& file, const std::string& baseDir);
  const Json* parse(const std::string& text, const std::string& file);
  void includeAll(const Json& doc, const std::string& file, const std::string& baseDir);
  void collect(const Json& doc, const std::string& file);
  void readAssets(const ParsedScene& parsed);

  // ---- objects
  void rebuild(const ParsedScene& parsed);
  void buildTemplates(const Json& templates);
  void buildList(const Json& list, ObjectId parent, const std::string& listName);
  void buildObject(const Json& entry, ObjectId parent, const std::string& fallbackName);
  std::string readName(const Json& entry, ObjectId parent);
  void readId(const Json& entry, ObjectId id);
  void readComponents(const Json& entry, ObjectId id);
  // A missing key leaves the slot empty, so the object lacks that component. Otherwise the slot is
  // first filled with the defaults of its type, and reading starts from those.
  template <class T>
  void component(const Json& entry, const char* key, std::optional<T>& slot) {
    auto it = entry.find(key);
    if (it == entry.end()) return;
    slot.emplace();
    data_.read(*it, *slot);
  }

  // ---- behaviours
  void buildBehaviour(const Json& entry, ObjectId id, const std::string& label);
  void setField(Behaviour& instance, const FieldInfo& field, const Json& value, ObjectId holder,
                const std::string& label);
  // Takes the plain field types. For handles and lists of objects the overloads below fit equally
  // well, and C++ then prefers a function that is not a template.
  template <class T>
  void assign(const Json& value, const std::string& label, ObjectId /*holder*/, T& out) {
    reader_.read(value, label, out);
  }
  void assign(const Json& value, const std::string& label, ObjectId holder, Object& out);
  void assign(const Json& value, const std::string& label, ObjectId holder, std::vector<Object>& out);
  void assign(const Json& value, const std::string& label, ObjectId holder, Animator& out);
  void assign(const Json& value, const std::string& label, ObjectId holder, TextLabel& out);
  void reference(const Json& value, const std::string& label, ObjectId holder, PendingReference::Needs needs,
                 std::function<void(ObjectId)> apply);

  World& world_;
  SceneAssets& assets_;
  const Registry& registry_;
  Runtime* runtime_;
  // Members are constructed in the order declared, so errors_ stands before reader_, and reader_
  // and pending_ before data_, which are given them.
  std::vector<std::string> errors_;
  SceneValueReader reader_{errors_};
  std::vector<PendingReference> pending_;
  ComponentReader data_{reader_, assets_, registry_, pending_};
  PrefabExpander prefabs_{reader_};
  ReferenceResolver references_{world_};
  std::unique_ptr<ParsedScene> parsed_;  // the files being read, when no kept reading of them holds
  std::vector<std::string> included_;    // canonical paths, so that each file is read once
  // One map per section, so a material and a sound may share a name.
  std::unordered_map<std::string, std::string> defined_[ParsedScene::SectionCount];  // name -> file
  std::string sceneFile_;
};

// ---- files

const Json* Loader::parse(const std::string& text, const std::string& file) {
  std::vector<std::string> problems;
  std::optional<Json> doc = SceneJson::parse(text, problems);
  for (const std::string& problem : problems) {
    // Cuts at the first ": ". For example, "top level: key "name" appears twice" gives the place
    // "top level" and the message that follows it.
    size_t colon = problem.find(": ");
    reader_.failAt(file, problem.substr(0, colon), problem.substr(colon + 2));
  }
  if (!doc) return nullptr;
  reader_.at(file, kTopLevel);
  if (!reader_.isObject(*doc, "")) return nullptr;
  parsed_->documents.push_back(std::move(*doc));
  return &parsed_->documents.back();
}

void Loader::includeAll(const Json& doc, const std::string& file, const std::string& baseDir) {
  auto list = doc.find("include");
  if (list == doc.end()) return;
  std::vector<std::string> names;
  reader_.at(file, kTopLevel);
  if (!reader_.read(*list, "include", names)) return;
  for (const std::string& name : names) {
    // Names are taken from the folder of the file that includes them. With the base "scenes",
    // "parts/lib.json" is read as scenes/parts/lib.json, and a "bolt.json" included there as
    // scenes/parts/bolt.json.
    std::filesystem::path path = (std::filesystem::path(baseDir) / name).lexically_normal();
    std::error_code ec;
    std::string canonical = std::filesystem::weakly_canonical(path, ec).string();
    if (std::find(included_.begin(), included_.end(), canonical) != included_.end()) continue;
    // Listed before it is read, so files that include each other come to an end: when the second
    // names the first again, the check above skips it.
    included_.push_back(canonical);
    std::string text, why;
    if (!readText(path.string(), text, why)) {
      reader_.failAt(file, kTopLevel,
                     "include: " + SceneValueReader::quoted(name) + " cannot be read: " + why);
      continue;
    }
    // Stored under the joined path, which unchanged() can open again without knowing the base
    // folder.
    parsed_->files.push_back({path.string(), text});
    const Json* included = parse(text, path.string());
    if (!included) continue;
    reader_.at(path.string(), kTopLevel);
    // An included file may bring named sets and further includes. Objects, templates, light and
    // gravity belong to the scene file alone.
    reader_.keys(*included, "", {"include", "prefabs", "materials", "sounds", "clips", "controllers"});
    includeAll(*included, path.string(), path.parent_path().string());
    collect(*included, path.string());
  }
}

// Records a file's named definitions as pointers into its document. Both callers run includeAll
// first, so if a file and its include both define "wood", the include's definition stands and the
// fault is reported in the including file.
void Loader::collect(const Json& doc, const std::string& file) {
  for (int s = 0; s < ParsedScene::SectionCount; ++s) {
    auto section = doc.find(kSectionNames[s]);
    reader_.at(file, kTopLevel);
    if (section == doc.end() || !reader_.isObject(*section, kSectionNames[s])) continue;
    for (const auto& [name, value] : section->items()) {
      auto [it, added] = defined_[s].emplace(name, file);
      if (!added) {
        reader_.failAt(file, std::string(kSectionNames[s]) + "/" + name,
                       "is defined twice (also in " + it->second + ")");
        continue;
      }
      parsed_->sections[s].push_back({name, &value, file});
    }
  }
}

// Materials, sounds, clips, controllers and the light: the scene's assets, read anew for every world
// because clip events name objects of that world.
void Loader::readAssets(const ParsedScene& parsed) {
  using Read = void (ComponentReader::*)(const std::string&, const Json&);
  // Clips come before controllers, because a controller's states hold indices into the list of
  // clips. Prefabs are not listed: they are handed to the expander and are no assets of the world.
  const std::pair<Section, Read> readers[] = {{ParsedScene::Materials, &ComponentReader::material},
                                              {ParsedScene::Sounds, &ComponentReader::sound},
                                              {ParsedScene::Clips, &ComponentReader::clip},
                                              {ParsedScene::Controllers, &ComponentReader::controller}};
  for (const auto& [section, read] : readers)
    for (const Definition& d : parsed.sections[section]) {
      reader_.at(d.file, std::string(kSectionNames[section]) + "/" + d.name);
      (data_.*read)(d.name, *d.value);
    }
  if (auto light = parsed.root->find("light"); light != parsed.root->end()) {
    reader_.at(sceneFile_, "light");
    data_.light(*light);
  }
}

// ---- objects

// A scene kept from an earlier load that had no fault: its files hold what they held then, so
// nothing needs checking again and only the world is built.
void Loader::rebuild(const ParsedScene& parsed) {
  // From here on the steps follow the order of read(). The kept lists are already expanded, so no
  // prefab needs to be defined.
  reader_.get(*parsed.root, "gravity", "", assets_.gravity);
  readAssets(parsed);
  if (parsed.objects) buildList(*parsed.objects, {}, "objects");
  if (parsed.templates) buildTemplates(*parsed.templates);
  references_.resolveAll(pending_, reader_);
}

// Templates hang under one holder that is never active, so nothing below it runs or is found.
void Loader::buildTemplates(const Json& templates) {
  ObjectId holder = world_.create("templates");
  world_.node(holder).isTemplate = true;
  buildList(templates, holder, "templates");
}

// Without a parent the list is a root list, and its faults are placed at the top level. Each entry
// is handed its position as a fallback name, so one without a usable name can still be found in
// messages.
void Loader::buildList(const Json& list, ObjectId parent, const std::string& listName) {
  reader_.at(sceneFile_, parent.none() ? kTopLevel : world_.path(parent));
  if (!reader_.isList(list, listName)) return;
  for (size_t i = 0; i < list.size(); ++i) buildObject(list[i], parent, item(listName, i));
}

// Returns "" for a missing or refused name, after the fault has been reported; buildObject then
// uses the fallback.
std::string Loader::readName(const Json& entry, ObjectId parent) {
  std::string name;
  if (!reader_.getRequired(entry, "name", "", name)) return "";
  // Such names could not be reached by ReferenceResolver: it splits "a/b" in two, takes "." and
  // ".." as steps and refuses an empty part.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    reader_.fail("name: " + SceneValueReader::quoted(name) + " cannot be part of a path");
    return "";
  }
  // buildTemplates creates a root with this name. A second one could make paths that begin with
  // "templates/" ambiguous.
  if (parent.none() && name == "templates") {
    reader_.fail("name: \"templates\" at the top is kept for the templates");
    return "";
  }
  return name;
}

void Loader::readId(const Json& entry, ObjectId id) {
  std::string key;
  if (!reader_.get(entry, "id", "", key)) return;
  // Stricter than the rule for names: any leading dot is refused, so ".lamp" can be a name but not
  // an id. The test for empty comes first because key[0] needs a character to look at.
  if (key.empty() || key[0] == '.' || key.find('/') != std::string::npos) {
    reader_.fail("id: " + SceneValueReader::quoted(key) + " would read as a path");
    return;
  }
  if (ObjectId other = references_.addId(key, id); !other.none())
    reader_.fail("id: " + SceneValueReader::quoted(key) + " is already the id of " + world_.path(other));
}

// Creates one object, then reads its parts and builds what is below it. An entry that is not a
// JSON object creates nothing. The reader's place is set twice: by fallback name until the object
// exists, then by its path in the world.
void Loader::buildObject(const Json& entry, ObjectId parent, const std::string& fallbackName) {
  reader_.at(sceneFile_, join(parent.none() ? "" : world_.path(parent), fallbackName));
  if (!reader_.isObject(entry, "")) return;
  std::string name = readName(entry, parent);
  // A faulty name still gets an object, so that what is below it is checked too.
  ObjectId id = world_.create(name.empty() ? fallbackName : name, parent);
  reader_.at(sceneFile_, world_.path(id));
  reader_.keys(entry, "", {"name",     "id",     "tag",   "active",   "position",   "rotation", "scale",
                           "collider", "body",   "mesh",  "camera",   "canvas",     "ui",       "image",
                           "text",     "button", "audio", "animator", "behaviours", "children"});
  Node& node = world_.node(id);  // nodes stay where they are while others are created
  readId(entry, id);
  reader_.get(entry, "tag", "", node.tag);
  reader_.get(entry, "active", "", node.activeSelf);
  // Scale starts from the node's own value, so leaving the key out writes that same value back.
  Vec3 position, euler, scale = node.scale();
  reader_.get(entry, "position", "", position);
  const bool rotated = reader_.get(entry, "rotation", "", euler);
  reader_.get(entry, "scale", "", scale);
  // The angles are converted only when a rotation was read; otherwise the object gets the default
  // Quat.
  world_.setLocalTransform(id, position, rotated ? Quat::euler(euler) : Quat{});
  world_.setLocalScale(id, scale);
  readComponents(entry, id);
  if (auto list = entry.find("behaviours"); list != entry.end() && reader_.isList(*list, "behaviours"))
    for (size_t i = 0; i < list->size(); ++i) buildBehaviour((*list)[i], id, item("behaviours", i));
  // Children come last, since building them moves the reader's place and does not bring it back. A
  // fault of this object reported after this would carry the wrong path.
  if (auto children = entry.find("children"); children != entry.end()) buildList(*children, id, "children");
}

void Loader::readComponents(const Json& entry, ObjectId id) {
  Node& node = world_.node(id);
  component(entry, "collider", node.collider);
  component(entry, "body", node.body);
  component(entry, "mesh", node.mesh);
  component(entry, "camera", node.camera);
  component(entry, "canvas", node.canvas);
  component(entry, "ui", node.ui);
  component(entry, "image", node.image);
  component(entry, "text", node.text);
  component(entry, "audio", node.audio);
  // The button and the animator are read with the id of their object as well, which component()
  // does not pass on.
  if (auto button = entry.find("button"); button != entry.end()) {
    node.button.emplace();
    data_.read(*button, *node.button, id);
  }
  if (auto animator = entry.find("animator"); animator != entry.end()) {
    node.animator.emplace();
    data_.read(*animator, *node.animator, id);
  }
}

// ---- behaviours

void Loader::buildBehaviour(const Json& entry, ObjectId id, const std::string& label) {
  std::string type;
  // Without a known type there is nothing to attach, so the faults down to the creation of the
  // instance end here. Once it is attached, a faulty field does not stop the others from being
  // checked.
  if (!reader_.keys(entry, label, {"type", "fields"}) ||
      !reader_.getRequired(entry, "type", label + ".", type))
    return;
  const BehaviourKind* kind = registry_.find(type);
  if (!kind) {
    reader_.fail(label + ".type: unknown behaviour " + SceneValueReader::quoted(type));
    return;
  }
  // A kind without a create function and one whose create returns null end in the same fault.
  std::unique_ptr<Behaviour> made = kind->create ? kind->create() : nullptr;
  if (!made) {
    reader_.fail(label + ": " + type + " could not be made");
    return;
  }
  // Taken before the move: ownership passes to the world, but the behaviour stays at its address,
  // so the reference still holds while the fields are set.
  Behaviour& instance = *made;
  BehaviourId behaviourId = world_.attach(id, std::move(made));
  instance.attachToHost(runtime_, id, behaviourId, kind);

  auto fields = entry.find("fields");
  if (fields == entry.end() || !reader_.isObject(*fields, label + ".fields")) return;
  for (const auto& [name, value] : fields->items()) {
    // Messages name a field by behaviour type, as in "Door.speed", not by its position in the
    // list.
    std::string fieldLabel = type + "." + name;
    const FieldInfo* field = kind->field(name);
    if (!field)
      reader_.fail(fieldLabel + ": " + type + " has no field " + SceneValueReader::quoted(name));
    else if (!field->sceneSet)
      reader_.fail(fieldLabel + ": is kept by the code and cannot be set in the scene");
    else
      setField(instance, *field, value, id, fieldLabel);
  }
}

void Loader::setField(Behaviour& instance, const FieldInfo& field, const Json& value, ObjectId holder,
                      const std::string& label) {
  FieldPtr at = field.at(instance);
  // The variant holds a typed pointer into the instance, and the type behind it picks the assign
  // overload: plain values are read at once, handles to objects, animators and texts are queued.
  std::visit([&](auto* out) { assign(value, label, holder, *out); }, at);
}

void Loader::reference(const Json& value, const std::string& label, ObjectId holder,
                       PendingReference::Needs needs, std::function<void(ObjectId)> apply) {
  if (value.is_null()) return;  // none: the handle stays empty
  if (!value.is_string()) {
    reader_.fail(label + ": expects a reference (a string or null), got " +
                 SceneValueReader::describe(value));
    return;
  }
  // The current file and path are copied now, because the reader will have moved on by the time
  // the reference is resolved. A fault found then still names this object.
  PendingReference p =
      PendingReference::at(reader_, label, holder, value.get<std::string>(), std::move(apply));
  p.needs = needs;
  pending_.push_back(std::move(p));
}

// The queued lambda writes through a reference to the field, so the field must stay where it is
// until resolveAll has run. Clearing it first means that null leaves it empty.
void Loader::assign(const Json& value, const std::string& label, ObjectId holder, Object& out) {
  out = Object();
  reference(value, label, holder, PendingReference::Needs::Object,
            [&out, rt = runtime_](ObjectId target) { out = Object(rt, target); });
}

void Loader::assign(const Json& value, const std::string& label, ObjectId holder, std::vector<Object>& out) {
  if (!reader_.isList(value, label)) return;
  // Sized in full before any reference is queued, because the queued writes point at the elements
  // and a growing vector would move them. Null entries keep their place: ["a", null, "b"] gives
  // three elements, the middle one empty.
  out.assign(value.size(), Object());
  for (size_t i = 0; i < value.size(); ++i) assign(value[i], item(label, i), holder, out[i]);
}

// The Animator is made only after resolveAll has seen that the target's node has one.
void Loader::assign(const Json& value, const std::string& label, ObjectId holder, Animator& out) {
  out = Animator();
  reference(value, label, holder, PendingReference::Needs::Animator,
            [&out, rt = runtime_](ObjectId target) { out = Animator(Object(rt, target)); });
}

// Works as for Animator, with the target's node checked for text.
void Loader::assign(const Json& value, const std::string& label, ObjectId holder, TextLabel& out) {
  out = TextLabel();
  reference(value, label, holder, PendingReference::Needs::Text,
            [&out, rt = runtime_](ObjectId target) { out = TextLabel(Object(rt, target)); });
}

// ---- the whole file

SceneLoadResult Loader::load(const std::string& text, const std::string& file, const std::string& baseDir,
                             SceneCache* cache) {
  // Both branches below build objects that report under this file, so it is set first.
  sceneFile_ = file;
  const ParsedScene* kept = cache ? cache->find(file) : nullptr;
  if (kept && unchanged(*kept, text)) {
    rebuild(*kept);
  } else {
    parsed_ = std::make_unique<ParsedScene>();
    read(text, file, baseDir);
    // From here `kept` is the parse that was used, new or old, so the scene name is taken from it
    // in either case.
    kept = parsed_.get();
  }
  // Comes before errors_ is moved out, since the reader reports into that list.
  reader_.finish();
  SceneLoadResult result;
  result.sceneName = kept->sceneName;
  result.errors = std::move(errors_);
  result.ok = result.errors.empty();
  // parsed_ is set only when the files were read anew, so a rebuilt scene is not stored again.
  // After a fault the older entry stays and serves again if the files return to what they held.
  // Moving the unique_ptr leaves the ParsedScene at its address, so its pointers into its own
  // documents hold.
  if (parsed_ && cache && result.ok) cache->keep(file, std::move(parsed_));
  return result;
}

// The files read and checked, each object list expanded and built as it comes.
void Loader::read(const std::string& text, const std::string& file, const std::string& baseDir) {
  ParsedScene& parsed = *parsed_;
  parsed.files.push_back({file, text});
  std::error_code ec;
  // The scene counts as included from the start, so an include that leads back to it is skipped.
  // The path is put together from baseDir in the same way as for includes, so that the two compare
  // equal.
  included_.push_back(std::filesystem::weakly_canonical(
                          std::filesystem::path(baseDir) / std::filesystem::path(file).filename(), ec)
                          .string());
  parsed.root = parse(text, file);
  if (!parsed.root) return;
  const Json& root = *parsed.root;
  reader_.at(file, kTopLevel);
  reader_.keys(root, "",
               {"scene", "include", "prefabs", "materials", "sounds", "clips", "controllers", "light",
                "gravity", "objects", "templates"});
  if (reader_.getRequired(root, "scene", "", parsed.sceneName) && parsed.sceneName.empty())
    reader_.fail("scene: the name cannot be empty");
  reader_.get(root, "gravity", "", assets_.gravity);
  includeAll(root, file, baseDir);
  collect(root, file);
  // The prefabs of every file are defined before a list is expanded, so a prefab may use one that
  // is written later or in another file.
  for (const Definition& d : parsed.sections[ParsedScene::Prefabs]) prefabs_.define(d.name, *d.value, d.file);
  // Assets come before objects because an animator holds the index of its controller, which must
  // be in the list by then.
  readAssets(parsed);
  // The assignment keeps the expanded list in `parsed`, where a later rebuild finds it, and yields
  // the optional whose content is built at once.
  if (auto objects = root.find("objects"); objects != root.end())
    buildList(*(parsed.objects = prefabs_.expandList(*objects, file, "", "objects")), {}, "objects");
  // "templates" is passed as the parent path because that is the name of the holder, so the
  // expander's faults carry the path the objects will have.
  if (auto templates = root.find("templates"); templates != root.end())
    buildTemplates(*(parsed.templates = prefabs_.expandList(*templates, file, "templates", "templates")));
  // Waits for both lists, since a reference in one may name an object in the other.
  references_.resolveAll(pending_, reader_);
}

}  // namespace

SceneLoadResult loadSceneText(const std::string& text, const std::string& fileLabel,
                              const std::string& baseDir, World& world, SceneAssets& assets,
                              const Registry& registry, Runtime* runtime, SceneCache* cache) {
  SceneLoadResult result;
#if __cpp_exceptions
  try {
    result = Loader(world, assets, registry, runtime).load(text, fileLabel, baseDir, cache);
  } catch (const std::exception& e) {  // a fault in the loader itself must not take the game down
    result.ok = false;
    result.errors.push_back(fileLabel + ": " + kTopLevel + ": could not be loaded: " + e.what());
  }
#else
  // The page is built without exceptions to be smaller. Every fault a file can have is reported by the
  // checks themselves, which never throw; this net is only for a fault of the loader's own.
  result = Loader(world, assets, registry, runtime).load(text, fileLabel, baseDir, cache);
#endif
  // Loading goes on after most faults to find more, so the world may be half built here. It is
  // emptied and the assets go back to their defaults.
  if (!result.ok) {
    world.clear();
    assets = SceneAssets{};
  }
  return result;
}

// Tells whether a load of this path would rebuild from the cache. It makes the same comparison, so
// it reads the scene and its includes from disk but parses nothing. The path must be spelled as it
// was when loaded, because it is the key.
bool keptSceneHolds(const std::string& path, const SceneCache& cache) {
  const ParsedScene* kept = cache.find(path);
  std::string text, why;
  return kept && readText(path, text, why) && unchanged(*kept, text);
}

SceneLoadResult loadSceneFile(const std::string& path, World& world, SceneAssets& assets,
                              const Registry& registry, Runtime* runtime, SceneCache* cache) {
  std::string text, why;
  if (!readText(path, text, why)) {
    SceneLoadResult result;
    result.errors.push_back(path + ": " + kTopLevel + ": cannot be read: " + why);
    return result;
  }
  // The path serves as the label in messages and as the cache key, and its folder is where the
  // includes are looked for.
  return loadSceneText(text, path, std::filesystem::path(path).parent_path().string(), world, assets,
                       registry, runtime, cache);
}

}  // namespace ll
