// StandInScreens — what the simulated ad network and game-services client show on the desktop: a full-screen
// advertisement with a countdown and a close control (watched to the end it earns the reward), the
// leaderboard with the local best scores beside the five achievements, locked or unlocked, and an
// "achievement unlocked" toast when a report unlocks one. While a screen is shown it takes every press
// and key; the toast takes none.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/standin/ServicesDisplay.h"
#include "platform/view/KeyControls.h"
#include "platform/view/UiRenderer.h"

namespace ll {

class StandInAdNetwork;

class StandInScreens {
 public:
  static constexpr double kAdSeconds = 5;
  static constexpr double kToastSeconds = 3;

  // An achievement as the services' console names it.
  struct Achievement {
    const char* id;
    const char* title;
    const char* goal;
  };
  static const std::vector<Achievement>& achievements();

  StandInScreens(StandInAdNetwork& ads, ServicesDisplay& services);

  // Notices ads and leaderboards that opened, counts the ad down and finishes it.
  void update(double realDt);
  bool shown() const { return adShown_ || leaderboardShown_; }
  void draw(UiRenderer& ui) const;
  // A press at a reference point; true when a screen took it.
  bool press(Vec2 point);
  bool key(KeyAction action);

  // The screen they are drawn on and pressed at.
  void setScreen(const UiScreen& screen) { screen_ = screen; }
  // The close control of the shown screen (reference pixels).
  UiBox closeBox() const;
  // The title of the achievement whose toast shows now, or null.
  const char* toast() const;

 private:
  void drawAd(UiRenderer& ui) const;
  void drawLeaderboard(UiRenderer& ui) const;
  void drawScores(UiRenderer& ui, const UiBox& panel) const;
  void drawAchievements(UiRenderer& ui, const UiBox& panel) const;
  void drawToast(UiRenderer& ui) const;
  void noticeUnlocks(double realDt);
  void dismiss();
  // A box in the design area, by its centre.
  UiBox centered(float cx, float cy, float w, float h) const;
  void drawClose(UiRenderer& ui) const;

  StandInAdNetwork& ads_;
  ServicesDisplay& services_;
  UiScreen screen_;
  bool adShown_ = false, rewarded_ = false;
  int adId_ = 0;
  double remaining_ = 0;
  bool leaderboardShown_ = false;
  int leaderboardsSeen_ = 0;
  Leaderboard board_;  // as the client last said while the screen was open
  uint64_t boardRevision_ = ~uint64_t{0};
  std::vector<std::string> unlocked_;       // as the client last said
  std::vector<const Achievement*> toasts_;  // waiting their turn, the first one showing
  double toastAge_ = 0;
};

}  // namespace ll
