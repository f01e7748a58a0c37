// SceneCommands — the console commands that drive and read the game: time, input, objects, fields,
// the store, the log, sounds, animators, restart and quit.
#include "app/SceneCommands.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/BehaviourAccess.h"
#include "app/ObjectPath.h"
#include "platform/headless/HeadlessRunner.h"

namespace ll {

namespace {

Engine& engineOf(ConsoleContext& context) {
  return context.runner.engine();
}

ObjectId resolve(ConsoleContext& context, const std::string& path) {
  return ObjectPath(engineOf(context)).resolve(path);
}

std::string pathOf(ConsoleContext& context, ObjectId id) {
  return engineOf(context).world().path(id);
}

// The stricter lookup, for press and tap. Commands that use resolve() directly, such as get, call
// and set, also reach inactive objects.
ObjectId activeObject(ConsoleContext& context, const std::string& path) {
  ObjectId id = resolve(context, path);
  if (!engineOf(context).activeInHierarchy(id))
    throw ConsoleError(pathOf(context, id) + " is not active in the hierarchy");
  return id;
}

// The common start of the frames, wait and state replies; frames and wait call it after running,
// so it shows where the run has got to.
Json clock(ConsoleContext& context) {
  Json reply = okReply();
  reply["frame"] = engineOf(context).frameCount();
  reply["time"] = number(engineOf(context).playTime());
  return reply;
}

// ---- time

Json runFrames(ConsoleContext& context, const Args& args) {
  context.runner.frames(static_cast<int>(args.integer(0, "N", 0, INT_MAX)));
  return clock(context);
}

Json runWait(ConsoleContext& context, const Args& args) {
  const double seconds = args.number(0, "S");
  // A hair below each whole frame, so that 1.1 s is 66 frames despite 1.1 × 60 being 66.000…01.
  const double frames = std::ceil(seconds * 60.0 - 1e-9);
  if (seconds < 0 || frames > INT_MAX)
    throw ConsoleError("S must be from 0 to " + std::to_string(INT_MAX / 60) + " seconds");
  context.runner.frames(static_cast<int>(frames));
  return clock(context);
}

// ---- input

Json runPress(ConsoleContext& context, const Args& args) {
  ObjectId id = activeObject(context, args[0]);
  // A resolved object need not have a button, and this gives the script a plain error in place of
  // a press on something that can't take it.
  if (!engineOf(context).world().node(id).button)
    throw ConsoleError(pathOf(context, id) + " is not a button");
  engineOf(context).press(id);
  return okReply();
}

// Compares addresses, not names: a binding matches when it points to the very kind and operation
// records that the lookups in runPressOp return. Copies of those records with equal names would
// not match.
bool boundTo(const ButtonData& button, const BehaviourKind* kind, const OpInfo* op) {
  return std::any_of(button.onPress.begin(), button.onPress.end(),
                     [&](const OpBinding& binding) { return binding.kind == kind && binding.op == op; });
}

// Finds the button from what it does instead of where it is. The behaviour and operation are
// looked up before any button, so a misspelt name gets its own error and is not reported as an
// operation without a button.
Json runPressOp(ConsoleContext& context, const Args& args) {
  const std::string& name = args[0];
  const size_t dot = name.find('.');
  if (dot == std::string::npos)
    throw ConsoleError("press-op takes Behaviour.Operation, not \"" + name + "\"");
  const BehaviourKind* kind = engineOf(context).registry().find(name.substr(0, dot));
  if (!kind) throw ConsoleError("there is no behaviour called " + name.substr(0, dot));
  const OpInfo* op = &findOperation(*kind, name.substr(dot + 1));
  const World& world = engineOf(context).world();
  std::vector<ObjectId> buttons;
  for (ObjectId id : world.objectsInOrder()) {
    const Node& node = world.node(id);
    // Inactive buttons are dropped before counting, so the same operation may be bound on several
    // screens as long as one of its buttons is active.
    if (node.button && node.activeInHierarchy && boundTo(*node.button, kind, op)) buttons.push_back(id);
  }
  if (buttons.empty()) throw ConsoleError("no active button is bound to " + name);
  // Several matches are refused, not settled by order, and the error lists their paths so that the
  // script can use press with one of them.
  if (buttons.size() > 1) {
    std::string list;
    for (ObjectId id : buttons) list += (list.empty() ? "" : ", ") + world.path(id);
    throw ConsoleError(std::to_string(buttons.size()) + " active buttons are bound to " + name + " (" + list +
                       ")");
  }
  engineOf(context).press(buttons.front());
  Json reply = okReply();
  reply["button"] = world.path(buttons.front());
  return reply;
}

Json runTap(ConsoleContext& context, const Args& args) {
  engineOf(context).tap(activeObject(context, args[0]));
  return okReply();
}

// Runs the operation straight on the behaviour, with no button involved and no test that the
// object is active. An exception thrown by the operation becomes an error reply in
// Console::execute.
Json runCall(ConsoleContext& context, const Args& args) {
  Behaviour& behaviour = findBehaviour(engineOf(context), resolve(context, args[0]), args[1]);
  findOperation(*behaviour.kind(), args[2]).call(behaviour);
  return okReply();
}

// ---- objects and fields

Json runGet(ConsoleContext& context, const Args& args) {
  // resolve() and not activeObject(), so a script can also read an object that is switched off and
  // see so in active and activeSelf.
  ObjectId id = resolve(context, args[0]);
  const Engine& engine = engineOf(context);
  const Node& node = engine.world().node(id);
  Json reply = okReply();
  reply["path"] = engine.world().path(id);
  reply["name"] = node.name;
  reply["tag"] = node.tag;
  reply["active"] = node.activeInHierarchy;
  reply["activeSelf"] = node.activeSelf;
  reply["position"] = vec3(engine.position(id));
  reply["rotation"] = vec3(engine.eulerAngles(id));
  // null means that the object has no text at all, while a label that is there but empty gives "".
  reply["text"] = node.text ? Json(node.text->text) : Json(nullptr);
  return reply;
}

Json runField(ConsoleContext& context, const Args& args) {
  Behaviour& behaviour = findBehaviour(engineOf(context), resolve(context, args[0]), args[1]);
  Json reply = okReply();
  // The field is looked up on the behaviour found above, and its value goes into the reply in the
  // form readField gives it.
  reply["value"] = readField(engineOf(context), behaviour, findField(behaviour, args[2]));
  return reply;
}

Json runSet(ConsoleContext& context, const Args& args) {
  Behaviour& behaviour = findBehaviour(engineOf(context), resolve(context, args[0]), args[1]);
  // The value is the raw rest of the line, so spaces need no quotes and any quotes typed are
  // passed on as part of it. With nothing after the field name rest() gives "", which the minimum
  // of 3 arguments lets through.
  writeField(behaviour, findField(behaviour, args[2]), args.rest(3));
  return okReply();
}

Json runObjects(ConsoleContext& context, const Args& args) {
  const World& world = engineOf(context).world();
  Json list = Json::array();
  for (ObjectId id : world.objectsInOrder()) {
    const Node& node = world.node(id);
    // An object being removed can still be in the world's order, so it is skipped by its flag. A
    // tag that nothing carries gives an empty list, not an error.
    if (node.tag != args[0] || !node.activeInHierarchy || node.removing) continue;
    list.push_back(
        Json{{"path", world.path(id)}, {"name", node.name}, {"position", vec3(world.worldPosition(id))}});
  }
  Json reply = okReply();
  reply["objects"] = std::move(list);
  return reply;
}

// ---- the store

Json runPref(ConsoleContext& context, const Args& args) {
  Json reply = okReply();
  std::optional<PrefValue> value = context.runner.prefs().get(args[0]);
  if (!value)
    reply["value"] = nullptr;
  else if (const int32_t* i = std::get_if<int32_t>(&*value))
    reply["value"] = *i;
  else
    reply["value"] = std::get<std::string>(*value);
  return reply;
}

Json runSetPref(ConsoleContext& context, const Args& args) {
  PrefStore& prefs = context.runner.prefs();
  if (args[1] == "int" && args.size() == 3)
    prefs.setInt(args[0], static_cast<int32_t>(args.integer(2, "N", INT32_MIN, INT32_MAX)));
  else if (args[1] == "string")
    prefs.setString(args[0], args.rest(2));
  else
    throw ConsoleError("usage: setpref KEY int N, or setpref KEY string S");
  return okReply();
}

// ---- what happened

Json runState(ConsoleContext& context, const Args&) {
  // Adds to the clock reply, so frame and time come first here as they do after frames and wait.
  Json reply = clock(context);
  reply["timeScale"] = number(engineOf(context).timeScale());
  reply["loads"] = engineOf(context).loads();
  return reply;
}

Json runLog(ConsoleContext& context, const Args&) {
  Json reply = okReply();
  reply["lines"] = context.runner.takeLog();
  return reply;
}

Json runSounds(ConsoleContext& context, const Args&) {
  HeadlessRunner::Sounds sounds = context.runner.takeSounds();
  Json reply = okReply();
  reply["played"] = sounds.played;
  reply["stopped"] = sounds.stopped;
  return reply;
}

// Flags as the game reads them: every one the controller declares, then any other that was set.
Json animatorFlags(const AnimatorData& animator, const SceneAssets& assets) {
  // Json keeps insertion order, and writing a key again leaves it in its place. With run and jump
  // declared, and jump and fly set to true, the result is run false, jump true, fly true.
  Json flags = Json::object();
  if (animator.controller >= 0 && static_cast<size_t>(animator.controller) < assets.controllers.size())
    for (const std::string& name : assets.controllers[static_cast<size_t>(animator.controller)].flags)
      flags[name] = false;
  // Sorting by name gives undeclared flags a fixed order, whatever order the animator's own
  // container yields them in.
  std::vector<std::pair<std::string, bool>> set(animator.flags.begin(), animator.flags.end());
  std::sort(set.begin(), set.end());
  for (const auto& [name, value] : set) flags[name] = value;
  return flags;
}

Json runAnimator(ConsoleContext& context, const Args& args) {
  ObjectId id = resolve(context, args[0]);
  const Engine& engine = engineOf(context);
  const std::optional<AnimatorData>& animator = engine.world().node(id).animator;
  if (!animator) throw ConsoleError(engine.world().path(id) + " has no animator");
  Json reply = okReply();
  reply["triggers"] = animator->pendingTriggers;
  reply["flags"] = animatorFlags(*animator, engine.assets());
  reply["speed"] = number(animator->speed);
  // This is the name of the current state's clip, and "" when the state has none.
  reply["state"] = Animation::stateName(*animator, engine.assets());
  return reply;
}

// ---- the process

Json runRestart(ConsoleContext& context, const Args&) {
  SceneLoadResult result = context.runner.restart();
  if (!result.ok) throw ConsoleError("the scene failed to load: " + result.message());
  return okReply();
}

Json runQuit(ConsoleContext& context, const Args&) {
  // Only raises the flag. The reply to quit is still written, and runCommands stops when it tests
  // the flag before reading another line.
  context.quit = true;
  return okReply();
}

// Each row holds the words, usage, help text, least and greatest number of arguments, and handler.
// Console::dispatch checks the count before calling, so handlers index args up to their minimum
// without a test; a lower minimum needs a check in the handler. set and setpref take kRestOfLine
// because they read their tail with rest(). Rows appear in help in this order.
const Command kCommands[] = {
    {"frames", "frames N", "runs N frames of 1/60 s real time", 1, 1, runFrames},
    {"wait", "wait S", "runs ceil(S x 60) frames", 1, 1, runWait},
    {"press", "press PATH", "presses the screen button at PATH, which must be active in the hierarchy", 1, 1,
     runPress},
    {"press-op", "press-op Behaviour.Operation",
     "presses the one active screen button bound to that operation", 1, 1, runPressOp},
    {"tap", "tap PATH", "taps the object", 1, 1, runTap},
    {"call", "call PATH Behaviour Operation", "calls a public operation without arguments", 3, 3, runCall},
    {"get", "get PATH", "reads an object: path, name, tag, active flags, world position and rotation, text",
     1, 1, runGet},
    {"field", "field PATH Behaviour field", "reads a behaviour's field", 3, 3, runField},
    {"set", "set PATH Behaviour field VALUE", "writes a number, boolean or string field", 3, kRestOfLine,
     runSet},
    {"objects", "objects TAG", "lists the live, active objects with that tag in creation order", 1, 1,
     runObjects},
    {"pref", "pref KEY", "reads the store: an int, a string, or null when never written", 1, 1, runPref},
    {"setpref", "setpref KEY int N | setpref KEY string S", "writes the store (S is the rest of the line)", 2,
     kRestOfLine, runSetPref},
    {"state", "state", "frame, play time, time scale and how many times a scene has loaded", 0, 0, runState},
    {"log", "log", "log lines since the last log", 0, 0, runLog},
    {"sounds", "sounds", "audio plays and stops since the last sounds", 0, 0, runSounds},
    {"animator", "animator PATH", "an animator's pending triggers, flags, speed and current state", 1, 1,
     runAnimator},
    {"restart", "restart",
     "a new process: the store flushed and read again, process-wide state reset, the scene loaded afresh", 0,
     0, runRestart},
    {"quit", "quit", "ends the run", 0, 0, runQuit},
};

}  // namespace

std::span<const Command> sceneCommands() {
  // The span points into the static table, so it stays valid for the whole run.
  return kCommands;
}

}  // namespace ll
