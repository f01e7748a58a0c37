// ReplayScreen — a replay shown in place of the game. Its recorded frames play one after another as the
// display's time, times the chosen speed, makes them due, so it comes to the recorded result at any
// speed; the "REPLAY" badge stands over it, and at its end a card gives the result (score, coins,
// whether it came out as recorded) until the player presses or the card's time is up. A press during
// play skips to the end. It plays silent, on its own engine, store and clients: watching changes nothing.
#pragma once
#include <string>

#include "engine/replay/ReplayPlayback.h"
#include "platform/view/Looks.h"
#include "platform/view/PresentationFeed.h"
#include "platform/view/UiLayout.h"
#include "platform/view/UiRenderer.h"

namespace ll {

class ReplayScreen {
 public:
  static constexpr double kMinSpeed = 0.25, kMaxSpeed = 8;
  // What one display frame plays at most: a stalled display skips ahead rather than stalling longer.
  static constexpr int kMostFrames = 240;
  static constexpr int kMostSkipped = 2000;  // frames a display frame plays while skipping to the end

  ReplayScreen(Replay replay, double speed, const Looks& looks);
  // Loads the scene it was recorded on: "" when it can be shown, else why not, in one sentence.
  std::string open(const std::string& scenePath) { return playback_.open(scenePath); }

  void update(double realDt);
  void press();  // during play: skip to the end; on the card: leave
  bool ended() const { return playback_.ended(); }
  bool over() const;  // the card has gone: the screen returns to the game (or the window closes)
  const ReplayOutcome& outcome() const { return playback_.outcome(); }

  Engine& engine() { return playback_.engine(); }
  UiLayout& layout() { return layout_; }
  const PresentationFeed& feed() const { return feed_; }
  double speed() const { return speed_; }
  // The badge over the game, and the result card once it has ended.
  void draw(UiRenderer& ui, const UiScreen& screen) const;

 private:
  void drawCard(UiRenderer& ui, const UiScreen& screen) const;

  PresentationFeed feed_;  // before the playback, whose engine plays into it
  ReplayPlayback playback_;
  Looks::Play names_;
  Looks::Replay looks_;
  UiLayout layout_;
  double speed_, owed_ = 0, cardAge_ = 0;
  bool skipping_ = false, left_ = false;
};

}  // namespace ll
