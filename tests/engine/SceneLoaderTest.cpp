// Scene files: a good scene read into the world and assets, broken scenes each with their message, and
// truncated files that must fail cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/SceneLoader.h"
#include "host/Registry.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

// A behaviour with a field of every kind the scene file can set, one the code keeps, and an operation.
class LoaderProbe : public Behaviour {
 public:
  bool flag = false;
  int32_t count = 0;
  float speed = 0;
  std::string label;
  Object target;
  std::vector<Object> targets;
  Animator anim;
  TextLabel text;
  std::vector<float> steps;
  Vec3 offset;
  // Bound as state and not as a field, so a scene that tries to set it is refused; the
  // CodeOwnedField case relies on that.
  int32_t hits = 0;

  // The operation that buttons and clip events in the test scenes call by name.
  void Fire() { ++hits; }

  // The strings are the names that scene files use and messages repeat, as in "Hub:
  // LoaderProbe.count". The member's type settles which JSON value is accepted: 1.5 is refused for
  // count but would fit speed. Renaming a string breaks both the scenes and the expected messages.
  static void bind(Binder<LoaderProbe>& b) {
    b.field("flag", &LoaderProbe::flag);
    b.field("count", &LoaderProbe::count);
    b.field("speed", &LoaderProbe::speed);
    b.field("label", &LoaderProbe::label);
    b.field("target", &LoaderProbe::target);
    b.field("targets", &LoaderProbe::targets);
    b.field("anim", &LoaderProbe::anim);
    b.field("text", &LoaderProbe::text);
    b.field("steps", &LoaderProbe::steps);
    b.field("offset", &LoaderProbe::offset);
    b.state("hits", &LoaderProbe::hits);
    b.op("Fire", &LoaderProbe::Fire);
  }
};

// Written as parts/Shared.json for every test of the fixture. A param of null has no default and
// must be given by the instance, which MissingParam checks for label; size and op fall back to 48
// and "Fire". A placeholder inside a longer string is filled in as text, so the label "Play" makes
// the name PlayButton.
const char* const kShared = R"({
  "materials": {"gold": {"color": "#ffd700ff", "shininess": 64, "unlit": true}},
  "prefabs": {"Button": {"params": {"label": null, "size": 48, "op": "Fire"},
    "object": {"name": "${label}Button", "canvas": {},
               "ui": {"offsetMin": [-100, -50], "offsetMax": [100, 50]},
               "image": {"color": [1, 1, 1], "shape": "rounded", "radius": 24},
               "text": {"text": "${label}", "size": "${size}", "color": [0, 0, 0]},
               "button": {"onPress": [{"target": "hub", "behaviour": "LoaderProbe", "op": "${op}"}]}}}}
})";

// Several tests lean on the exact text. SceneEditTest searches it for the gravity and the tag it
// replaces, and the truncation test needs the closing brace to be the very last character: with a
// line break after it, the longest cut would still be a whole scene. References are written in
// three ways: as an id ("hub"), as a path from the top ("Player/Arm") and as a path relative to
// the object (".", "..", "./Child").
const char* const kGood = R"({
  "scene": "Good",
  "include": ["parts/Shared.json"],
  "gravity": [0, -9.5, 0],
  "light": {"direction": [0, -1, 0], "color": "#ff8000", "ambient": 0.5},
  "materials": {"wood": {"color": [0.5, 0.25, 0.125], "pattern": "wood"}},
  "sounds": {"chop": {"voices": [{"wave": "noise", "start": 0.1, "length": 0.2}, {"freq": 220, "length": 0.05}]}},
  "clips": {
    "Still": {"length": 1, "tracks": [{"path": "", "property": "alpha", "keys": [[0, 1]]}],
              "event": {"behaviour": "LoaderProbe", "op": "Fire"}},
    "Swing": {"length": 0.5,
              "tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, 80, 0, 0]]}],
              "event": {"target": "hub", "behaviour": "LoaderProbe", "op": "Fire"}}},
  "controllers": {"Player": {"entry": "Idle", "triggers": ["Hit"], "flags": ["Moving"],
    "states": {"Idle": "Still", "Strike": "Swing"},
    "transitions": [{"from": "any", "to": "Strike", "trigger": "Hit"},
                    {"from": "Strike", "to": "Idle", "onEnd": true},
                    {"from": "Idle", "to": "Strike", "flag": "Moving", "value": false}]}},
  "objects": [
    {"name": "Hub", "id": "hub", "tag": "Core", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "behaviours": [{"type": "LoaderProbe", "fields": {
        "flag": true, "count": -7, "speed": 2, "label": "hi", "target": "Player/Arm",
        "targets": ["hub", null, "./Child"], "anim": "Player", "text": "Canvas/Score",
        "steps": [1, 2.5], "offset": [4, 5, 6]}}],
     "children": [{"name": "Child", "active": false, "collider": {"size": [1, 2, 3], "trigger": true},
                   "behaviours": [{"type": "LoaderProbe", "fields": {"target": "..", "targets": ["../../Player", "."]}}]}]},
    {"name": "Player", "mesh": {"shape": "capsule", "material": "wood"}, "body": {"mass": 2, "gravity": false},
     "audio": {"sound": "chop", "volume": 0.5}, "animator": {"controller": "Player", "speed": 1.5},
     "behaviours": [{"type": "LoaderProbe"}],
     "children": [{"name": "Arm"}]},
    {"name": "Canvas", "canvas": {"order": 2}, "children": [
      {"name": "Score", "ui": {"anchorMin": [0, 1], "anchorMax": [0, 1], "safe": true, "only": ["keyboard", "landscape"],
                               "landscape": {"anchorMin": [1, 1], "offsetMax": [-10, 0]}},
       "text": {"text": "0", "size": 64, "align": "left"}},
      {"prefab": "Button", "with": {"label": "Play", "size": 80}, "id": "play",
       "ui": {"offsetMin": [-200, -80]}, "text": {"color": [1, 0, 0]}}]}],
  "templates": [{"name": "Coin", "tag": "Coin1", "behaviours": [{"type": "LoaderProbe", "fields": {"target": "./Shine"}}],
                 "children": [{"name": "Shine"}]}]
})";

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry::global().add<LoaderProbe>("LoaderProbe");
    dir_ = tempDir("loader");
    // An output stream creates no folders, so parts has to exist before Shared.json is written
    // into it.
    std::filesystem::create_directories(dir_ + "/parts");
    write("parts/Shared.json", kShared);
  }

  // Replaces what the file held. The stream is a temporary that closes at the end of the
  // statement, so the text is written out before a loader opens the file.
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ + "/" + name) << text;
  }

  // Starts from an empty world and empty assets, so nothing from an earlier load can satisfy a
  // check. It passes no cache.
  SceneLoadResult loadFile(const std::string& name, const std::string& text) {
    write(name, text);
    world_ = World();
    assets_ = SceneAssets();
    return loadSceneFile(dir_ + "/" + name, world_, assets_, Registry::global(), nullptr);
  }

  // Returns the first object with this path. A miss is recorded with ADD_FAILURE, since gtest's
  // fatal ASSERT macros work only in functions that return void; the test goes on with a none id.
  ObjectId at(const std::string& path) const {
    for (ObjectId id : world_.objectsInOrder())
      if (world_.path(id) == path) return id;
    ADD_FAILURE() << "no object at " << path;
    return {};
  }

  // The cast is unchecked and takes the object's first behaviour, so call this only where that is
  // a LoaderProbe; at(0) throws for an object without behaviours. The reference points into world_
  // and must not be kept across another loadFile.
  LoaderProbe& probe(const std::string& path) {
    ObjectId id = at(path);
    return *static_cast<LoaderProbe*>(world_.behaviour(world_.node(id).behaviours.at(0)));
  }

  // Animators and controllers hold positions in lists, not names. Looking the position up by name
  // keeps the tests free of the order in which the loader stores the entries; -1 means that none
  // has the name.
  template <class T>
  static int indexOf(const std::vector<T>& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].name == name) return static_cast<int>(i);
    return -1;
  }

  std::string dir_;
  World world_;
  SceneAssets assets_;
};

