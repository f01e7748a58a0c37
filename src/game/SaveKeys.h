// SaveKeys — the preference store's keys and the words stored under them, named once: they are the
// save's format, so a typo must be a compile error rather than a new key.
#pragma once

namespace ll::keys {

// Int keys.
inline constexpr const char* kMoney = "Money";          // the coin balance
inline constexpr const char* kCurMoney = "CurMoney";    // coins of the game being played, or the last one
inline constexpr const char* kCurScore = "CurScore";    // score of the game being played, or the last one
inline constexpr const char* kHighScore = "HighScore";  // the best score ever
inline constexpr const char* kHelpSeen = "HelpSeen";    // the first-run card has been closed

// String keys. Each shop item's name is its own key as well.
inline constexpr const char* kChooseCharacter = "ChooseCharacter";
inline constexpr const char* kChooseWeapon = "ChooseWeapon";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kSound = "Sound";

// Stored words: an item is owned exactly when its key holds kOwned; a switch is on unless it holds kOff.
inline constexpr const char* kOwned = "Open";
inline constexpr const char* kOn = "Yes";
inline constexpr const char* kOff = "No";

}  // namespace ll::keys
