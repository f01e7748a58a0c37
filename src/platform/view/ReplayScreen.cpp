// ReplayScreen — a replay shown in place of the game.
#include "platform/view/ReplayScreen.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"

namespace ll {

namespace {
// Turns display time into recorded steps: update() builds up a debt of game time and plays steps
// while it covers the next one, or plays them in bulk once press() asks to skip. After the last
// step the same calls serve the card: update() ages it and press() dismisses it. The feed is the
// playback's audio and observes the world after each batch of steps.
ReplayPlaybackDesc silentInto(PresentationFeed& feed) {
  ReplayPlaybackDesc desc;
  desc.audio = &feed;
  return desc;
}
}  // namespace

ReplayScreen::ReplayScreen(Replay replay, double speed, const Looks& looks)
    : feed_(nullptr),
      playback_(std::move(replay), silentInto(feed_)),
      looks_(looks.replay),
      speed_(std::clamp(speed, kMinSpeed, kMaxSpeed)) {
  names_ = looks.playOf(playback_.replay().sceneName);
  feed_.recognise(names_);
}

void ReplayScreen::update(double realDt) {
  if (ended()) {
    cardAge_ += realDt;
    return;
  }
  int played = 0;
  // Skipping ignores elapsed time: 5000 remaining steps take three updates, of 2000, 2000 and
  // 1000.
  if (skipping_) {
    while (played < kMostSkipped && playback_.step()) ++played;
  } else {
    owed_ += realDt * speed_;
    // A step's own rounding must not hold a due frame back a whole display frame.
    constexpr double kSlack = 1e-9;
    // At speed 2, a display frame of 0.016 s adds 0.032; with steps of 0.01, three play and 0.002
    // stays owed.
    while (played < kMostFrames && !ended() && owed_ + kSlack >= playback_.nextStep()) {
      owed_ -= playback_.nextStep();
      playback_.step();
      ++played;
    }
    // Drops the debt left at the cap; carried over, one long stall would keep later updates at the
    // cap too.
    if (played == kMostFrames) owed_ = 0;
  }
  feed_.observe(playback_.engine().world());
}

void ReplayScreen::press() {
  if (ended())
    left_ = true;
  else
    skipping_ = true;
}

bool ReplayScreen::over() const {
  return ended() && (left_ || cardAge_ >= looks_.seconds);
}

void ReplayScreen::draw(UiRenderer& ui, const UiScreen& screen) const {
  const float cx = (screen.safe.x0 + screen.safe.x1) / 2, top = screen.safe.y1;
  // A band of 100 gives a badge 80 high and 352 wide; below 60 the height stays at 40.
  const float h = std::max(looks_.band - 20, 40.0f);
  const UiBox badge{cx - 2.2f * h, top - looks_.band + 10, cx + 2.2f * h, top - looks_.band + 10 + h};
  ui.shape(badge, looks_.badgeColor, UiRenderer::kRounded, h / 2);
  ui.text(badge, looks_.badge, h * 0.6f, looks_.textColor, TextAlign::Center);
  if (ended()) drawCard(ui, screen);
}

void ReplayScreen::drawCard(UiRenderer& ui, const UiScreen& screen) const {
  const UiBox design = screen.design();
  const float cx = (design.x0 + design.x1) / 2, cy = (design.y0 + design.y1) / 2;
  const UiBox card{cx - 420, cy - 320, cx + 420, cy + 320};
  ui.shape(card, looks_.cardColor, UiRenderer::kRounded, 64);
  const ReplayOutcome& o = outcome();
  auto row = [&](float y0, float y1, const std::string& text, float size) {
    ui.text({card.x0 + 40, y0, card.x1 - 40, y1}, text, size, looks_.textColor, TextAlign::Center);
  };
  row(cy + 230, cy + 290, looks_.score, 52);
  row(cy + 110, cy + 230, std::to_string(o.result.score), 104);
  row(cy + 30, cy + 90, looks_.coins, 52);
  row(cy - 90, cy + 30, std::to_string(o.result.coins), 104);
  row(cy - 280, cy - 140, o.status == ReplayOutcome::kMatches ? looks_.matches : looks_.differs, 56);
}

}  // namespace ll
