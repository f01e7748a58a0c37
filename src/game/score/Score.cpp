// Score — counts the points of the weapon's logs, keeps the best score and reports score achievements.
#include "game/score/Score.h"

#include <string>

#include "game/SaveKeys.h"
#include "game/score/Wallet.h"
#include "game/score/x2Multiplier.h"
#include "game/services/GPGSIds.h"
#include "game/services/GoogleServices.h"
#include "host/GameServices.h"
#include "host/Prefs.h"
#include "host/Runtime.h"

namespace ll {

namespace {
// Built once, not at every record or each time the log line is written.
const std::string kLeaderboard = GPGSIds::leaderboard_the_best_woodcutters;
const std::string kRecordSaved = "Рекорд записан!";
}  // namespace

// "CurScore" is zeroed when a game starts (StartGame), not here: the menu's weapon starts at load.
void Score::onStart() {
  i = 0;
  x2multiplier = currentMultiplier();
}

void Score::onContact(Object other) {
  if (i == 0) firstContact();
  if (other.tag() == "Wood1") scoreBrokenLog();
  reportAchievements();
}

void Score::firstContact() {
  scoretext = find("Score");
  score = scoretext.text();
  score.setText("0");
  ++i;
  x2multiplier = currentMultiplier();
}

void Score::scoreBrokenLog() {
  x2multiplier = currentMultiplier();
  // Points per log are tiny; a product that large only comes from a tampered scene, so clamp it too.
  scorecount = saturatingSum(scorecount, saturatingProduct(weaponmultiplier, x2multiplier));
  score.setText(std::to_string(scorecount));
  prefs().setInt(keys::kCurScore, scorecount);
  if (scorecount > prefs().getInt(keys::kHighScore)) submitBest();
}

void Score::submitBest() {
  prefs().setInt(keys::kHighScore, scorecount);
  Runtime& host = rt();
  rt().services().reportScore(id(), scorecount, kLeaderboard, [&host](bool success) {
    if (success) host.log(kRecordSaved);
  });
}

void Score::reportAchievements() {
  if (scorecount < 100) return;
  auto* services = find("Main Camera").behaviour<GoogleServices>();
  if (!services) return;
  services->GetTheAchiv(GPGSIds::achievement_100_in_a_row);
  if (scorecount >= 10000) services->GetTheAchiv(GPGSIds::achievement_immortal);
}

// A weapon without its spell behaviour is a faulty scene; it keeps scoring at the multiplier it had.
int32_t Score::currentMultiplier() const {
  const auto* spell = object().behaviour<x2Multiplier>();
  return spell ? spell->x2multiplier : x2multiplier;
}

void Score::bind(Binder<Score>& b) {
  b.state("scorecount", &Score::scorecount);
  b.state("score", &Score::score);
  b.state("scoretext", &Score::scoretext);
  b.field("weaponmultiplier", &Score::weaponmultiplier);
  b.state("x2multiplier", &Score::x2multiplier);
  b.state("i", &Score::i);
}

}  // namespace ll
