// PresentationFeed — what just happened in play (a strike, a log broken, a rock hit, coins or a heart
// taken, points scored, a life lost), read from the world and the sounds the game plays, so the screen
// can answer it without the game's code knowing the screen exists.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/AudioSink.h"
#include "engine/World.h"
#include "platform/view/Looks.h"
#include "platform/view/NamedObject.h"

namespace ll {

struct PresentationEvent {
  // BonusBought: a bonus of the in-game panel paid for; ItemBought: a shop item; RewardPaid: coins a
  // video paid (the menu's offer, the game-over doubling); amount is the coins.
  enum class Kind {
    Strike,
    LogBroken,
    RockHit,
    CoinTaken,
    HeartTaken,
    ScoreGained,
    LifeLost,
    BonusBought,
    ItemBought,
    RewardPaid
  };
  Kind kind = Kind::Strike;
  Vec3 position;   // in the world, where it happened
  int amount = 0;  // points for ScoreGained, coins for CoinTaken, else 1
};

// Sits between the engine and the real audio sink, passing every play and stop on.
class PresentationFeed : public AudioSink {
 public:
  explicit PresentationFeed(AudioSink* next = nullptr);
  // The scene's names to watch (data/looks.json); until given, nothing is recognised.
  void recognise(const Looks::Play& names);

  void play(ObjectId source, const std::string& objectName, const AudioData& audio) override;
  void stop(ObjectId source, const std::string& objectName) override;
  void sceneUnloaded() override;

  // Call once after each engine frame: compares the world with the last call's.
  void observe(const World& world);
  // What the last observed frame brought, in the order found.
  const std::vector<PresentationEvent>& events() const { return events_; }
  // The character being played (or shown on the menu): the shown child of `characters`; none when no
  // character is shown.
  static ObjectId shownCharacter(const World& world, NamedObject& characters);

 private:
  enum class Pickup { Coin, Heart };
  struct Tracked {
    ObjectId id;
    Pickup kind;
    Vec3 position;
    bool seen;
  };

  void reset();
  void emit(PresentationEvent::Kind kind, Vec3 at, int amount = 1);
  void watchRoots(const World& world);
  void readCounter(const World& world, NamedObject& label, int& last, PresentationEvent::Kind kind, Vec3 at);
  // How much a shown whole-number label changed since the last frame it was shown in; 0 when it was not.
  static int change(const World& world, NamedObject& label, int& last);
  void readBalances(const World& world, Vec3 at);
  void readHearts(const World& world, Vec3 at);
  // The last position of the vanished pickup of that kind nearest to `near`, into out.
  void vanishedNear(Pickup kind, Vec3 near, Vec3& out) const;

  AudioSink* next_;
  Looks::Play names_;
  // The objects it reads each frame, by their names in names_.
  NamedObject characters_, heartsParent_, scoreLabel_, coinsLabel_, bonusBalanceLabel_, shopBalanceLabel_,
      menuBalanceLabel_, gameOverCoinsLabel_;
  std::vector<PresentationEvent> events_;
  std::vector<Tracked> tracked_;
  std::vector<Tracked> vanished_;
  uint64_t lastOrder_ = 0;
  int score_ = -1, coins_ = -1, hearts_ = -1;  // -1: not shown last frame
  int bonusBalance_ = -1, shopBalance_ = -1, menuBalance_ = -1, lostCoins_ = -1;
  int strikes_ = 0, heartSounds_ = 0;  // plays heard since the last observation
};

}  // namespace ll
