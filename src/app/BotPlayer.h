// BotPlayer — a headless player: watches the lanes as a player sees them and presses the lane buttons.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace ll {

class BotPlayer {
 public:
  enum class Kind { Log, Rock, Coin, Heart };
  // What left the lanes in the last frame, for telling why a life was lost.
  struct Gone {
    Kind kind;
    float z, y;
    bool struck;
  };

  // `reaction`: how long, in seconds of play, from seeing something to pressing a button about it.
  BotPlayer(Engine& engine, double reaction);

  // A fresh scene: forgets what it saw and finds the lane buttons again.
  void newGame();
  // Looks at the lanes after a frame and presses at most one lane button.
  void act();
  int strikes() const { return strikes_; }
  const std::vector<Gone>& gone() const { return gone_; }
  // What it sees now, for explaining a lost life: one "kind lane z" entry per object, and its lane.
  std::vector<std::string> describe() const;
  int lane() const { return characterLane(); }

 private:
  struct Seen {
    ObjectId id;
    Kind kind;
    int lane;
    float z, y;
    float speed;
    bool struck;
    bool present;
  };
  void look();
  Seen* find(ObjectId id, size_t& next);
  int laneOf(float x) const;
  int characterLane() const;
  float timeToStrike(const Seen& s) const;
  bool rockNear(int lane, float from, float to) const;
  bool rockInTheWay(int lane) const;
  Seen* mostUrgent(Kind kind, float horizon);
  int safeLane(int preferred) const;
  void press(int lane);
  void pressDue();
  bool reacting() const { return nextPress_ < pending_.size(); }
  void decide();
  void closeHelp();
  float lag() const { return static_cast<float>(reaction_); }

  Engine& engine_;
  double reaction_;
  std::array<ObjectId, 3> buttons_{};
  ObjectId helpClose_;  // the first-run card's close button: the game waits until it is pressed
  std::vector<ObjectId> players_;
  std::vector<Seen> seen_;
  std::vector<Gone> gone_;
  float laneSpeed_ = 13.7f;
  double busyUntil_ = 0;
  ObjectId target_;  // the log the last swing is for
  struct Press {
    double at;
    int lane;
  };
  // Presses on their way, in order from nextPress_; emptied once all have landed, which happens before
  // the next decision, so the list never outgrows the presses one decision makes.
  std::vector<Press> pending_;
  size_t nextPress_ = 0;
  int strikes_ = 0;
  uint64_t scannedVersion_ = ~0ull;
  uint64_t knownOrder_ = 0;
  std::vector<ObjectId> candidates_;
};

}  // namespace ll
