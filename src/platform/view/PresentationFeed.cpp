// PresentationFeed — what just happened in play, read from the world and the sounds the game plays.
#include "platform/view/PresentationFeed.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace ll {

namespace {

using Kind = PresentationEvent::Kind;

// The scene's names come from data/looks.json. Pieces are spawned where a log or rock breaks, whether a
// strike or the character broke it; the strike and heart sounds play whatever the sound switch says.
bool oneOf(const std::string& text, const std::vector<std::string>& names) {
  return std::find(names.begin(), names.end(), text) != names.end();
}

// Where strikes, lost lives and unplaced pickups are answered.
Vec3 characterPosition(const World& world, NamedObject& characters) {
  ObjectId character = PresentationFeed::shownCharacter(world, characters);
  return character.none() ? Vec3{} : world.worldPosition(character);
}

bool readWhole(const World& world, NamedObject& label, int& out) {
  const ObjectId id = label.find(world);
  if (id.none() || !world.node(id).text) return false;
  const std::string& text = world.node(id).text->text;
  return std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc{};
}

}  // namespace

ObjectId PresentationFeed::shownCharacter(const World& world, NamedObject& characters) {
  const ObjectId parent = characters.find(world);
  if (parent.none()) return {};
  for (ObjectId child : world.node(parent).children)
    if (world.node(child).activeInHierarchy) return child;
  return {};
}

PresentationFeed::PresentationFeed(AudioSink* next) : next_(next) {
  // Sized for a crowded belt, so steady play never grows them.
  events_.reserve(32);
  tracked_.reserve(64);
  vanished_.reserve(64);
}

void PresentationFeed::recognise(const Looks::Play& names) {
  names_ = names;
  characters_ = NamedObject(names.characters);
  heartsParent_ = NamedObject(names.hearts);
  scoreLabel_ = NamedObject(names.scoreLabel);
  coinsLabel_ = NamedObject(names.coinsLabel);
  bonusBalanceLabel_ = NamedObject(names.bonusBalance);
  shopBalanceLabel_ = NamedObject(names.shopBalance);
  menuBalanceLabel_ = NamedObject(names.menuBalance);
  gameOverCoinsLabel_ = NamedObject(names.gameOverCoins);
}

void PresentationFeed::play(ObjectId source, const std::string& objectName, const AudioData& audio) {
  if (!names_.strikeSound.empty() && objectName == names_.strikeSound) ++strikes_;
  if (!names_.heartSound.empty() && objectName == names_.heartSound) ++heartSounds_;
  if (next_) next_->play(source, objectName, audio);
}

void PresentationFeed::stop(ObjectId source, const std::string& objectName) {
  if (next_) next_->stop(source, objectName);
}

void PresentationFeed::sceneUnloaded() {
  reset();
  if (next_) next_->sceneUnloaded();
}

void PresentationFeed::reset() {
  events_.clear();
  tracked_.clear();
  vanished_.clear();
  lastOrder_ = 0;
  score_ = coins_ = hearts_ = -1;
  bonusBalance_ = shopBalance_ = menuBalance_ = lostCoins_ = -1;
  strikes_ = heartSounds_ = 0;
}

void PresentationFeed::emit(Kind kind, Vec3 at, int amount) {
  events_.push_back({kind, at, amount});
}

void PresentationFeed::observe(const World& world) {
  events_.clear();
  const Vec3 character = characterPosition(world, characters_);
  for (; strikes_ > 0; --strikes_) emit(Kind::Strike, character);
  watchRoots(world);
  // Only a counter that went up says a coin was taken: coins that reach the character go silently.
  Vec3 coinAt = character;
  vanishedNear(Pickup::Coin, character, coinAt);
  readCounter(world, coinsLabel_, coins_, Kind::CoinTaken, coinAt);
  for (; heartSounds_ > 0; --heartSounds_) {
    Vec3 heartAt = character;
    vanishedNear(Pickup::Heart, character, heartAt);
    emit(Kind::HeartTaken, heartAt);
  }
  Vec3 scoredAt = character;
  for (const PresentationEvent& e : events_)
    if (e.kind == Kind::LogBroken) scoredAt = e.position;
  readCounter(world, scoreLabel_, score_, Kind::ScoreGained, scoredAt);
  readHearts(world, character);
  readBalances(world, character);
}

