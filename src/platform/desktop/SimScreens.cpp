// SimScreens — what the simulated ad network and game-services client show on the desktop.
#include "platform/desktop/SimScreens.h"

#include <cmath>

#include "platform/sim/SimAdNetwork.h"
#include "platform/sim/SimGameServices.h"

namespace ll {

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.16f, 0.18f, 0.3f, 1};

constexpr float kClose = 140;  // the close control's side: over 48 dp at a 412-dp phone width

}  // namespace

// Takes the current count as already seen, so leaderboards shown before this object existed do not
// open the panel; update reacts only to a change.
SimScreens::SimScreens(SimAdNetwork& ads, SimGameServices& services) : ads_(ads), services_(services) {
  leaderboardsSeen_ = services_.leaderboardShown();
}

// Positions count from the design box's lower-left corner, so a layout written once follows that
// box wherever it lies. With the corner at 0, 0, centered(540, 250, 560, 110) spans x 260 to 820
// and y 195 to 305.
UiBox SimScreens::centered(float cx, float cy, float w, float h) const {
  const UiBox design = screen_.design();
  cx += design.x0, cy += design.y0;
  return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

// Both drawClose and press take the button from here, so the place that is drawn is the place that
// responds. It keeps 40 units from the safe area's top and right edges.
UiBox SimScreens::closeBox() const {
  const UiBox& safe = screen_.safe;
  return {safe.x1 - kClose - 40, safe.y1 - kClose - 40, safe.x1 - 40, safe.y1 - 40};
}

void SimScreens::drawClose(UiRenderer& ui) const {
  const UiBox close = closeBox();
  // A quarter off each side leaves the cross 70 of the disc's 140 units.
  const float inset = kClose * 0.25f;
  ui.shape(close, {0, 0, 0, 0.45f}, UiRenderer::kCircle);
  ui.shape({close.x0 + inset, close.y0 + inset, close.x1 - inset, close.y1 - inset}, kWhite,
           UiRenderer::kClose);
}

void SimScreens::update(double realDt) {
  std::optional<int> showing = ads_.showing();
  // The same ad keeps its countdown from call to call, while a new id starts afresh. Once adShown_
  // is cleared, an ad that the network still reports would also start over.
  if (showing && (!adShown_ || *showing != adId_)) {
    adShown_ = true;
    adId_ = *showing;
    remaining_ = kAdSeconds;
    rewarded_ = false;
    // The kind is looked up once per ad; an id missing from the list leaves the ad unrewarded.
    for (const SimAdInfo& ad : ads_.ads())
      if (ad.id == adId_) rewarded_ = ad.kind == "rewarded";
  } else if (!showing) {
    adShown_ = false;
  }
  if (adShown_) {
    remaining_ -= realDt;
    if (remaining_ <= 0) {  // watched to the end
      ads_.watch();
      adShown_ = false;
    }
  }
  // Comparing counts catches a leaderboard shown again while its panel is open, and several
  // requests between two updates open one panel. The scores are fetched at that moment, not while
  // drawing.
  if (int seen = services_.leaderboardShown(); seen != leaderboardsSeen_) {
    leaderboardsSeen_ = seen;
    leaderboardShown_ = true;
    scores_ = services_.bestScores();
  }
}

// The ad goes first because it covers the leaderboard: with both up, the first dismissal reveals
// the panel and the second closes it.
void SimScreens::dismiss() {
  if (adShown_) {
    ads_.close();
    adShown_ = false;
  } else {
    leaderboardShown_ = false;
  }
}

// A press that misses the button still counts as taken, so nothing under the screen reacts to it.
bool SimScreens::press(Vec2 point) {
  if (!shown()) return false;
  if (closeBox().contains(point)) dismiss();
  return true;
}

// Back closes whichever screen is on top. Play closes the leaderboard only when no ad covers it,
// and other keys are swallowed without effect.
bool SimScreens::key(KeyAction action) {
  if (!shown()) return false;
  if (action == KeyAction::Back || (leaderboardShown_ && !adShown_ && action == KeyAction::Play)) dismiss();
  return true;
}

void SimScreens::draw(UiRenderer& ui) const {
  if (adShown_)
    drawAd(ui);
  else if (leaderboardShown_)
    drawLeaderboard(ui);
}

void SimScreens::drawAd(UiRenderer& ui) const {
  ui.shape(screen_.box(), {0.27f, 0.16f, 0.52f, 1}, UiRenderer::kRect);
  ui.shape(centered(540, 1060, 1500, 1500), {0.42f, 0.25f, 0.72f, 1}, UiRenderer::kCircle);
  ui.text(centered(540, 1640, 900, 90), "ADVERTISEMENT", 54, {1, 0.86f, 0.3f, 1}, TextAlign::Center);
  ui.shape(centered(540, 1040, 780, 780), {1, 0.8f, 0.2f, 1}, UiRenderer::kStar);
  ui.text(centered(540, 560, 960, 120), "Super Lumber Deluxe", 76, kWhite, TextAlign::Center);
  ui.text(centered(540, 450, 960, 80), "The best sawmill in your pocket!", 44, {0.9f, 0.88f, 1, 1},
          TextAlign::Center);
  // Rounding up shows 5 with 4.2 seconds left and holds 1 until the end; update drops the ad at
  // zero, before a 0 could be drawn.
  const int seconds = static_cast<int>(std::ceil(remaining_));
  std::string countdown = (rewarded_ ? "Reward in " : "Closes in ") + std::to_string(seconds);
  ui.shape(centered(540, 250, 560, 110), {0, 0, 0, 0.35f}, UiRenderer::kRounded, 55);
  ui.text(centered(540, 250, 520, 100), countdown, 52, kWhite, TextAlign::Center);
  drawClose(ui);
}

void SimScreens::drawLeaderboard(UiRenderer& ui) const {
  ui.shape(screen_.box(), {0.05f, 0.08f, 0.16f, 0.7f}, UiRenderer::kRect);
  ui.shape(centered(540, 960, 900, 1300), {0.98f, 0.96f, 0.9f, 1}, UiRenderer::kRounded, 60);
  ui.shape(centered(540, 1540, 180, 180), {1, 0.75f, 0.15f, 1}, UiRenderer::kTrophy);
  ui.text(centered(540, 1390, 800, 100), "Leaderboard", 72, kInk, TextAlign::Center);
  // Rows are 120 high and 150 apart, so their centres fall at 1220, 1070, 920 with gaps of 30.
  float y = 1220;
  int rank = 1;
  for (const auto& [board, best] : scores_) {
    ui.shape(centered(540, y, 780, 120), {1, 0.86f, 0.45f, 1}, UiRenderer::kRounded, 30);
    ui.text(centered(300, y, 260, 100), std::to_string(rank++) + ".  You", 50, kInk, TextAlign::Left);
    ui.text(centered(760, y, 300, 100), std::to_string(best), 56, kInk, TextAlign::Right);
    y -= 150;
  }
  if (scores_.empty()) ui.text(centered(540, 1100, 780, 100), "No scores yet", 50, kInk, TextAlign::Center);
  drawClose(ui);
}

}  // namespace ll
