// StandInScreens — what the stand-in ad network and game-services client show on the desktop.
#include "platform/view/StandInScreens.h"

#include <algorithm>
#include <cmath>

#include "BuildConfig.h"
#include "platform/standin/StandInAdNetwork.h"

namespace ll {

namespace {

// Mirrors the state of the ad network and the game services into screens by polling them. update
// starts and counts down ads, opens the leaderboard, and queues toasts for new unlocks; the
// drawing methods are const and only read what it stored. press and key both end in dismiss, and
// closeBox serves drawing and pressing alike, so the visible control and its target coincide. An
// ad takes precedence over an open leaderboard, which shows again once the ad goes. setScreen must
// supply the current screen before drawing or pressing, since the boxes derive from it.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.16f, 0.18f, 0.3f, 1};

constexpr Color kGold{1, 0.75f, 0.15f, 1};
constexpr Color kLocked{0.62f, 0.62f, 0.66f, 1};
constexpr Color kLockedInk{0.3f, 0.3f, 0.35f, 1};  // readable on the locked rows' grey (6:1)
constexpr float kClose = 140;  // the close control's side: over 48 dp at a 412-dp phone width
constexpr float kRow = 150;    // a leaderboard or achievement row, with its gap

bool contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

const std::vector<StandInScreens::Achievement>& StandInScreens::achievements() {
  // toasts_ keeps pointers to these elements, so the list must stay unchanged for the life of the
  // program.
  static const std::vector<Achievement> kAll = {
      {config::kAchievement100InARow, "100 in a row", "Score 100 in one game"},
      {config::kAchievementWoodcutter, "Woodcutter", "Buy a weapon"},
      {config::kAchievementTwofaced, "Two-faced", "Buy a character"},
      {config::kAchievementCollector, "Collector", "Save up 10000 coins"},
      {config::kAchievementImmortal, "Immortal", "Score 10000 in one game"},
  };
  return kAll;
}

StandInScreens::StandInScreens(StandInAdNetwork& ads, ServicesDisplay& services)
    : ads_(ads), services_(services), unlocked_(services.unlocked()) {
  // Starting from the current count, like unlocked_ from the current list, keeps events from
  // before construction from opening a screen or raising a toast.
  leaderboardsSeen_ = services_.leaderboardShown();
}

UiBox StandInScreens::centered(float cx, float cy, float w, float h) const {
  const UiBox design = screen_.design();
  // The centre is given from the design area's lower-left corner. On a 1080 by 2400 screen that
  // area starts at y = 240, so a cy of 1060 lands at 1300.
  cx += design.x0, cy += design.y0;
  return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

UiBox StandInScreens::closeBox() const {
  const UiBox& safe = screen_.safe;
  // Anchored to the safe area, not the design area, so it follows the usable corner. With a safe
  // area of 1080 by 1920 it spans x 900 to 1040 and y 1740 to 1880.
  return {safe.x1 - kClose - 40, safe.y1 - kClose - 40, safe.x1 - 40, safe.y1 - 40};
}

void StandInScreens::drawClose(UiRenderer& ui) const {
  const UiBox close = closeBox();
  const float inset = kClose * 0.25f;
  ui.shape(close, {0, 0, 0, 0.45f}, UiRenderer::kCircle);
  ui.shape({close.x0 + inset, close.y0 + inset, close.x1 - inset, close.y1 - inset}, kWhite,
           UiRenderer::kClose);
}

void StandInScreens::update(double realDt) {
  std::optional<int> showing = ads_.showing();
  // A different id restarts the countdown even when one ad directly replaces another; a cleared
  // adShown_ restarts it even for the same id.
  if (showing && (!adShown_ || *showing != adId_)) {
    adShown_ = true;
    adId_ = *showing;
    remaining_ = kAdSeconds;
    rewarded_ = false;
    for (const StandInAdInfo& ad : ads_.ads())
      if (ad.id == adId_) rewarded_ = ad.kind == "rewarded";
  } else if (!showing) {
    adShown_ = false;
  }
  if (adShown_) {
    // The update that first notices an ad already spends its realDt from the countdown.
    remaining_ -= realDt;
    if (remaining_ <= 0) {  // watched to the end
      ads_.watch();
      adShown_ = false;
    }
  }
  // The value is compared as a counter: a change means the leaderboard was asked for, and several
  // requests between two updates open it once.
  if (int seen = services_.leaderboardShown(); seen != leaderboardsSeen_) {
    leaderboardsSeen_ = seen;
    leaderboardShown_ = !services_.online();  // the world's boards have a screen of their own
    if (leaderboardShown_) services_.refresh(config::kLeaderboard, LeaderboardWindow::kAll);
  }
  // The board is copied only when the revision moves while the screen is open. boardRevision_
  // starts with all bits set, so an ordinary first revision counts as a change.
  if (leaderboardShown_ && services_.revision() != boardRevision_) {
    boardRevision_ = services_.revision();
    board_ = services_.board(config::kLeaderboard, LeaderboardWindow::kAll);
  }
  noticeUnlocks(realDt);
}

// Only unlocks that happen while the game runs get a toast; the ones from earlier sessions are known. The
// client's list is copied only when it has grown: a copy every frame would cost the frame its strings.
void StandInScreens::noticeUnlocks(double realDt) {
  if (services_.unlockedCount() != unlocked_.size()) {
    std::vector<std::string> now = services_.unlocked();
    // Walking the achievements queues simultaneous unlocks in that list's order. An unlocked id
    // missing from the list raises no toast but still enters unlocked_.
    for (const Achievement& a : achievements())
      if (contains(now, a.id) && !contains(unlocked_, a.id)) toasts_.push_back(&a);
    unlocked_ = std::move(now);
  }
  if (toasts_.empty()) return;
  // The age advances only while something is queued, and returns to 0 when a toast leaves, so the
  // next one gets its full time.
  toastAge_ += realDt;
  if (toastAge_ < kToastSeconds) return;
  toasts_.erase(toasts_.begin());
  toastAge_ = 0;
}

const char* StandInScreens::toast() const {
  return toasts_.empty() ? nullptr : toasts_.front()->title;
}

void StandInScreens::dismiss() {
  // Only the top screen goes: closing an ad leaves a leaderboard beneath it open. This path calls
  // close, whereas a finished countdown calls watch.
  if (adShown_) {
    ads_.close();
    adShown_ = false;
  } else {
    leaderboardShown_ = false;
  }
}

bool StandInScreens::press(Vec2 point) {
  if (!shown()) return false;
  if (closeBox().contains(point)) dismiss();
  return true;
}

bool StandInScreens::key(KeyAction action) {
  if (!shown()) return false;
  // Play also closes the leaderboard, but an ad needs Back, so a player tapping the play key does
  // not skip it by accident. Other keys are swallowed.
  if (action == KeyAction::Back || (leaderboardShown_ && !adShown_ && action == KeyAction::Play)) dismiss();
  return true;
}

void StandInScreens::draw(UiRenderer& ui) const {
  if (adShown_)
    drawAd(ui);
  else if (leaderboardShown_)
    drawLeaderboard(ui);
  // Drawn last, so a toast stays visible over an ad or the leaderboard.
  drawToast(ui);
}

void StandInScreens::drawAd(UiRenderer& ui) const {
  ui.shape(screen_.box(), {0.27f, 0.16f, 0.52f, 1}, UiRenderer::kRect);
  ui.shape(centered(540, 1060, 1500, 1500), {0.42f, 0.25f, 0.72f, 1}, UiRenderer::kCircle);
  ui.text(centered(540, 1640, 900, 90), "ADVERTISEMENT", 54, {1, 0.86f, 0.3f, 1}, TextAlign::Center);
  ui.shape(centered(540, 1040, 780, 780), {1, 0.8f, 0.2f, 1}, UiRenderer::kStar);
  ui.text(centered(540, 560, 960, 120), "Super Lumber Deluxe", 76, kWhite, TextAlign::Center);
  ui.text(centered(540, 450, 960, 80), "The best sawmill in your pocket!", 44, {0.9f, 0.88f, 1, 1},
          TextAlign::Center);
  // Rounding up shows 5 at the start and 1 during the last second; update ends the ad at zero, so
  // 0 is not shown.
  const int seconds = static_cast<int>(std::ceil(remaining_));
  std::string countdown = (rewarded_ ? "Reward in " : "Closes in ") + std::to_string(seconds);
  ui.shape(centered(540, 250, 560, 110), {0, 0, 0, 0.35f}, UiRenderer::kRounded, 55);
  ui.text(centered(540, 250, 520, 100), countdown, 52, kWhite, TextAlign::Center);
  drawClose(ui);
}

// Upright, the achievements stand below the scores; turned, beside them.
void StandInScreens::drawLeaderboard(UiRenderer& ui) const {
  ui.shape(screen_.box(), {0.05f, 0.08f, 0.16f, 0.7f}, UiRenderer::kRect);
  const UiBox design = screen_.design();
  const float cx = (design.x0 + design.x1) / 2, cy = (design.y0 + design.y1) / 2;
  // Both panels are placed from the design area's centre. Upright, the scores end at cy + 70 and
  // the achievements begin at cy + 30, leaving a gap of 40.
  const UiBox scores = screen_.landscape() ? UiBox{cx - 980, cy - 280, cx - 40, cy + 760}
                                           : UiBox{cx - 470, cy + 70, cx + 470, cy + 880};
  const UiBox goals = screen_.landscape() ? UiBox{cx + 40, cy - 280, cx + 980, cy + 760}
                                          : UiBox{cx - 470, cy - 930, cx + 470, cy + 30};
  drawScores(ui, scores);
  drawAchievements(ui, goals);
  drawClose(ui);
}

void StandInScreens::drawScores(UiRenderer& ui, const UiBox& panel) const {
  const float cx = (panel.x0 + panel.x1) / 2;
  ui.shape(panel, {0.98f, 0.96f, 0.9f, 1}, UiRenderer::kRounded, 60);
  ui.shape({cx - 300, panel.y1 - 150, cx - 180, panel.y1 - 30}, kGold, UiRenderer::kTrophy);
  ui.text({cx - 170, panel.y1 - 150, cx + 400, panel.y1 - 30}, "Leaderboard", 72, kInk, TextAlign::Left);
  // Here y is the middle of a row. Rows are 120 high and kRow is 150, which leaves 30 between
  // them.
  float y = panel.y1 - 250;
  for (const LeaderboardEntry& entry : board_.top) {
    ui.shape({cx - 390, y - 60, cx + 390, y + 60}, {1, 0.86f, 0.45f, 1}, UiRenderer::kRounded, 30);
    ui.text({cx - 360, y - 50, cx, y + 50},
            std::to_string(entry.rank) + ".  " + (entry.me ? std::string("You") : entry.name), 50, kInk,
            TextAlign::Left);
    ui.text({cx, y - 50, cx + 360, y + 50}, std::to_string(entry.score), 56, kInk, TextAlign::Right);
    y -= kRow;
  }
  // With no entries y has not moved, so the placeholder takes the first row's place.
  if (!board_.top.empty()) return;
  ui.shape({cx - 390, y - 150, cx + 390, y + 60}, {0.95f, 0.92f, 0.85f, 1}, UiRenderer::kRounded, 30);
  ui.text({cx - 360, y - 40, cx + 360, y + 50}, "No scores yet", 56, kInk, TextAlign::Center);
  ui.text({cx - 360, y - 140, cx + 360, y - 50}, "Play a game: your best goes here", 42, kLockedInk,
          TextAlign::Center);
}

void StandInScreens::drawAchievements(UiRenderer& ui, const UiBox& panel) const {
  const float cx = (panel.x0 + panel.x1) / 2;
  ui.shape(panel, {0.98f, 0.96f, 0.9f, 1}, UiRenderer::kRounded, 60);
  ui.text({panel.x0, panel.y1 - 140, panel.x1, panel.y1 - 30}, "Achievements", 64, kInk, TextAlign::Center);
  // Rows are 130 high at a step of 150. The fifth is centred 810 below the panel's top and ends at
  // 875, inside the 960 of the upright panel; a sixth would not fit.
  float y = panel.y1 - 210;
  for (const Achievement& a : achievements()) {
    const bool open = contains(unlocked_, a.id);
    const Color ink = open ? kInk : kLockedInk;
    ui.shape({cx - 420, y - 65, cx + 420, y + 65},
             open ? Color{1, 0.92f, 0.6f, 1} : Color{0.9f, 0.9f, 0.9f, 1}, UiRenderer::kRounded, 30);
    ui.shape({cx - 400, y - 45, cx - 310, y + 45}, open ? kGold : kLocked,
             open ? UiRenderer::kTrophy : UiRenderer::kLock);
    ui.text({cx - 290, y, cx + 400, y + 60}, a.title, 48, ink, TextAlign::Left);
    ui.text({cx - 290, y - 60, cx + 400, y}, open ? std::string("Unlocked") : std::string(a.goal), 42, ink,
            TextAlign::Left);
    y -= kRow;
  }
}

void StandInScreens::drawToast(UiRenderer& ui) const {
  if (toasts_.empty()) return;
  // It drops in from the top, stays, and rises away.
  const double t = toastAge_, out = kToastSeconds - t;
  // The nearer of the toast's start and end drives the slide, so both take 0.3 seconds: drop is
  // 0.5 at an age of 0.15 and again at 2.85. The clamp holds it at 1 in between.
  const float drop = static_cast<float>(std::clamp(std::min(t, out) / 0.3, 0.0, 1.0));
  // The top holds the balance and BACK (or the pause button): the toast comes below them.
  const float below = 300;
  // At drop 0 the pill's top is 230 above the safe area and, being 200 high, its bottom is 30
  // above; at drop 1 its top rests 300 below that edge.
  const float cx = (screen_.safe.x0 + screen_.safe.x1) / 2, top = screen_.safe.y1 - below + (1 - drop) * 530;
  const UiBox pill{cx - 440, top - 200, cx + 440, top};
  ui.shape(pill, {0.12f, 0.13f, 0.2f, 0.94f}, UiRenderer::kRounded, 60);
  ui.shape({pill.x0 + 30, pill.y0 + 40, pill.x0 + 150, pill.y0 + 160}, kGold, UiRenderer::kTrophy);
  ui.text({pill.x0 + 180, pill.y0 + 100, pill.x1 - 30, pill.y1 - 20}, "achievement unlocked", 48, kGold,
          TextAlign::Left);
  ui.text({pill.x0 + 180, pill.y0 + 20, pill.x1 - 30, pill.y0 + 100}, toasts_.front()->title, 52, kWhite,
          TextAlign::Left);
}

}  // namespace ll
