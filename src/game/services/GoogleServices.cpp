// GoogleServices — sign-in, achievement reports and the leaderboard screen, on the hub object.
#include "game/services/GoogleServices.h"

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

void GoogleServices::GetTheAchiv(const std::string& id) {
  Runtime& host = rt();
  rt().services().reportProgress(this->id(), id, 100.0, [&host, id](bool success) {
    if (success) host.log("Получено достижение " + id);
  });
}

void GoogleServices::LeaderBoardShow() {
  rt().services().showLeaderboard();
}

void GoogleServices::bind(Binder<GoogleServices>& b) {
  b.op("InitializeGPS", &GoogleServices::InitializeGPS);
  b.op("LeaderBoardShow", &GoogleServices::LeaderBoardShow);
}

}  // namespace ll
