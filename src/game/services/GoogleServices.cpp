// GoogleServices — sign-in, achievement reports and the leaderboard screen, on the hub object.
#include "game/services/GoogleServices.h"

#include <utility>

#include "game/services/GPGSIds.h"
#include "host/GameServices.h"
#include "host/Runtime.h"

namespace ll {

const char* const GoogleServices::achiv1 = GPGSIds::achievement_100_in_a_row;
const char* const GoogleServices::achiv2 = GPGSIds::achievement_woodcutter;
const char* const GoogleServices::achiv3 = GPGSIds::achievement_twofaced;
const char* const GoogleServices::achiv4 = GPGSIds::achievement_collector;
const char* const GoogleServices::achiv5 = GPGSIds::achievement_immortal;
const char* const GoogleServices::leaderboard = GPGSIds::leaderboard_the_best_woodcutters;

void GoogleServices::InitializeGPS() {
  GameServices& services = rt().services();
  services.activate();
  Runtime& host = rt();
  services.authenticate(id(),
                        [&host](bool success) { host.log(success ? "Удачно вошёл!" : "Неудачно вошёл!"); });
}

void GoogleServices::GetTheAchiv(std::string_view id) {
  // Not a structured binding: the page's compiler (clang 14) cannot capture one in a lambda.
  const auto& entry = reported(id);
  const std::string& line = entry.second;
  // The result runs only while this behaviour exists, so it may point into it.
  rt().services().reportProgress(this->id(), entry.first, 100.0, [this, &line](bool success) {
    if (success) rt().log(line);
  });
}

const std::pair<const std::string, std::string>& GoogleServices::reported(std::string_view id) {
  auto known = successLines_.find(id);
  if (known == successLines_.end()) {
    std::string name(id);
    std::string line = "Получено достижение " + name;
    known = successLines_.emplace(std::move(name), std::move(line)).first;
  }
  return *known;
}

void GoogleServices::LeaderBoardShow() {
  rt().services().showLeaderboard();
}

void GoogleServices::bind(Binder<GoogleServices>& b) {
  b.op("InitializeGPS", &GoogleServices::InitializeGPS);
  b.op("LeaderBoardShow", &GoogleServices::LeaderBoardShow);
}

}  // namespace ll
