// HighScoreCount — the main menu's best-score label.
#include "game/score/HighScoreCount.h"

#include <string>

#include "game/SaveKeys.h"
#include "host/Components.h"
#include "host/Prefs.h"

namespace ll {

void HighScoreCount::onStart() {
  HighScoreUpdate();
}

// Rereads the saved best at each call; a record stored later shows only after this runs again.
void HighScoreCount::HighScoreUpdate() {
  object().text().setText("HIGHSCORE: " + std::to_string(prefs().getInt(keys::kHighScore)));
}

// Binds no state, since the class keeps no fields of its own.
void HighScoreCount::bind(Binder<HighScoreCount>& b) {
  b.op("HighScoreUpdate", &HighScoreCount::HighScoreUpdate);
}

}  // namespace ll
