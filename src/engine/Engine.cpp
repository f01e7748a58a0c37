// Engine — the runtime behind the host API: lifecycle, the frame loop, scheduling, spawning, removal.
#include "engine/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/replay/ReplayRecorder.h"

namespace ll {

namespace {

// Nothing of its own to show, run, hit or hear: only its children.
bool holdsOnlyChildren(const Node& n) {
  return !n.children.empty() && n.behaviours.empty() && !n.collider && !n.body && !n.animator && !n.mesh &&
         !n.camera && !n.ui && !n.canvas && !n.image && !n.text && !n.button && !n.audio;
}

const std::string kEmpty;

// The calls may change the list, so they walk a copy; the copies live in `scratch`, which keeps its storage
// between calls (a nested call stacks its copy above the caller's).
template <class T, class F>
void walkCopy(std::vector<T>& scratch, const std::vector<T>& list, F&& visit) {
  const size_t from = scratch.size();
  scratch.insert(scratch.end(), list.begin(), list.end());
  const size_t end = scratch.size();
  for (size_t i = from; i < end; ++i) visit(T(scratch[i]));
  scratch.resize(from);
}

// Copies of every template take turns in the world's recycled slots, and a slot keeps its lists' storage.
// Sizing a copy's lists for the usual template at once spares every later, larger copy in that slot from
// growing them in play.
void reserveLists(Node& copy, const Node& source) {
  constexpr size_t kChildren = 8, kBehaviours = 4;
  copy.children.reserve(std::max(kChildren, source.children.size()));
  copy.behaviours.reserve(std::max(kBehaviours, source.behaviours.size()));
}

}  // namespace

std::string EngineDesc::missing() const {
  std::string out;
  for (auto [name, given] : {std::pair{"prefs", prefs != nullptr}, std::pair{"ads", ads != nullptr},
                             std::pair{"services", services != nullptr}})
    if (!given) out += (out.empty() ? "" : ", ") + std::string(name);
  return out;
}

// A missing service is a fault of the code that wires the engine, found at once rather than at the
// first call that reaches the service.
Engine::Engine(const EngineDesc& desc)
    : registry_(&Registry::global()),
      prefs_(desc.prefs),
      ads_(desc.ads),
      services_(desc.services),
      audio_(desc.audio),
      logSink_(desc.log),
      random_(desc.seed) {
  if (const std::string missing = desc.missing(); !missing.empty()) {
    std::fprintf(stderr, "An engine was made without its %s (EngineDesc).\n", missing.c_str());
    std::abort();
  }
  world_.onActivation = [this](ObjectId id, bool on) { onActivation(id, on); };
}

Engine::~Engine() {
  deliverNotifications();
  unloadScene();
}

// Each frame begins with this, and so do a scene's end and the engine's: a reward already granted (an
// ad watched, a report answered) reaches its behaviours while they live, not in a frame that never comes.
void Engine::deliverNotifications() {
  if (notifications_.idle()) return;  // the usual frame: not even the callback is built
  notifications_.deliver([this](BehaviourId b) { return world_.alive(b); });
}

// ---- scenes

SceneLoadResult Engine::loadFile(const std::string& path) {
  World fresh;
  fresh.continueIdsAfter(world_);
  SceneAssets freshAssets;
  SceneLoadResult result;
  if (!copyBuiltScene(path, fresh, freshAssets, result)) {
    result = loadSceneFile(path, fresh, freshAssets, *registry_, this, &scenes_);
    if (!result.ok) return result;
    keepBuiltScene(path, result.sceneName, fresh, freshAssets);
  }
  // What the old scene was owed reaches it before it goes, and counts in its game's recording.
  if (recorder_) recorder_->sceneEnding();
  deliverNotifications();
  sceneFingerprint_ = built_->fingerprint;
  // Before any of the new scene's code runs, and before the old scene goes.
  if (recorder_) recorder_->sceneLoaded(replayStart(), result.sceneName, sceneFingerprint_);
  unloadScene();
  world_ = std::move(fresh);
  assets_ = std::move(freshAssets);
  sceneName_ = result.sceneName;
  scenePath_ = path;
  ++loads_;
  // Hierarchy flags first, silently, so that creation calls already see every object's final state.
  world_.onActivation = nullptr;
  for (ObjectId root : std::vector<ObjectId>(world_.roots())) world_.refreshActivation(root);
  world_.onActivation = [this](ObjectId id, bool on) { onActivation(id, on); };
  for (ObjectId id : world_.objectsInOrder())
    if (world_.node(id).animator) Animation::reset(*world_.node(id).animator, assets_);
  for (ObjectId id : world_.objectsInOrder())
    if (world_.alive(id) && world_.node(id).activeInHierarchy && !world_.node(id).created)
      createBehaviours(id);
  return result;
}

// Hashed at every load (a tenth of a millisecond for the game's scene): a cached scene's files may have
// been read again since.
uint64_t Engine::fingerprintOf(const std::string& path) const {
  const ParsedScene* parsed = scenes_.find(path);
  uint64_t hash = 14695981039346656037ull;  // FNV-1a over each file's text, each ended by a zero byte
  if (!parsed) return hash;
  for (const ParsedScene::File& file : parsed->files) {
    for (char c : file.text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Building a scene gives every object and behaviour the next generations in turn, so a copy of the
// built world with each id moved on is what building it again would give.
bool Engine::copyBuiltScene(const std::string& path, World& into, SceneAssets& assets,
                            SceneLoadResult& result) {
  if (!built_ || built_->path != path || (!builtElsewhere_ && !keptSceneHolds(path, scenes_))) return false;
  const World& from = built_->world;
  const uint32_t first = into.nextGeneration();
  // After 2^32 creations generations start again at 1; that load builds afresh.
  if (first < from.firstGeneration() || from.nextGeneration() - from.firstGeneration() > UINT32_MAX - first)
    return false;
  const uint32_t shift = first - from.firstGeneration();
  into.copyBuilt(from, shift);
  copyBehaviours(from, into, shift);
  assets = built_->assets;
  for (Clip& clip : assets.clips)
    if (!clip.event.call.target.none()) clip.event.call.target.gen += shift;
  result.ok = true;
  result.sceneName = built_->sceneName;
  return true;
}

void Engine::keepBuiltScene(const std::string& path, const std::string& sceneName, const World& world,
                            const SceneAssets& assets) {
  auto built = std::make_shared<BuiltScene>();
  built->path = path;
  built->sceneName = sceneName;
  built->fingerprint = fingerprintOf(path);
  built->world.copyBuilt(world, 0);
  copyBehaviours(world, built->world, 0);
  built->assets = assets;
  built_ = std::move(built);
  builtElsewhere_ = false;
}

SceneLoadResult Engine::loadBuilt(std::shared_ptr<const BuiltScene> scene) {
  if (!scene) {
    SceneLoadResult none;
    none.errors.push_back("no built scene was given");
    return none;
  }
  built_ = std::move(scene);
  builtElsewhere_ = true;
  return loadFile(built_->path);
}

// Each behaviour of `from` copied into the same slot of `into`, its references to objects moved on too,
// and tied to this engine even where they name nothing: `from` may be another engine's.
void Engine::copyBehaviours(const World& from, World& into, uint32_t shift) {
  auto moved = [&](Object ref) {
    const ObjectId id = ref.id();
    if (id.none()) return Object(ref.runtime() ? this : nullptr, id);
    return Object(this, {id.index, id.gen + shift});
  };
  into.forEachInOrder([&](ObjectId owner) {
    for (BehaviourId b : into.node(owner).behaviours) {
      const Behaviour* original = from.behaviour({b.index, b.gen - shift});
      if (!original) continue;
      const BehaviourKind* kind = original->kind();
      BehaviourSlot& slot = into.slot(b);
      slot.instance = kind->clone(*original);
      Behaviour& copy = *slot.instance;
      copy.attachToHost(this, owner, b, kind);
      for (const FieldInfo& field : kind->fields) {
        FieldPtr at = field.at(copy);
        if (auto* one = std::get_if<Object*>(&at)) **one = moved(**one);
        if (auto* many = std::get_if<std::vector<Object>*>(&at))
          for (Object& ref : **many) ref = moved(ref);
        if (auto* anim = std::get_if<Animator*>(&at)) **anim = Animator(moved((*anim)->object()));
        if (auto* label = std::get_if<TextLabel*>(&at)) **label = TextLabel(moved((*label)->object()));
      }
    }
  });
}

void Engine::prepareScene(const std::string& path) {
  World scratch;  // built and dropped: only what the cache keeps of the files is wanted
  SceneAssets assets;
  loadSceneFile(path, scratch, assets, *registry_, this, &scenes_);
}

// Play time, time scale, queued input, notifications and the lines already warned about are not
// touched here, so they carry over into the next scene.
void Engine::unloadScene() {
  if (audio_) audio_->sceneUnloaded();
  // With the hook off, clearing the world cannot call back into objects that are being taken
  // apart.
  world_.onActivation = nullptr;
  world_.clear();
  world_.onActivation = [this](ObjectId id, bool on) { onActivation(id, on); };
  scheduler_.clear();
  physics_ = Physics{};  // its caches are keyed by the world's version, which a new world may repeat
  animation_ = Animation{};
  pendingStarts_.clear();
  frameList_.clear();
  stepList_.clear();
  removals_.clear();
  events_.clear();
}

// Only notes the name; frame() loads it as its last act, so a behaviour may ask for a scene
// without its own world vanishing under it. The last request in a frame wins, and an empty name
// asks for nothing.
void Engine::loadScene(const std::string& name) {
  pendingScene_ = name;
}

// ---- lifecycle

void Engine::onActivation(ObjectId id, bool active) {
  // Hiding cancels the routines of the object's behaviours for good: showing it again does not
  // resume them. Delayed calls made with invoke() are not cancelled here.
  Node& n = world_.node(id);
  if (!active) {
    for (BehaviourId b : n.behaviours) scheduler_.cancelRoutines(b);
    return;
  }
  // The reset comes before creation, since it clears pending triggers and would otherwise wipe one
  // set by a creation call.
  if (n.animator) Animation::reset(*n.animator, assets_);
  if (!n.created) createBehaviours(id);
}

void Engine::createBehaviours(ObjectId id) {
  // Set before any creation call runs, so one that hides and shows this same object does not begin
  // a second pass through onActivation.
  world_.node(id).created = true;
  // By index: a creation call may create objects, never behaviours on this one.
  for (size_t i = 0; i < world_.node(id).behaviours.size(); ++i) {
    const BehaviourId b = world_.node(id).behaviours[i];
    if (!world_.alive(b)) continue;
    BehaviourSlot& s = world_.slot(b);
    if (s.created) continue;
    s.created = true;
    // Queued before onCreate, so behaviours of objects spawned inside that call line up behind
    // this one and start after it.
    pendingStarts_.push_back(b);
    s.instance->onCreate();
  }
}

// Besides being started and visible, the owner must not be awaiting removal: from the moment
// remove() is called its frame, step and scheduled callbacks stop, though the object exists until
// the frame ends.
bool Engine::canRun(BehaviourId id) const {
  if (!world_.alive(id)) return false;
  const BehaviourSlot& s = const_cast<World&>(world_).slot(id);
  const Node& n = world_.node(s.owner);
  return s.started && n.activeInHierarchy && !n.removing;
}

// The ones still waiting move to the front of the list, which keeps its storage for the next spawns.
// A start may spawn: its copies join the end of the list and start in this same pass.
void Engine::runStarts() {
  // Counts the entries kept so far and is also the next free slot. With A hidden, B ready and C
  // hidden, A goes to slot 0, B starts, C goes to slot 1, and the list is cut to two.
  size_t waiting = 0;
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    BehaviourId b = pendingStarts_[i];
    if (!world_.alive(b)) continue;
    BehaviourSlot& s = world_.slot(b);
    const Node& owner = world_.node(s.owner);
    if (s.started || owner.removing) continue;
    if (!owner.activeInHierarchy) {  // hidden again before its first frame: starts when shown
      pendingStarts_[waiting++] = b;
      continue;
    }
    // The flag and both lists are settled before onStart, which may run any code. A behaviour
    // started here gets its first onFrame in this same frame, but its first onStep only in a later
    // one, as the steps have already run.
    s.started = true;
    const BehaviourKind* kind = s.instance->kind();
    if (kind->hasFrame) frameList_.push_back(b);
    if (kind->hasStep) stepList_.push_back(b);
    s.instance->onStart();
  }
  pendingStarts_.resize(waiting);
}

void Engine::runFrameCallbacks() {
  runEach<&Behaviour::onFrame>(frameList_);
}

// Behaviours removed since the last pass leave the list as it is walked, so a removal never pays for
// the length of the list. The callback is a template argument, so each call is a plain virtual call.
template <void (Behaviour::*callback)()>
void Engine::runEach(std::vector<BehaviourId>& list) {
  const size_t count = list.size();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    const BehaviourId b = list[i];
    if (!world_.alive(b)) continue;
    list[kept++] = b;
    // What canRun() asks, read from the slot in hand: the id was checked just above.
    const BehaviourSlot& s = world_.slot(b);
    const Node& owner = world_.node(s.owner);
    if (s.started && owner.activeInHierarchy && !owner.removing) (s.instance.get()->*callback)();
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept),
             list.begin() + static_cast<std::ptrdiff_t>(count));
}

void Engine::runStep() {
  runEach<&Behaviour::onStep>(stepList_);
  events_.clear();
  physics_.step(world_, assets_.gravity, static_cast<float>(kStep), events_);
  for (const ContactEvent& event : events_) dispatch(event);
}

void Engine::dispatch(const ContactEvent& event) {
  auto takesPart = [this](ObjectId id) { return world_.alive(id) && world_.node(id).activeInHierarchy; };
  // An object asked to be removed stays until the frame ends, so an earlier event of this step cannot
  // hide a later contact from either side: neither outcome depends on the order of dispatch.
  if (!takesPart(event.a) || !takesPart(event.b)) return;
  auto tell = [&](ObjectId self, ObjectId other) {
    Object otherObject(this, other);
    const std::vector<BehaviourId>& list = world_.node(self).behaviours;
    for (size_t i = 0; i < list.size(); ++i) {
      BehaviourId b = list[i];
      if (!world_.alive(b) || !world_.slot(b).started) continue;
      Behaviour* instance = world_.behaviour(b);
      // Most behaviours on a colliding object ignore contacts: theirs would be the base's empty call.
      const BehaviourKind& kind = *instance->kind();
      switch (event.kind) {
        case ContactEvent::Contact:
          if (kind.hasContact) instance->onContact(otherObject);
          break;
        case ContactEvent::TriggerEnter:
          if (kind.hasTrigger) instance->onTriggerEnter(otherObject);
          break;
        case ContactEvent::TriggerExit:
          if (kind.hasTrigger) instance->onTriggerExit(otherObject);
          break;
      }
    }
  };
  tell(event.a, event.b);
  if (world_.alive(event.b)) tell(event.b, event.a);
}

void Engine::advanceAnimators() {
  animEvents_.clear();
  animation_.advance(world_, assets_, frameTime_, animEvents_);
  // The calls wait until every animator has advanced, so an operation that spawns or hides objects
  // cannot disturb the advance.
  for (const AnimationEvent& event : animEvents_) callBinding(event.call, event.animatorObject);
}

void Engine::finishRemovals() {
  if (removals_.empty()) return;
  for (ObjectId id : removals_) world_.destroy(id);
  removals_.clear();
}

// ---- the frame

void Engine::frame(double realDt) {
  if (recorder_) recorder_->frameBegins(realDt);
  deliverNotifications();
  applying_.swap(input_);  // what these calls queue waits for the next frame
  applyingInput_ = true;
  for (auto& apply : applying_) apply();
  applyingInput_ = false;
  applying_.clear();  // both lists keep their storage

  frameTime_ = static_cast<float>(realDt * timeScale_);
  playTime_ += realDt * timeScale_;
  accumulator_ += realDt * timeScale_;
  while (accumulator_ >= kStep - 1e-9) {
    accumulator_ -= kStep;
    runStep();
  }
  runStarts();
  runFrameCallbacks();
  if (scheduler_.anyDue(playTime_))
    scheduler_.runDue(playTime_, {[this](BehaviourId b) { return canRun(b); },
                                  [this](BehaviourId b, int op) {
                                    Behaviour* instance = world_.behaviour(b);
                                    instance->kind()->ops[op].call(*instance);
                                  }});
  advanceAnimators();
  finishRemovals();
  ++frame_;
  if (recorder_) recorder_->frameEnds();
  if (pendingScene_.empty()) return;
  std::string name;
  name.swap(pendingScene_);
  std::string path = name == sceneName_
                         ? scenePath_
                         : (std::filesystem::path(scenePath_).parent_path() / (name + ".json")).string();
  SceneLoadResult result = loadFile(path);
  if (!result.ok) log("Scene \"" + name + "\" could not be loaded: " + result.message());
}

// ---- input

void Engine::callBinding(const OpBinding& binding, ObjectId self) {
  ObjectId target = binding.target.none() ? self : binding.target;
  if (!binding.op) return;
  if (!world_.alive(target)) {
    const std::string caller = world_.alive(self) ? world_.path(self) : std::string("A binding");
    warnOnce(caller + " calls " + binding.kind->name + "." + binding.op->name + " on an object that is gone");
    return;
  }
  Behaviour* instance = findBehaviour(target, binding.kind);
  if (!instance) {
    warnOnce("No " + binding.kind->name + " on " + world_.path(target) + " for " + binding.op->name);
    return;
  }
  binding.op->call(*instance);
}

bool Engine::callOperation(ObjectId object, const BehaviourKind* kind, const std::string& op) {
  Behaviour* instance = findBehaviour(object, kind);
  const OpInfo* info = kind ? kind->op(op) : nullptr;
  if (!instance || !info) return false;
  info->call(*instance);
  return true;
}

void Engine::press(ObjectId button) {
  if (!world_.alive(button) || !world_.node(button).button || !world_.node(button).activeInHierarchy) return;
  if (recorder_) recorder_->input(ReplayInput::kPress, button, applyingInput_);
  walkCopy(pressing_, world_.node(button).button->onPress,
           [&](const OpBinding& binding) { callBinding(binding, button); });
}

void Engine::tap(ObjectId object) {
  if (!world_.alive(object) || !world_.node(object).activeInHierarchy) return;
  if (recorder_) recorder_->input(ReplayInput::kTap, object, applyingInput_);
  walkCopy(tapping_, world_.node(object).behaviours, [&](BehaviourId b) {
    if (world_.alive(b) && world_.slot(b).started) world_.behaviour(b)->onTap();
  });
}

void Engine::queueInput(std::function<void()> input) {
  input_.push_back(std::move(input));
}

// ---- recording and replaying

// What the scene was owed reaches it first, as it would when the engine goes.
void Engine::finishRecording() {
  if (!recorder_) return;
  recorder_->sceneEnding();
  deliverNotifications();
  recorder_->finish(playTime_);
}

ReplayStart Engine::replayStart() const {
  ReplayStart start;
  start.random = random_.state();
  start.nextGeneration = world_.nextGeneration();
  start.playTime = playTime_;
  start.accumulator = accumulator_;
  start.timeScale = timeScale_;
  for (const std::string& name : registry_->processValues())
    start.processValues.emplace_back(name, processValue(name));
  return start;
}

void Engine::startFrom(const ReplayStart& start) {
  random_.setState(start.random);
  world_.setNextGeneration(start.nextGeneration);
  playTime_ = start.playTime;
  accumulator_ = start.accumulator;
  timeScale_ = start.timeScale;
  processValues_.clear();
  for (const auto& [name, value] : start.processValues) setProcessValue(name, value);
}

int32_t Engine::processValue(std::string_view name) const {
  for (const auto& [known, value] : processValues_)
    if (known == name) return value;
  return 0;
}

// Only a declared value is recorded with a game, so only a declared one is kept: a replay could not set
// any other again.
void Engine::setProcessValue(std::string_view name, int32_t value) {
  for (auto& [known, kept] : processValues_)
    if (known == name) {
      kept = value;
      return;
    }
  const std::vector<std::string>& declared = registry_->processValues();
  if (std::find(declared.begin(), declared.end(), name) == declared.end()) {
    warnOnce("A value not declared to outlive the scene is not kept: " + std::string(name));
    return;
  }
  processValues_.emplace_back(name, value);
}

// ---- spawning and removal

ObjectId Engine::cloneTree(ObjectId source, ObjectId parent,
                           std::vector<std::pair<ObjectId, ObjectId>>& map) {
  ObjectId copy = world_.create(world_.node(source).name, parent);
  world_.copyContent(copy, source);
  reserveLists(world_.node(copy), world_.node(source));
  map.emplace_back(source, copy);
  for (BehaviourId b : world_.node(source).behaviours) {
    if (!world_.alive(b)) continue;
    const Behaviour& original = *world_.behaviour(b);
    const BehaviourKind* kind = original.kind();
    BehaviourId id = world_.attach(copy, kind->clone(original));
    world_.behaviour(id)->attachToHost(this, copy, id, kind);
  }
  // Nodes never move and copying adds children only to the copy, so the template's list stays valid.
  for (ObjectId child : world_.node(source).children) cloneTree(child, copy, map);
  return copy;
}

void Engine::remapReferences(ObjectId root, const std::vector<std::pair<ObjectId, ObjectId>>& map) {
  // References to objects inside the template move to their copies, and all others stay. With T
  // copied to T1 and its child C to C1, a reference to C becomes C1, while one to an object
  // outside the tree is unchanged.
  auto remap = [&](Object& ref) {
    for (const auto& [from, to] : map)
      if (ref.id() == from) {
        ref = Object(this, to);
        return;
      }
  };
  std::vector<ObjectId>& stack = remapping_;  // kept between spawns: no allocation per copy
  stack.push_back(root);
  while (!stack.empty()) {
    ObjectId id = stack.back();
    stack.pop_back();
    Node& n = world_.node(id);
    for (ObjectId child : n.children) stack.push_back(child);
    if (n.button)
      for (OpBinding& binding : n.button->onPress) {
        // Bindings hold a bare id, so it is wrapped to pass through the same mapping. A target of
        // none matches no pair and keeps meaning the object itself.
        Object target(this, binding.target);
        remap(target);
        binding.target = target.id();
      }
    for (BehaviourId b : n.behaviours) {
      Behaviour& instance = *world_.behaviour(b);
      for (const FieldInfo& field : instance.kind()->fields) {
        FieldPtr at = field.at(instance);
        if (auto* one = std::get_if<Object*>(&at)) remap(**one);
        if (auto* many = std::get_if<std::vector<Object>*>(&at))
          for (Object& ref : **many) remap(ref);
        // Animator and TextLabel fields refer to an object too, so they are rebuilt around the
        // mapped one.
        if (auto* anim = std::get_if<Animator*>(&at)) {
          Object ref = (*anim)->object();
          remap(ref);
          **anim = Animator(ref);
        }
        if (auto* label = std::get_if<TextLabel*>(&at)) {
          Object ref = (*label)->object();
          remap(ref);
          **label = TextLabel(ref);
        }
      }
    }
  }
}

ObjectId Engine::spawn(ObjectId templ, Vec3 position, Vec3 eulerDegrees) {
  if (!world_.alive(templ)) {
    warnOnce("A spawn asked for a template that does not exist");
    return {};
  }
  // Reused between spawns; done with before any behaviour code runs, so a nested spawn may reuse it.
  std::vector<std::pair<ObjectId, ObjectId>>& map = cloneMap_;
  map.clear();
  ObjectId copy = cloneTree(templ, {}, map);
  remapReferences(copy, map);
  world_.setLocalTransform(copy, position, Quat::euler(eulerDegrees));
  world_.node(copy).spawnedGroup = holdsOnlyChildren(world_.node(copy));
  world_.refreshActivation(copy);
  return copy;
}

void Engine::remove(ObjectId id) {
  if (!live(id, "remove") || world_.node(id).removing || world_.node(id).isTemplate) return;
  markRemoving(id);
  removals_.push_back(id);
  removeEmptyGroup(world_.node(id).parent);
}

void Engine::removeEmptyGroup(ObjectId group) {
  if (group.none() || !world_.node(group).spawnedGroup) return;
  for (ObjectId child : world_.node(group).children)
    if (!world_.node(child).removing) return;
  remove(group);
}

void Engine::markRemoving(ObjectId id) {
  Node& n = world_.node(id);
  n.removing = true;
  for (ObjectId child : n.children) markRemoving(child);
}

// ---- Runtime: objects

bool Engine::alive(ObjectId id) const {
  return world_.alive(id);
}
const std::string& Engine::name(ObjectId id) const {
  return live(id, "name") ? world_.node(id).name : kEmpty;
}
const std::string& Engine::tag(ObjectId id) const {
  return live(id, "tag") ? world_.node(id).tag : kEmpty;
}
bool Engine::activeSelf(ObjectId id) const {
  return live(id, "activeSelf") && world_.node(id).activeSelf;
}
bool Engine::activeInHierarchy(ObjectId id) const {
  return live(id, "activeInHierarchy") && world_.node(id).activeInHierarchy;
}
void Engine::setActive(ObjectId id, bool on) {
  if (live(id, "setActive") && !world_.node(id).isTemplate) world_.setActive(id, on);
}
Vec3 Engine::position(ObjectId id) const {
  return live(id, "position") ? world_.worldPosition(id) : Vec3{};
}
void Engine::setPosition(ObjectId id, Vec3 p) {
  if (live(id, "setPosition")) world_.setWorldPosition(id, p);
}
Vec3 Engine::localPosition(ObjectId id) const {
  return live(id, "localPosition") ? world_.node(id).position() : Vec3{};
}
void Engine::setLocalPosition(ObjectId id, Vec3 p) {
  if (live(id, "setLocalPosition")) world_.setLocalPosition(id, p);
}
Vec3 Engine::eulerAngles(ObjectId id) const {
  return live(id, "eulerAngles") ? world_.worldRotation(id).toEuler() : Vec3{};
}
void Engine::setEulerAngles(ObjectId id, Vec3 d) {
  if (live(id, "setEulerAngles")) world_.setWorldRotation(id, Quat::euler(d));
}
void Engine::translate(ObjectId id, Vec3 d) {
  if (live(id, "translate")) world_.translate(id, d);
}
void Engine::translateSelf(ObjectId id, Vec3 d) {
  if (live(id, "translateSelf")) world_.translate(id, world_.worldRotation(id).rotate(d));
}
void Engine::rotateSelf(ObjectId id, Vec3 d) {
  if (!live(id, "rotateSelf")) return;
  world_.setLocalRotation(id, (world_.node(id).rotation() * Quat::euler(d)).normalized());
}
ObjectId Engine::parent(ObjectId id) const {
  return live(id, "parent") ? world_.node(id).parent : ObjectId{};
}
std::vector<ObjectId> Engine::children(ObjectId id) const {
  return live(id, "children") ? world_.node(id).children : std::vector<ObjectId>{};
}
Behaviour* Engine::behaviour(ObjectId id, const BehaviourKind* kind) const {
  return live(id, "behaviour") ? findBehaviour(id, kind) : nullptr;
}
Behaviour* Engine::findBehaviour(ObjectId id, const BehaviourKind* kind) const {
  if (!world_.alive(id) || !kind) return nullptr;
  for (BehaviourId b : world_.node(id).behaviours) {
    Behaviour* instance = world_.behaviour(b);
    if (instance && instance->kind() == kind) return instance;
  }
  return nullptr;
}

// ---- Runtime: components. A live object without the component drives nothing: a faulty scene's
// degradation, which the loader's checks already report.

bool Engine::hasComponent(ObjectId id, ComponentKind kind) const {
  if (!alive(id)) return false;
  const Node& n = world_.node(id);
  switch (kind) {
    case ComponentKind::Text:
      return n.text.has_value();
    case ComponentKind::Audio:
      return n.audio.has_value();
    case ComponentKind::Animator:
      return n.animator.has_value();
    case ComponentKind::RigidBody:
      return n.body.has_value();
  }
  return false;
}

void Engine::setText(ObjectId id, const std::string& value) {
  if (has(id, ComponentKind::Text, "setText")) world_.node(id).text->text = value;
}
std::string Engine::text(ObjectId id) const {
  return has(id, ComponentKind::Text, "text") ? world_.node(id).text->text : std::string();
}
void Engine::playAudio(ObjectId id) {
  if (!has(id, ComponentKind::Audio, "playAudio")) return;
  Node& n = world_.node(id);
  n.audio->playing = true;
  if (audio_) audio_->play(id, n.name, *n.audio);
}
void Engine::stopAudio(ObjectId id) {
  if (!has(id, ComponentKind::Audio, "stopAudio")) return;
  Node& n = world_.node(id);
  n.audio->playing = false;
  if (audio_) audio_->stop(id, n.name);
}
bool Engine::audioPlaying(ObjectId id) const {
  return has(id, ComponentKind::Audio, "audioPlaying") && world_.node(id).audio->playing;
}
void Engine::setTrigger(ObjectId id, const std::string& name) {
  if (!has(id, ComponentKind::Animator, "setTrigger")) return;
  if (!Animation::declaresTrigger(*world_.node(id).animator, assets_, name)) {
    warnOnce("Animator on " + world_.path(id) + " has no trigger \"" + name + "\"");
    return;
  }
  auto& pending = world_.node(id).animator->pendingTriggers;
  if (std::find(pending.begin(), pending.end(), name) == pending.end()) pending.push_back(name);
}
void Engine::setBool(ObjectId id, const std::string& name, bool value) {
  if (!has(id, ComponentKind::Animator, "setBool")) return;
  if (!Animation::declaresFlag(*world_.node(id).animator, assets_, name)) {
    warnOnce("Animator on " + world_.path(id) + " has no flag \"" + name + "\"");
    return;
  }
  world_.node(id).animator->flags[name] = value;
}
bool Engine::getBool(ObjectId id, const std::string& name) const {
  if (!has(id, ComponentKind::Animator, "getBool")) return false;
  const auto& flags = world_.node(id).animator->flags;
  auto it = flags.find(name);
  return it != flags.end() && it->second;
}
void Engine::setAnimatorSpeed(ObjectId id, float speed) {
  if (has(id, ComponentKind::Animator, "setAnimatorSpeed")) world_.node(id).animator->speed = speed;
}
float Engine::animatorSpeed(ObjectId id) const {
  return has(id, ComponentKind::Animator, "animatorSpeed") ? world_.node(id).animator->speed : 0.0f;
}
void Engine::addForce(ObjectId id, Vec3 force) {
  if (has(id, ComponentKind::RigidBody, "addForce")) world_.node(id).body->force += force;
}

// ---- stale handles

uint64_t Engine::staleCalls(std::string_view call) const {
  for (const StaleCount& s : stale_)
    if (call == s.call) return s.count;
  return 0;
}

uint64_t Engine::staleCalls() const {
  uint64_t total = 0;
  for (const StaleCount& s : stale_) total += s.count;
  return total;
}

// Counts the call; true for the first of its name.
bool Engine::firstStale(const char* call) const {
  for (StaleCount& s : stale_)
    if (std::strcmp(s.call, call) == 0) return ++s.count == 1;
  stale_.push_back({call, 1});
  return true;
}

namespace {
std::string idText(uint32_t index, uint32_t gen) {
  return std::to_string(index) + ":" + std::to_string(gen);
}
std::string staleLine(const char* call, const std::string& what) {
  return std::string(call) + " did nothing: " + what + " (further such calls are only counted)";
}
}  // namespace

void Engine::countStale(const char* call, ObjectId id) const {
  if (!firstStale(call)) return;
  const std::string& name = world_.formerName(id);
  say(staleLine(call, id.none()      ? std::string("the object was never found")
                      : name.empty() ? "object " + idText(id.index, id.gen) + " no longer exists"
                                     : "\"" + name + "\" no longer exists"));
}

void Engine::countStale(const char* call, BehaviourId id) const {
  if (firstStale(call)) say(staleLine(call, "behaviour " + idText(id.index, id.gen) + " no longer exists"));
}

// ---- Runtime: scene, time, scheduling, services

ObjectId Engine::find(const std::string& name) const {
  return world_.findActive(name);
}

void Engine::setTimeScale(float scale) {
  // Negative values and NaN both fail the comparison and become 0, so play time never runs
  // backwards.
  timeScale_ = scale > 0 ? scale : 0.0f;
}

void Engine::invoke(BehaviourId owner, const std::string& operation, float delay) {
  Behaviour* instance = world_.behaviour(owner);
  if (!instance) return countStale("invoke", owner);
  const auto& ops = instance->kind()->ops;
  for (size_t i = 0; i < ops.size(); ++i)
    if (ops[i].name == operation) {
      scheduler_.addCall(owner, static_cast<int>(i), playTime_ + delay);
      return;
    }
  warnOnce("No operation " + operation + " on " + instance->kind()->name + " for a delayed call");
}

void Engine::startRoutine(BehaviourId owner, RoutineStep step) {
  if (!world_.alive(owner)) return countStale("startRoutine", owner);
  if (std::optional<float> wait = step()) scheduler_.addRoutine(owner, std::move(step), playTime_ + *wait);
}

void Engine::log(const std::string& line) {
  say(line);
}

void Engine::warnOnce(const std::string& line) {
  // The whole line is compared, so the same mistake on another object, with another path in the
  // text, is still reported once.
  if (std::find(warned_.begin(), warned_.end(), line) != warned_.end()) return;
  warned_.push_back(line);
  log(line);
}

}  // namespace ll
