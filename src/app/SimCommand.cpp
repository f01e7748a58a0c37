// SimCommand — `lumberlanes sim`: the game headless, driven by console commands from a script or
// standard input, one JSON reply per command on standard output.
#include "app/SimCommand.h"

#include <fstream>
#include <iostream>
#include <optional>

#include "app/Console.h"
#include "game/GameBehaviours.h"
#include "platform/common/DefaultScene.h"
#include "platform/common/OptionParser.h"
#include "platform/headless/HeadlessRunner.h"

namespace ll {

namespace {

struct SimOptions {
  std::string scene, prefs, script;
  uint64_t seed = 1;
};

// The options, or nothing after telling `err` what is wrong with them.
std::optional<SimOptions> parseOptions(const std::vector<std::string>& args, std::ostream& err) {
  SimOptions options;
  OptionParser parser;
  parser.text("--scene", options.scene);
  parser.text("--prefs", options.prefs);
  parser.text("--script", options.script);
  parser.whole("--seed", options.seed);
  if (std::string error = parser.parse(args); !error.empty()) {
    err << "lumberlanes sim: " << error << "\nusage: " << kSimUsage << '\n';
    return std::nullopt;
  }
  return options;
}

std::string trimmed(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

// Runs each command of the stream, however many fail, until its end or quit.
int runCommands(Console& console, std::istream& commands, std::ostream& out) {
  bool failed = false;
  std::string line;
  while (!console.quitRequested() && std::getline(commands, line)) {
    line = trimmed(line);
    if (line.empty() || line.front() == '#') continue;
    Json reply = console.execute(line);
    failed = failed || !reply.value("ok", false);
    out << replyLine(reply) << '\n' << std::flush;
  }
  return failed ? 1 : 0;
}

}  // namespace

int runSim(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  std::optional<SimOptions> options = parseOptions(args, err);
  if (!options) return 2;
  if (options->scene.empty()) options->scene = defaultScenePath();
  if (options->scene.empty()) {
    err << "lumberlanes sim: data/scenes/Game.json is neither beside the binary nor in the working "
           "directory; "
           "name a scene with --scene\n";
    return 2;
  }
  std::ifstream script;
  if (!options->script.empty()) {
    script.open(options->script);
    if (!script) {
      err << "lumberlanes sim: cannot read the script " << options->script << '\n';
      return 2;
    }
  }

  registerGameBehaviours();
  HeadlessDesc desc;
  desc.scenePath = options->scene;
  desc.prefsPath = options->prefs;
  desc.seed = options->seed;
  desc.echoLog = true;
  // Its games are kept beside the save as a player's are. One changed by `field` or `call` is kept too,
  // and its replay says it does not match.
  desc.keepReplays = true;
  HeadlessRunner runner(desc);
  // A console script changes the save as a game does, so it keeps off a save a game is playing on.
  if (const std::string refusal = runner.refusal(); !refusal.empty()) {
    err << refusal << '\n';
    return 2;
  }
  SceneLoadResult loaded = runner.load();
  if (!loaded.ok) {
    err << loaded.message() << '\n';
    return 2;
  }
  Console console(runner);
  return runCommands(console, options->script.empty() ? in : script, out);
}

}  // namespace ll
