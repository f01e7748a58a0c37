// GPGSIds — the achievement and leaderboard identifiers, fixed when the game is built.
#pragma once
#include "BuildConfig.h"

namespace ll {

struct GPGSIds {
  static constexpr const char* achievement_100_in_a_row = config::kAchievement100InARow;
  static constexpr const char* achievement_woodcutter = config::kAchievementWoodcutter;
  static constexpr const char* achievement_twofaced = config::kAchievementTwofaced;
  static constexpr const char* achievement_collector = config::kAchievementCollector;
  static constexpr const char* achievement_immortal = config::kAchievementImmortal;
  static constexpr const char* leaderboard_the_best_woodcutters = config::kLeaderboard;
};

}  // namespace ll