// ---- the good scene

TEST_F(SceneLoaderTest, GoodSceneBuildsObjectsInFileOrderWithTransformsAndFlags) {
  SceneLoadResult result = loadFile("Good.json", kGood);
  ASSERT_TRUE(result.ok) << result.message();
  EXPECT_EQ(result.sceneName, "Good");

  // The order is depth first: an object, its children, then its next sibling. Templates come last,
  // under an object named templates that the file does not write, and the prefab instance gets its
  // name from its label, Play + Button.
  std::vector<std::string> paths;
  for (ObjectId id : world_.objectsInOrder()) paths.push_back(world_.path(id));
  EXPECT_EQ(paths, (std::vector<std::string>{"Hub", "Hub/Child", "Player", "Player/Arm", "Canvas",
                                             "Canvas/Score", "Canvas/PlayButton", "templates",
                                             "templates/Coin", "templates/Coin/Shine"}));

  const Node& hub = world_.node(at("Hub"));
  EXPECT_EQ(hub.tag, "Core");
  EXPECT_EQ(hub.position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(hub.scale(), (Vec3{2, 2, 2}));
  Vec3 euler = hub.rotation().toEuler();
  // Compared with a tolerance, since the angles are worked back from the stored rotation and carry
  // rounding.
  EXPECT_NEAR(euler.y, 90, 1e-3);
  EXPECT_NEAR(euler.x + euler.z, 0, 1e-3);
  EXPECT_FALSE(world_.node(at("Hub/Child")).activeSelf);
  EXPECT_TRUE(world_.node(at("Player")).activeSelf);
  EXPECT_FALSE(hub.activeInHierarchy) << "the loader sets own flags only";

  EXPECT_FALSE(hub.isTemplate);
  EXPECT_TRUE(world_.node(at("templates/Coin")).isTemplate);
  // The mark reaches the children of a template, not just its root.
  EXPECT_TRUE(world_.node(at("templates/Coin/Shine")).isTemplate);
  EXPECT_EQ(world_.node(at("templates/Coin")).tag, "Coin1");
}

TEST_F(SceneLoaderTest, GoodSceneSetsEveryFieldKindAndResolvesReferences) {
  SceneLoadResult result = loadFile("Good.json", kGood);
  ASSERT_TRUE(result.ok) << result.message();
  LoaderProbe& p = probe("Hub");
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.count, -7);
  EXPECT_EQ(p.speed, 2.0f);
  EXPECT_EQ(p.label, "hi");
  // Player comes after Hub in the file, so this reference cannot be resolved while its own object
  // is being read.
  EXPECT_EQ(p.target.id(), at("Player/Arm")) << "a reference may name an object written later";
  // null keeps its place in the list, so three entries stay three and "./Child" is still at index
  // 2.
  ASSERT_EQ(p.targets.size(), 3u);
  EXPECT_EQ(p.targets[0].id(), at("Hub")) << "by id";
  EXPECT_TRUE(p.targets[1].id().none()) << "null is none";
  EXPECT_EQ(p.targets[2].id(), at("Hub/Child"));
  // An Animator or TextLabel field is written as a reference to the object that has the component.
  // An object without it is an error, as AnimatorFieldWithoutAnimator and TextFieldWithoutText
  // show.
  EXPECT_EQ(p.anim.object().id(), at("Player"));
  EXPECT_EQ(p.text.object().id(), at("Canvas/Score"));
  EXPECT_EQ(p.steps, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(p.offset, (Vec3{4, 5, 6}));
  EXPECT_EQ(p.object().id(), at("Hub")) << "tied to its object";
  EXPECT_EQ(p.kind(), Registry::global().find("LoaderProbe"));

  LoaderProbe& child = probe("Hub/Child");
  // Relative paths start at the object that holds the behaviour, here Hub/Child. ".." is Hub, "."
  // is Hub/Child itself, and "../../Player" climbs past Hub to the top and then goes down to
  // Player.
  EXPECT_EQ(child.target.id(), at("Hub"));
  ASSERT_EQ(child.targets.size(), 2u);
  EXPECT_EQ(child.targets[0].id(), at("Player")) << "../.. climbs to the top";
  EXPECT_EQ(child.targets[1].id(), at("Hub/Child"));
  // Templates have their references resolved at load as well, here to an object inside the
  // template.
  EXPECT_EQ(probe("templates/Coin").target.id(), at("templates/Coin/Shine"));
}

TEST_F(SceneLoaderTest, GoodSceneReadsComponentsAndAssets) {
  SceneLoadResult result = loadFile("Good.json", kGood);
  ASSERT_TRUE(result.ok) << result.message();
  EXPECT_EQ(assets_.gravity, (Vec3{0, -9.5f, 0}));
  // A pair of hex digits makes a channel from 0 to 1: green in #ff8000 is 80, which is 128 of 255.
  // Gold's d7 below is 215 of 255 in the same way.
  EXPECT_FLOAT_EQ(assets_.light.color.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(assets_.light.ambient, 0.5f);
  ASSERT_TRUE(assets_.materials.count("gold")) << "materials of an included file are merged in";
  EXPECT_TRUE(assets_.materials.at("gold").unlit);
  EXPECT_FLOAT_EQ(assets_.materials.at("gold").color.g, 215 / 255.0f);
  EXPECT_EQ(assets_.materials.at("wood").pattern, "wood");
  const SoundRecipe& chop = assets_.sounds.at("chop");
  ASSERT_EQ(chop.voices.size(), 2u);
  EXPECT_EQ(chop.voices[0].wave, "noise");
  // The first voice starts at 0.1 and lasts 0.2, so it ends at 0.3; the second gives no start and
  // lasts 0.05. The length is thus neither the sum of the voices nor taken from the last in the
  // list.
  EXPECT_FLOAT_EQ(chop.length, 0.3f) << "the end of the voice that ends last";

  const Node& child = world_.node(at("Hub/Child"));
  ASSERT_TRUE(child.collider);
  EXPECT_EQ(child.collider->size, (Vec3{1, 2, 3}));
  EXPECT_TRUE(child.collider->trigger);
  const Node& player = world_.node(at("Player"));
  // Asserted first, because the lines below read through these components.
  ASSERT_TRUE(player.mesh && player.body && player.audio && player.animator);
  EXPECT_EQ(player.mesh->shape, Shape::Capsule);
  EXPECT_EQ(player.mesh->material, "wood");
  EXPECT_FALSE(player.body->gravity);
  EXPECT_EQ(player.audio->sound, "chop");
  // A mesh and a body do not bring a collider with them.
  EXPECT_FALSE(player.collider);
  const Node& score = world_.node(at("Canvas/Score"));
  ASSERT_TRUE(score.text && score.ui);
  EXPECT_EQ(score.text->align, "left");
  EXPECT_EQ(score.ui->anchorMin.y, 1.0f);
  EXPECT_TRUE(score.ui->safe);
  // The listed conditions are joined into one set of bits.
  EXPECT_EQ(score.ui->only, kUiKeyboard | kUiLandscape);
  ASSERT_TRUE(score.ui->landscape);
  EXPECT_EQ(score.ui->landscape->anchorMin.x, 1.0f);
  EXPECT_EQ(score.ui->landscape->offsetMax.x, -10.0f);
  EXPECT_EQ(world_.node(at("Canvas")).canvas->order, 2);
}

TEST_F(SceneLoaderTest, AnimatorControllersUseStateAndClipIndexes) {
  SceneLoadResult result = loadFile("Good.json", kGood);
  ASSERT_TRUE(result.ok) << result.message();
  const AnimatorData& animator = *world_.node(at("Player")).animator;
  ASSERT_EQ(animator.controller, indexOf(assets_.controllers, "Player"));
  EXPECT_FLOAT_EQ(animator.speed, 1.5f);
  const AnimatorController& c = assets_.controllers[static_cast<size_t>(animator.controller)];
  EXPECT_EQ(c.stateNames, (std::vector<std::string>{"Idle", "Strike"}));
  // stateNames and stateClips run in parallel: state 1 is Strike and plays the clip numbered in
  // stateClips[1], Swing. The entry and the transitions use the same state numbers.
  EXPECT_EQ(c.stateClips,
            (std::vector<int>{indexOf(assets_.clips, "Still"), indexOf(assets_.clips, "Swing")}));
  EXPECT_EQ(c.entry, 0);
  ASSERT_EQ(c.transitions.size(), 3u);
  // -1 lies outside the state numbers, so it cannot be mistaken for Idle, which is 0.
  EXPECT_EQ(c.transitions[0].from, -1) << "any state";
  EXPECT_EQ(c.transitions[0].to, 1);
  EXPECT_EQ(c.transitions[0].trigger, "Hit");
  EXPECT_EQ(c.transitions[1].from, 1);
  EXPECT_TRUE(c.transitions[1].onEnd);
  EXPECT_EQ(c.transitions[2].flag, "Moving");
  EXPECT_FALSE(c.transitions[2].flagValue);

  const Clip& swing = assets_.clips[static_cast<size_t>(indexOf(assets_.clips, "Swing"))];
  ASSERT_EQ(swing.tracks.size(), 1u);
  EXPECT_EQ(swing.tracks[0].property, TrackProperty::Rotation);
  ASSERT_EQ(swing.tracks[0].keys.size(), 2u);
  EXPECT_FLOAT_EQ(swing.tracks[0].keys[1].time, 0.5f);
  // The first number of a key is its time and the rest are its value: [0.5, 80, 0, 0] is the
  // rotation 80, 0, 0 at 0.5.
  EXPECT_FLOAT_EQ(swing.tracks[0].keys[1].value[0], 80);
  ASSERT_TRUE(swing.event.present);
  // The event no longer holds names: "hub" has become an object id, and "Fire" an entry that op
  // points at.
  EXPECT_EQ(swing.event.call.target, at("Hub"));
  EXPECT_EQ(swing.event.call.op->name, "Fire");
  const Clip& still = assets_.clips[static_cast<size_t>(indexOf(assets_.clips, "Still"))];
  EXPECT_TRUE(still.event.present);
  // The clip alone does not say which object that will be. Whether the object has the behaviour is
  // checked where an animator uses the clip, as OwnEventTargetWithoutBehaviour shows.
  EXPECT_TRUE(still.event.call.target.none()) << "no target: the animator's own object";
}

TEST_F(SceneLoaderTest, PrefabInstanceTakesParamsAndMergesOverrides) {
  SceneLoadResult result = loadFile("Good.json", kGood);
  ASSERT_TRUE(result.ok) << result.message();
  const Node& button = world_.node(at("Canvas/PlayButton"));
  ASSERT_TRUE(button.text && button.ui && button.image && button.button && button.canvas);
  EXPECT_EQ(button.text->text, "Play");
  // The instance's 80 takes the place of the default 48. It goes in as a number because "${size}"
  // is the whole string.
  EXPECT_FLOAT_EQ(button.text->size, 80) << "a whole-string param keeps its number type";
  // The override gives only a colour, [1, 0, 0] for the prefab's [0, 0, 0]; the text and size
  // checked above come through it unchanged.
  EXPECT_FLOAT_EQ(button.text->color.r, 1) << "an override merges into the prefab's text";
  EXPECT_FLOAT_EQ(button.ui->offsetMin.x, -200);
  EXPECT_FLOAT_EQ(button.ui->offsetMax.x, 100) << "keys the override leaves alone stay";
  EXPECT_FLOAT_EQ(button.image->radius, 24);
  ASSERT_EQ(button.button->onPress.size(), 1u);
  EXPECT_EQ(button.button->onPress[0].target, at("Hub"));
  EXPECT_EQ(button.button->onPress[0].op->name, "Fire") << "the param's default";
}

// ---- a scene loaded again

// What a load gives, as text: each object with its tag, transform, components and the references its
// behaviours hold (as paths), then the assets that depend on the world (clip events).
std::string describe(const World& world, const SceneAssets& assets) {
  // References are written as paths and not ids, so two loads compare equal even if their worlds
  // number the objects differently. A none id has no path to ask for.
  auto pathOf = [&](ObjectId id) { return id.none() ? std::string("none") : world.path(id); };
  std::string out;
  for (ObjectId id : world.objectsInOrder()) {
    const Node& n = world.node(id);
    out += world.path(id) + " " + n.tag + " " + std::to_string(n.position().x) + "," +
           std::to_string(n.scale().y) + (n.activeSelf ? " on" : " off") + (n.isTemplate ? " template" : "") +
           (n.text ? " text:" + n.text->text : "") +
           (n.button ? " press:" + pathOf(n.button->onPress.at(0).target) : "") + "\n";
    for (BehaviourId b : n.behaviours) {
      // The cast has no check, so the scenes given to describe may hold no behaviour type but
      // LoaderProbe; likewise a button needs at least one onPress call for the at(0) above.
      const auto& probe = static_cast<const LoaderProbe&>(*world.behaviour(b));
      out += "  probe " + pathOf(probe.target.id()) + " " + pathOf(probe.anim.object().id()) + " " +
             std::to_string(probe.targets.size()) + "\n";
    }
  }
  for (const Clip& clip : assets.clips) out += clip.name + " event:" + pathOf(clip.event.call.target) + "\n";
  // Of the materials only the number is given, and of gravity the y part, which the Scene edit
  // changes from -9.5 to -7.5.
  out +=
      "materials " + std::to_string(assets.materials.size()) + " gravity " + std::to_string(assets.gravity.y);
  return out;
}

TEST_F(SceneLoaderTest, ASceneLoadedAgainFromTheCacheBuildsTheSameWorld) {
  write("Good.json", kGood);
  // One cache serves both passes, while the world and the assets are new each time, so what the
  // second load gives has been built again and is not left over.
  SceneCache cache;
  std::vector<std::string> loads;
  for (int i = 0; i < 2; ++i) {
    World world;
    SceneAssets assets;
    SceneLoadResult result =
        loadSceneFile(dir_ + "/Good.json", world, assets, Registry::global(), nullptr, &cache);
    ASSERT_TRUE(result.ok) << result.message();
    EXPECT_EQ(result.sceneName, "Good");
    loads.push_back(describe(world, assets));
  }
  EXPECT_NE(loads[0].find("Canvas/PlayButton"), std::string::npos) << "prefab instances are in it";
  EXPECT_EQ(loads[1], loads[0]);
}

struct Edit {
  const char* name;
  const char* file;  // under the scene's folder
  // from has to occur in the file; its first occurrence is replaced.
  std::string from, to;
};

class SceneEditTest : public SceneLoaderTest, public ::testing::WithParamInterface<Edit> {};

// An edit of the same length within the same clock tick leaves size and time alike: only the text tells.
TEST_P(SceneEditTest, AnEditedFileIsReadAgain) {
  const Edit& edit = GetParam();
  write("Good.json", kGood);
  SceneCache cache;
  // The cache is captured by reference, so both loads go through the same one, and the second must
  // notice that what it holds is out of date.
  auto load = [&](World& world, SceneAssets& assets) {
    return loadSceneFile(dir_ + "/Good.json", world, assets, Registry::global(), nullptr, &cache);
  };
  World first;
  SceneAssets firstAssets;
  ASSERT_TRUE(load(first, firstAssets).ok);

  // edit.file is a char pointer; comparing it with a std::string compares the text and not the
  // addresses.
  std::string text = edit.file == std::string("Good.json") ? std::string(kGood) : std::string(kShared);
  // Without a match, find gives npos and the replace below would throw.
  ASSERT_NE(text.find(edit.from), std::string::npos);
  write(edit.file, text.replace(text.find(edit.from), edit.from.size(), edit.to));
  World world;
  SceneAssets assets;
  SceneLoadResult result = load(world, assets);
  ASSERT_TRUE(result.ok) << result.message();
  EXPECT_NE(describe(world, assets), describe(first, firstAssets));
}

// A row works only if it changes something that describe prints: here gravity's y, Hub's tag, and
// the button's name, which turns from PlayButton into PlayButt0n through the prefab in the
// included file.
INSTANTIATE_TEST_SUITE_P(
    SceneLoader, SceneEditTest,
    ::testing::Values(Edit{"Scene", "Good.json", "\"gravity\": [0, -9.5, 0]", "\"gravity\": [0, -7.5, 0]"},
                      Edit{"SceneObject", "Good.json", "\"tag\": \"Core\"", "\"tag\": \"Cure\""},
                      Edit{"Include", "parts/Shared.json", "${label}Button", "${label}Butt0n"}),
    [](const ::testing::TestParamInfo<Edit>& row) { return std::string(row.param.name); });

// Only the included file is broken: materials must be an object, not 3. The second load has the
// same files and the same cache and has to fail again, not hand out a half-read scene. Once
// Shared.json is repaired, the load succeeds with the cache that saw both failures. One world
// serves all three loads because a failed load leaves no objects in it.
TEST_F(SceneLoaderTest, AFaultyLoadIsNotKept) {
  write("Good.json", kGood);
  write("parts/Shared.json", "{\"materials\": 3}");
  SceneCache cache;
  World world;
  SceneAssets assets;
  EXPECT_FALSE(loadSceneFile(dir_ + "/Good.json", world, assets, Registry::global(), nullptr, &cache).ok);
  EXPECT_FALSE(loadSceneFile(dir_ + "/Good.json", world, assets, Registry::global(), nullptr, &cache).ok)
      << "the fault is reported again";
  write("parts/Shared.json", kShared);
  EXPECT_TRUE(loadSceneFile(dir_ + "/Good.json", world, assets, Registry::global(), nullptr, &cache).ok);
}

// ---- broken scenes

struct Broken {
  // Becomes part of the test's name, so it has to be unique in the list and made of letters,
  // digits and underscores.
  const char* name;
  std::string scene;
  std::string message;  // expected within the loader's message
};

// list is the inside of the objects list: objects as JSON, separated by commas, without the
// brackets.
std::string objects(const std::string& list) {
  return R"({"scene":"T","objects":[)" + list + "]}";
}

// fields is the inside of the fields object, such as "count":1.5. The wrapper puts 84 characters
// before it, so in the NotANumber case "speed": takes columns 85 to 92 and NaN starts at 93, the
// column its message expects; changing the wrapper moves it. The messages also count on the name
// Hub.
std::string probeWith(const std::string& fields) {
  return objects(R"({"name":"Hub","behaviours":[{"type":"LoaderProbe","fields":{)" + fields + "}}]}");
}

// Supplies a clip named Still without tracks and files the given controller under C, which is why
// the messages of these cases name controllers/C.
std::string animated(const std::string& controller) {
  return R"({"scene":"T","clips":{"Still":{"length":1,"tracks":[]}},"controllers":{"C":)" + controller + "}}";
}

// Opens and closes depth lists around nothing: nested(2) gives "objects":[[]]. The text is built
// without recursion, so 100000 levels cost the test itself no stack.
std::string nested(int depth) {
  return R"({"scene":"T","objects":)" + std::string(static_cast<size_t>(depth), '[') +
         std::string(static_cast<size_t>(depth), ']') + "}";
}

// P0 is a single object and each later prefab holds ten instances of the one before, so P8 stands
// for 1 + 10 + ... + 100000000 = 111111111 objects in a short text. The loader has to give up at
// its limit of 20000 and not expand them all; P5, with 111111, would already pass it.
std::string exponentialPrefabs() {
  std::string prefabs = R"("P0":{"object":{"name":"Leaf"}})";
  for (int i = 1; i <= 8; ++i) {
    std::string inner = "{\"prefab\":\"P" + std::to_string(i - 1) + "\"}", children = inner;
    for (int k = 1; k < 10; ++k) children += "," + inner;
    prefabs +=
        ",\"P" + std::to_string(i) + "\":{\"object\":{\"name\":\"N\",\"children\":[" + children + "]}}";
  }
  return R"({"scene":"T","prefabs":{)" + prefabs + R"(},"objects":[{"prefab":"P8"}]})";
}

// The table is a local static, built once at the first call, so the reference stays good for the
// whole run. T.json in the messages is the name under which the test writes the scene. Next comes
// the place: the object's path, or its position, such as objects[0], while it has no usable name.
const std::vector<Broken>& brokenScenes() {
  // Places in syntax errors count from 1: in SyntaxError the third line is {"name":}, eight
  // characters and then the brace that cannot stand there, at column 9. Other cases go past a
  // limit: 3000000000 is beyond the largest 32-bit int, 2147483647. DefinedTwice stops its message
  // short of the other file's name.
  static const std::vector<Broken> cases = {
      {"SyntaxError", "{\"scene\":\"T\",\n\"objects\":[\n{\"name\":}]}",
       "T.json: line 3, column 9: syntax error"},
      {"Empty", "", "T.json: line 1, column 1: syntax error"},
      {"NotAnObject", "[1]", "T.json: top level: expects an object, got a list of 1"},
      {"NoSceneName", R"({"objects":[]})", "T.json: top level: scene: is required"},
      {"UnknownTopKey", R"({"scene":"T","objcts":[]})", "T.json: top level: unknown key \"objcts\""},
      {"RepeatedKey", R"({"scene":"T","objects":[{"name":"A","name":"B"}]})",
       "T.json: objects[0]: key \"name\" appears twice"},
      {"UnknownObjectKey", objects(R"({"name":"Hub","colour":[1,1,1]})"),
       "T.json: Hub: unknown key \"colour\""},
      {"MissingName", objects(R"({"tag":"x"})"), "T.json: objects[0]: name: is required"},
      {"SlashInName", objects(R"({"name":"a/b"})"),
       "T.json: objects[0]: name: \"a/b\" cannot be part of a path"},
      {"UnknownComponentKey",
       objects(R"({"name":"P","children":[{"name":"C","collider":{"sise":[1,1,1]}}]})"),
       "T.json: P/C: collider: unknown key \"sise\""},
      {"FloatForInt", probeWith(R"("count":1.5)"),
       "T.json: Hub: LoaderProbe.count: expects a whole number, got 1.5"},
      {"IntOutOfRange", probeWith(R"("count":3000000000)"),
       "T.json: Hub: LoaderProbe.count: 3000000000 is out of the 32-bit range"},
      {"HugeFloat", probeWith(R"("speed":1e300)"), "T.json: Hub: LoaderProbe.speed: 1e+300 is too large"},
      {"NumberOverflow", probeWith(R"("speed":1e999)"), "T.json: line 1, column"},
      {"NotANumber", probeWith(R"("speed":NaN)"),
       "T.json: line 1, column 93: syntax error while parsing value - invalid literal"},
      {"StringForBool", probeWith(R"("flag":"yes")"),
       "T.json: Hub: LoaderProbe.flag: expects true or false, got \"yes\""},
      {"ShortVector", probeWith(R"("offset":[1,2])"),
       "T.json: Hub: LoaderProbe.offset: expects [x,y,z], got a list of 2"},
      {"ShortPosition", objects(R"({"name":"Hub","position":[1,2]})"),
       "T.json: Hub: position: expects [x,y,z], got a list of 2"},
      {"TextInFloatList", probeWith(R"("steps":[1,"two"])"),
       "T.json: Hub: LoaderProbe.steps[1]: expects a number"},
      {"UnknownBehaviour", objects(R"({"name":"Hub","behaviours":[{"type":"Nope"}]})"),
       "T.json: Hub: behaviours[0].type: unknown behaviour \"Nope\""},
      {"UnknownField", probeWith(R"("nope":1)"),
       "T.json: Hub: LoaderProbe.nope: LoaderProbe has no field \"nope\""},
      {"CodeOwnedField", probeWith(R"("hits":1)"), "T.json: Hub: LoaderProbe.hits: is kept by the code"},
      {"UnknownOp", objects(R"({"name":"Hub","behaviours":[{"type":"LoaderProbe"}]},
               {"name":"Go","button":{"onPress":[{"target":"Hub","behaviour":"LoaderProbe","op":"Jump"}]}})"),
       "T.json: Go: button.onPress[0].op: LoaderProbe has no operation \"Jump\""},
      {"ButtonTargetWithoutBehaviour",
       objects(
           R"({"name":"Hub"},{"name":"Go","button":{"onPress":[{"target":"Hub","behaviour":"LoaderProbe","op":"Fire"}]}})"),
       "T.json: Go: button.onPress[0].target: \"Hub\" has no LoaderProbe behaviour"},
      {"ReferenceToNothing", probeWith(R"("target":"Nowhere/Else")"),
       "T.json: Hub: LoaderProbe.target: \"Nowhere/Else\" names no object"},
      {"RelativeAboveTop", probeWith(R"("targets":["../.."])"),
       "T.json: Hub: LoaderProbe.targets[0]: \"../..\" goes above the top of the scene"},
      {"ReferenceNotAString", probeWith(R"("target":5)"),
       "T.json: Hub: LoaderProbe.target: expects a reference"},
      {"AmbiguousPath",
       objects(R"({"name":"Twin"},{"name":"Twin"},{"name":"Hub","behaviours":[{"type":"LoaderProbe",
               "fields":{"target":"Twin"}}]})"),
       "T.json: Hub: LoaderProbe.target: \"Twin\" names 2 objects"},
      {"AnimatorFieldWithoutAnimator", probeWith(R"("anim":".")"),
       "T.json: Hub: LoaderProbe.anim: \".\" has no animator"},
      {"TextFieldWithoutText", probeWith(R"("text":"Hub")"),
       "T.json: Hub: LoaderProbe.text: \"Hub\" has no text"},
      {"DuplicateId", objects(R"({"name":"A","id":"x"},{"name":"B","id":"x"})"),
       "T.json: B: id: \"x\" is already the id of A"},
      {"UnknownMaterial", objects(R"({"name":"Hub","mesh":{"material":"steel"}})"),
       "T.json: Hub: mesh.material: unknown material \"steel\""},
      {"UnknownShape", objects(R"({"name":"Hub","mesh":{"shape":"cube"}})"),
       "T.json: Hub: mesh.shape: expects one of \"box\""},
      {"UnknownSound", objects(R"({"name":"Hub","audio":{"sound":"bang"}})"),
       "T.json: Hub: audio.sound: unknown sound \"bang\""},
      {"ColourOutOfRange", objects(R"({"name":"Hub","image":{"color":[2,0,0]}})"),
       "T.json: Hub: image.color[0]: a colour channel is between 0 and 1"},
      {"UnknownScreenCondition", objects(R"({"name":"Hub","ui":{"only":["phone"]}})"),
       "T.json: Hub: ui.only: expects \"portrait\", \"landscape\", \"keyboard\", \"replays\" or "
       "\"bestReplay\", got \"phone\""},
      {"UnknownKeyInLandscapePlacement", objects(R"({"name":"Hub","ui":{"landscape":{"safe":true}}})"),
       "T.json: Hub: ui.landscape: unknown key \"safe\""},
      {"BadHexColour", objects(R"({"name":"Hub","text":{"color":"#12345"}})"),
       "T.json: Hub: text.color: expects a colour"},
      {"UnknownController", objects(R"({"name":"Hub","animator":{"controller":"Nope"}})"),
       "T.json: Hub: animator.controller: unknown controller \"Nope\""},
      {"UnknownClip", animated(R"({"states":{"S":"Nope"}})"),
       "T.json: controllers/C: states.S: unknown clip \"Nope\""},
      {"ClipNamedInASceneWithoutClips",
       R"({"scene":"T","controllers":{"C":{"states":{"S":"Run"}}},
           "objects":[{"name":"Hub","animator":{"controller":"C"}}]})",
       "T.json: controllers/C: states.S: unknown clip \"Run\""},
      {"UnknownState",
       animated(R"({"states":{"S":"Still"},"transitions":[{"from":"S","to":"Run","onEnd":true}]})"),
       "T.json: controllers/C: transitions[0].to: unknown state \"Run\""},
      {"UndeclaredTrigger",
       animated(R"({"states":{"S":"Still"},"transitions":[{"from":"any","to":"S","trigger":"Go"}]})"),
       "T.json: controllers/C: transitions[0].trigger: \"Go\" is not one of the declared triggers"},
      {"TransitionWithoutCondition",
       animated(R"({"states":{"S":"Still"},"transitions":[{"from":"any","to":"S"}]})"),
       "T.json: controllers/C: transitions[0]: names one of trigger, flag or onEnd:true"},
      {"OwnEventTargetWithoutBehaviour",
       R"({"scene":"T","clips":{"Bob":{"event":{"behaviour":"LoaderProbe","op":"Fire"}}},
           "controllers":{"C":{"states":{"S":"Bob"}}},"objects":[{"name":"Hub","animator":{"controller":"C"}}]})",
       "T.json: Hub: animator: clip \"Bob\" calls: \".\" has no LoaderProbe behaviour"},
      {"TrackToNothing",
       R"({"scene":"T","clips":{"Bob":{"tracks":[{"path":"Arm/Hand","property":"alpha","keys":[[0,1]]}]}},
           "controllers":{"C":{"states":{"S":"Bob"}}},
           "objects":[{"name":"Hub","animator":{"controller":"C"},"children":[{"name":"Arm"}]}]})",
       "T.json: Hub: animator: clip \"Bob\" moves: \"./Arm/Hand\" names no object"},
      {"TrackPathAbove",
       R"({"scene":"T","clips":{"Bob":{"tracks":[{"path":"../Arm","property":"alpha","keys":[[0,1]]}]}}})",
       "T.json: clips/Bob: tracks[0].path: \"../Arm\" is not a path of names below the object"},
      {"KeysOutOfOrder",
       R"({"scene":"T","clips":{"Bob":{"length":1,"tracks":[{"property":"alpha","keys":[[0.5,1],[0.2,0]]}]}}})",
       "T.json: clips/Bob: tracks[0].keys[1]: times must start at 0 or later"},
      {"RelativeClipTarget",
       R"({"scene":"T","clips":{"Bob":{"event":{"target":"./Arm","behaviour":"LoaderProbe","op":"Fire"}}}})",
       "T.json: clips/Bob: event.target: \"./Arm\" is relative"},
      {"UnknownPrefab", objects(R"({"prefab":"Nope","name":"P"})"),
       "T.json: P: prefab: unknown prefab \"Nope\""},
      {"MissingParam",
       R"({"scene":"T","include":["parts/Shared.json"],"objects":[{"prefab":"Button","name":"B"}]})",
       "T.json: B: with: prefab \"Button\" needs a value for \"label\""},
      {"UnknownParam",
       R"({"scene":"T","include":["parts/Shared.json"],"objects":[{"prefab":"Button","with":{"label":"x","colour":1}}]})",
       "T.json: objects[0]: with: prefab \"Button\" has no param \"colour\""},
      {"UndeclaredPlaceholder",
       R"({"scene":"T","prefabs":{"B":{"object":{"name":"${nope}"}}},"objects":[{"prefab":"B"}]})",
       "T.json: prefabs/B: ${nope} is not a param of prefab \"B\""},
      {"PrefabCycle",
       R"({"scene":"T","prefabs":{"A":{"object":{"name":"A","children":[{"prefab":"B"}]}},
                                  "B":{"object":{"name":"B","children":[{"prefab":"A"}]}}},
           "objects":[{"prefab":"A"}]})",
       "\"A\" uses itself (A -> B -> A)"},
      {"PrefabExplosion", exponentialPrefabs(), "grows past 20000 objects"},
      {"DefinedTwice", R"({"scene":"T","include":["parts/Shared.json"],"materials":{"gold":{}}})",
       "T.json: materials/gold: is defined twice (also in "},
      {"UnreadableInclude", R"({"scene":"T","include":["missing.json"]})",
       "T.json: top level: include: \"missing.json\" cannot be read: No such file or directory"},
      {"DeepNesting", nested(100000), "T.json: objects: nested deeper than 256 levels"},
      {"DeepObjects",
       [] {
         // Starts with the innermost object and wraps it 120 times, which makes 121 levels of
         // objects, past the limit of 100. A wrap adds two JSON levels, the object and its
         // children list; with the outer object, the objects list and the innermost object that
         // makes 243, still below the 256 of DeepNesting, so it is the limit on objects that
         // answers.
         std::string s = R"({"name":"n"})";
         for (int i = 0; i < 120; ++i) s = R"({"name":"n","children":[)" + s + "]}";
         return objects(s);
       }(),
       "objects are nested deeper than 100 levels"},
  };
  return cases;
}

