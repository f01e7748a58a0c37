// Lanes — where the three lanes lie, named once for the spawners, the lane buttons and the bot: each
// lane's x at the spawn line, and the point where the character stands in it.
#pragma once

namespace ll::lanes {

inline constexpr int kCount = 3;  // left, middle, right

inline constexpr float kSpawnZ = 41.18f;  // the spawn line, at the far end
inline constexpr float kSpawnX[kCount] = {-16.25f, -0.85f, 13.62f};

inline constexpr float kCharacterZ = -26.88f;  // the character's end
inline constexpr float kCharacterX[kCount] = {-17.54f, -2.05f, 12.07f};

}  // namespace ll::lanes
