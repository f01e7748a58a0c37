// GoogleServices — sign-in, achievement reports and the leaderboard screen, on the hub object.
#pragma once
#include <map>
#include <string>
#include <string_view>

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
  void GetTheAchiv(std::string_view id);
  void LeaderBoardShow();

  static void bind(Binder<GoogleServices>& b);

 private:
  // After 100 points every scoring contact reports the same achievement again: each id and its success
  // line are built once, so a report costs no allocation.
  const std::pair<const std::string, std::string>& reported(std::string_view id);

  std::map<std::string, std::string, std::less<>> successLines_;
};

}  // namespace ll