// Takes over the fixture for its folder and for Shared.json, which some of the cases include.
class BrokenSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenSceneTest, FailsWithItsMessage) {
  SceneLoadResult result = loadFile("T.json", GetParam().scene);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message().find(GetParam().message), std::string::npos)
      << "expected: " << GetParam().message << "\ngot:\n"
      << result.message();
  // Holds for faults found late as well: a reference is resolved when objects already exist, and
  // those have to be gone again.
  EXPECT_EQ(world_.liveCount(), 0u) << "a failed load leaves nothing behind";
}

INSTANTIATE_TEST_SUITE_P(SceneLoader, BrokenSceneTest, ::testing::ValuesIn(brokenScenes()),
                         [](const ::testing::TestParamInfo<Broken>& row) {
                           return std::string(row.param.name);
                         });

// The faults differ in kind: a wrong value, an unknown type and a reference that names nothing.
// The errors come in the order of the objects, and exactly three are wanted, so the faults in A
// and B may neither keep C from being checked nor add errors of their own.
TEST_F(SceneLoaderTest, ReportsEveryFaultNotOnlyTheFirst) {
  SceneLoadResult result = loadFile("T.json", objects(R"({"name":"A","position":"here"},
      {"name":"B","behaviours":[{"type":"Nope"}]},
      {"name":"C","behaviours":[{"type":"LoaderProbe","fields":{"target":"Nowhere"}}]})"));
  ASSERT_EQ(result.errors.size(), 3u) << result.message();
  EXPECT_NE(result.errors[0].find("T.json: A: position:"), std::string::npos);
  EXPECT_NE(result.errors[1].find("T.json: B: behaviours[0].type:"), std::string::npos);
  EXPECT_NE(result.errors[2].find("T.json: C: LoaderProbe.target:"), std::string::npos);
}

TEST_F(SceneLoaderTest, AMissingFileIsReported) {
  World world;
  SceneAssets assets;
  SceneLoadResult result = loadSceneFile(dir_ + "/Nope.json", world, assets, Registry::global(), nullptr);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message().find("Nope.json: top level: cannot be read: No such file or directory"),
            std::string::npos)
      << result.message();
}

// The cuts run from the empty text to the one that lacks only the last brace. Each goes into a new
// world, so nothing left by one can affect the next. The ASSERT macros end the test at the first
// wrong cut instead of reporting the same failure for those that follow.
TEST_F(SceneLoaderTest, EveryTruncationOfAGoodSceneLoadsOrFailsCleanly) {
  const std::string text = kGood;
  for (size_t length = 0; length < text.size(); ++length) {
    World world;
    SceneAssets assets;
    SceneLoadResult result =
        loadSceneText(text.substr(0, length), "Cut.json", dir_, world, assets, Registry::global(), nullptr);
    ASSERT_FALSE(result.ok) << "a cut at " << length << " cannot be a whole scene";
    ASSERT_FALSE(result.errors.empty());
    // rfind from position 0 can match only at the start, so this asks whether the error begins
    // with the name given to the text.
    for (const std::string& error : result.errors) ASSERT_EQ(error.rfind("Cut.json: ", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace ll::test
