// App — the lumberlanes command line: sim, bot, play, serve, --help, --version.
#include "app/App.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "app/Bot.h"
#include "app/Console.h"
#include "app/ReplayCommand.h"
#include "app/SimCommand.h"
#include "game/GameBehaviours.h"
#include "platform/common/DefaultScene.h"

namespace ll {

namespace {

// The function-local static is built on the first call, so a setter can run at any point, even
// during static initialisation, without finding it unconstructed. Until setPlayCommand fills it
// the std::function is empty, which runApp takes to mean that there is no window.
PlayCommand& playCommand() {
  static PlayCommand play;
  return play;
}

// Held apart from the play slot although the type is the same, so either command can be present
// without the other.
PlayCommand& serveCommand() {
  static PlayCommand serve;
  return serve;
}

// Takes the words after "bot". Bad options and a scene that cannot be found both give 2 before any
// game starts; otherwise the status is runBot's own.
int runBotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  BotOptions options;
  std::string error;
  if (!parseBotOptions(args, options, error)) {
    err << "lumberlanes bot: " << error << "\n";
    return 2;
  }
  // A scene named with --scene wins. The second test is reached with an empty path only when the
  // default lookup found nothing either.
  if (options.scene.empty()) options.scene = defaultScenePath();
  if (options.scene.empty()) {
    err << "lumberlanes bot: data/scenes/Game.json was not found; name a scene with --scene\n";
    return 2;
  }
  return runBot(options, out, err);
}

// Two passes: the first finds the widest usage, the second pads every row to it plus two spaces.
// With usages of 10 and 4 characters the padding is 2 and 8, so both descriptions start after 14
// characters, indent included. The unsigned subtraction cannot wrap, because width is at least
// each row's size.
void writeTable(std::ostream& out, const std::vector<Console::Help>& rows) {
  size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.usage.size());
  for (const auto& row : rows)
    out << "  " << row.usage << std::string(width + 2 - row.usage.size(), ' ') << row.does << '\n';
}

void writeHelp(std::ostream& out) {
  out << "lumberlanes " LL_VERSION
         " - three lanes, logs and rocks coming down them, and an animal with an axe\n\n"
         "Commands:\n";
  // These rows are separate from the dispatch in runApp, so a new command needs a row here and a
  // branch there.
  writeTable(
      out,
      {{"lumberlanes play [--scene FILE] [--prefs FILE] [--size WxH] [--fullscreen] [--screenshot "
        "FILE --after S] [--script FILE] [--verbose] [--services URL]",
        "the game in a window; its log goes to lumberlanes.log beside the save (and here with --verbose); "
        "--services plays with the boards of a lumberlanes serve server"},
       {"lumberlanes bot [--scene FILE] [--games N] [--seed S] [--reaction SECONDS] [--prefs FILE] "
        "[--max-seconds T] [--explain] [--ads watch|close] [--bonuses] [--record DIR] [--services URL]",
        "a headless player that plays whole games by itself, one JSON line per game; --record writes "
        "DIR/game-<n>.llr for each; --services sends their scores to a server and waits for its checks"},
       {kReplayUsage,
        "plays a recorded game (.llr) again headless: one JSON line, exit 0 when it matches its recorded "
        "result, 1 when not, 2 for a damaged file or one of another version or scene"},
       {kSimUsage, "the game headless, driven by the console commands below"},
       {"lumberlanes serve [--listen 127.0.0.1:8080] [--db sqlite:FILE | --db postgresql://...] [--web DIR] "
        "[--scene FILE] [--check-workers N] [--check-queue N] [--address-rate N]",
        "the game-services server: accounts, achievements and leaderboards of scores checked by replay "
        "(docs/SERVICES.md)"},
       {"lumberlanes --help", "this text"},
       {"lumberlanes --version", "the version"}});
  out << "\nConsole commands of sim, read from --script or standard input, one per line (blank lines and "
         "lines\n"
         "starting with # are skipped). Each prints one line of JSON: {\"ok\":true,...} or "
         "{\"ok\":false,\"error\":...}.\n"
         "The exit status is 0 when every command succeeded, 1 otherwise, 2 for bad arguments or a scene "
         "that does\n"
         "not load. PATH is a/b/c from the scene root, a bare name, or PATH#Behaviour.field[i] to follow a "
         "reference.\n";
  // A second call measures its own rows, so the long command usages above do not widen this table.
  writeTable(out, Console::help());
}

}  // namespace

// Branches are tried in order and each one returns, so the error at the end is reached only by a
// missing or unknown command.
int runApp(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  const std::string command = args.empty() ? "" : args.front();
  // Matches only when the help flag is the sole word after the command: "sim --help" prints the
  // general help, while "sim --help x" goes to runSim. For serve and replay the flag is passed on
  // as an argument.
  const bool commandHelp = args.size() == 2 && (args[1] == "--help" || args[1] == "-h") &&
                           (command == "sim" || command == "play" || command == "bot");
  if (command == "--help" || command == "-h" || command == "help" || commandHelp) {
    writeHelp(out);
    return 0;
  }
  if (command == "--version") {
    out << "lumberlanes " LL_VERSION "\n";
    return 0;
  }
  // Skipping the first word is valid here because command equals "sim", so args cannot be empty.
  if (command == "sim") return runSim(std::vector<std::string>(args.begin() + 1, args.end()), in, out, err);
  // With no arguments command is empty but execution still gets here, so the offset must be 0:
  // begin() + 1 on an empty vector is undefined.
  const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
  if (command == "bot") return runBotCommand(rest, out, err);
  if (command == "replay") return runReplayCommand(rest, out, err);
  if (command == "play") {
    // Tested before the call because invoking an empty std::function throws
    // std::bad_function_call.
    if (playCommand()) {
      // Done here for play, whereas runBot registers the behaviours itself.
      registerGameBehaviours();
      return playCommand()(rest);
    }
    err << "lumberlanes play: this build has no window (it was built without GLFW, OpenGL ES and OpenAL); "
           "lumberlanes sim runs the game headless\n";
    return 2;
  }
  if (command == "serve") {
    if (serveCommand()) return serveCommand()(rest);
    err << "lumberlanes serve: this build has no server (it was built without cpp-httplib, SQLite, libpqxx "
           "and libsodium: scripts/deps.sh server)\n";
    return 2;
  }
  err << (command.empty() ? "lumberlanes: a command is needed" : "lumberlanes: unknown command " + command)
      << "; lumberlanes --help lists them\n";
  return 2;
}

// Takes effect for later runApp calls only, so it has to come before the one that should see it; a
// second call replaces the first entry point.
void setPlayCommand(PlayCommand play) {
  playCommand() = std::move(play);
}

void setServeCommand(PlayCommand serve) {
  serveCommand() = std::move(serve);
}

// Drops the program's name, so argc must be at least 1 for the range to be valid.
int runApp(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return runApp(args, std::cin, std::cout, std::cerr);
}

}  // namespace ll
