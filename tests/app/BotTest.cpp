// The bot on the real Game scene: it plays through the player's controls, repeatably.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Bot.h"
#include "engine/save/PrefStore.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

// Expects runBot to return 0 and shows its error output if not. Each output line must be one JSON
// value; parse throws on anything else, an empty line included, and so fails the test.
std::vector<nlohmann::json> play(const BotOptions& options) {
  std::ostringstream out, err;
  EXPECT_EQ(runBot(options, out, err), 0) << err.str();
  std::vector<nlohmann::json> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

BotOptions shortRun(uint64_t seed) {
  BotOptions options;
  options.scene = sourcePath("data/scenes/Game.json");
  options.games = 2;
  options.seed = seed;
  // With no reaction delay the bot stands for the perfect player, and the 40 here is the limit the
  // tests below count on.
  options.reaction = 0;
  options.maxSeconds = 40;
  return options;
}

TEST(Bot, TheSameSeedPlaysTheSameGames) {
  auto first = play(shortRun(7)), second = play(shortRun(7));
  // Two games give one line each, and a closing summary makes three. Only the game lines are
  // compared between the runs.
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(first[0], second[0]);
  EXPECT_EQ(first[1], second[1]);
  EXPECT_NE(play(shortRun(8))[0], first[0]) << "another seed, other games";
}

TEST(Bot, APerfectPlayerStrikesAndScoresThroughTheLaneButtons) {
  auto lines = play(shortRun(1));
  const auto& game = lines[0];
  EXPECT_GT(game["strikes"].get<int>(), 10);
  EXPECT_GT(game["score"].get<int>(), 0);
  // Reaching the full 40 seconds shows that the run's limit ended the game, not lost lives.
  EXPECT_GE(game["seconds"].get<double>(), 40.0) << "no life lost to a log in the first 40 seconds";
  EXPECT_EQ(game["livesLost"]["floor"], 0);
  EXPECT_EQ(lines.back()["games"], 2);
}

// A slow player loses its games early, and logs still reach its weapon while the screen fades out.
TEST(Bot, EachGamesScoreIsTheOneTheGameSaved) {
  // The preferences go to a file in a temporary folder, so the high score read back comes from
  // these games and not from a player's own save.
  const std::string prefs = tempDir("bot-best") + "/prefs.dat";
  BotOptions options = shortRun(1);
  options.games = 3;
  options.reaction = 1;
  options.maxSeconds = 120;
  options.prefs = prefs;
  int best = 0;
  for (const auto& line : play(options))
    if (line.contains("game")) best = std::max(best, line["score"].get<int>());
  EXPECT_EQ(best, PrefStore(prefs).getInt("HighScore"));
}

TEST(Bot, BadArgumentsAreRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {"--games", "0"}, {"--reaction", "-1"}, {"--seed", "x"}, {"--max-seconds"}, {"--speed", "2"}};
  for (const auto& args : bad) {
    // Fresh options and an empty error for each case, so a message left by one cannot pass for the
    // next. The cases include a value out of range, one that is no number and an option without
    // its value.
    BotOptions options;
    std::string error;
    EXPECT_FALSE(parseBotOptions(args, options, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace ll::test