// Spending shows as a balance going down, a paid video as coins going up where no play earns them.
void PresentationFeed::readBalances(const World& world, Vec3 at) {
  if (int d = change(world, bonusBalanceLabel_, bonusBalance_); d < 0) emit(Kind::BonusBought, at, -d);
  if (int d = change(world, shopBalanceLabel_, shopBalance_); d < 0) emit(Kind::ItemBought, at, -d);
  if (int d = change(world, menuBalanceLabel_, menuBalance_); d > 0) emit(Kind::RewardPaid, at, d);
  if (int d = change(world, gameOverCoinsLabel_, lostCoins_); d > 0) emit(Kind::RewardPaid, at, d);
}

int PresentationFeed::change(const World& world, NamedObject& label, int& last) {
  int now = 0;
  if (!readWhole(world, label, now)) {
    last = -1;
    return 0;
  }
  const int d = last >= 0 ? now - last : 0;
  last = now;
  return d;
}

// New pieces mean a break; pickups are followed so that one which vanishes leaves its last position.
void PresentationFeed::watchRoots(const World& world) {
  for (Tracked& t : tracked_) t.seen = false;
  uint64_t newest = lastOrder_;
  for (ObjectId id : world.roots()) {
    const Node& n = world.node(id);
    if (n.isTemplate || !n.activeInHierarchy) continue;
    if (n.order > lastOrder_) {
      newest = std::max(newest, n.order);
      if (oneOf(n.name, names_.logPieces)) emit(Kind::LogBroken, world.worldPosition(id));
      if (oneOf(n.name, names_.rockPieces)) emit(Kind::RockHit, world.worldPosition(id));
    }
    const bool coin = oneOf(n.tag, names_.coinTags);
    if (!coin && (names_.heartTag.empty() || n.tag != names_.heartTag)) continue;
    auto it = std::find_if(tracked_.begin(), tracked_.end(), [&](const Tracked& t) { return t.id == id; });
    if (it == tracked_.end())
      it = tracked_.insert(tracked_.end(), {id, coin ? Pickup::Coin : Pickup::Heart, {}, false});
    it->position = world.worldPosition(id);
    it->seen = true;
  }
  lastOrder_ = newest;
  vanished_.clear();
  for (const Tracked& t : tracked_)
    if (!t.seen) vanished_.push_back(t);
  std::erase_if(tracked_, [](const Tracked& t) { return !t.seen; });
}

void PresentationFeed::vanishedNear(Pickup kind, Vec3 near, Vec3& out) const {
  float best = std::numeric_limits<float>::max();
  for (const Tracked& t : vanished_) {
    const float d = length(t.position - near);
    if (t.kind == kind && d < best) {
      best = d;
      out = t.position;
    }
  }
}

void PresentationFeed::readCounter(const World& world, NamedObject& label, int& last, Kind kind, Vec3 at) {
  if (int d = change(world, label, last); d > 0) emit(kind, at, d);
}

// A heart that goes out while the hearts stay shown is a lost life; the hearts hiding with their canvas
// is a change of screen.
void PresentationFeed::readHearts(const World& world, Vec3 at) {
  const ObjectId hearts = heartsParent_.find(world);
  if (hearts.none()) {
    hearts_ = -1;
    return;
  }
  int shown = 0;
  for (ObjectId heart : world.node(hearts).children) shown += world.node(heart).activeSelf;
  for (int lost = hearts_ - shown; hearts_ >= 0 && lost > 0; --lost) emit(Kind::LifeLost, at);
  hearts_ = shown;
}

}  // namespace ll
