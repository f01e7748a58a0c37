// GoogleServices — sign-in, achievement reports and the leaderboard screen, on the hub object.
#pragma once
#include <string>

#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class GoogleServices : public Behaviour {
 public:
  static const char* const achiv1;
  static const char* const achiv2;
  static const char* const achiv3;
  static const char* const achiv4;
  static const char* const achiv5;
  static const char* const leaderboard;

  void InitializeGPS();
  void GetTheAchiv(const std::string& id);
  void LeaderBoardShow();

  static void bind(Binder<GoogleServices>& b);
};

}  // namespace ll
