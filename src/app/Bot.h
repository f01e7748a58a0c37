// Bot — `lumberlanes bot`: plays whole games headless through the player's controls and reports them.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace ll {

struct BotOptions {
  std::string scene;
  std::string prefs;  // empty: a fresh store in a temporary folder, so runs repeat exactly
  int games = 1;
  uint64_t seed = 1;
  double reaction = 0.25;
  double maxSeconds = 3600;  // of play per game; a game still running then is cut short
  bool explain = false;      // every lost life described on the error stream
  std::string record;        // a folder: each game's replay goes there as game-<n>.llr
  // "watch" or "close": ads fill, and every ad shown is watched to the end or closed at once; the
  // game-over coin doubling is asked for. Empty: no ad ever fills.
  std::string ads;
  bool bonuses = false;  // an extra life bought at each life lost, immortality at the last one
  // A services server's address: the games' scores and achievements go there, and the run ends once
  // they have been taken and checked (or a minute has passed).
  std::string services;
};

// Parses the bot's arguments (after "bot"); false with a message in `error` on bad ones.
bool parseBotOptions(const std::vector<std::string>& args, BotOptions& options, std::string& error);

// Plays the games, one JSON line per game and a summary line on `out`; progress samples go to `err`.
// Returns the process exit status.
int runBot(const BotOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ll
