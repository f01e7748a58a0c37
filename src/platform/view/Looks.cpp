// Looks — the view's own designer values and the scene's names it watches, read strictly from
// data/looks.json.
#include "platform/view/Looks.h"

#include <algorithm>
#include <filesystem>

#include "engine/FileBytes.h"
#include "engine/scene/SceneJson.h"
#include "engine/scene/SceneValueReader.h"

namespace ll {

namespace {

// Each name of a scene's section with its key and whether it is a tag (else an object's name); the one
// list serves reading and checking.
template <class P, class F>
void eachName(P& play, F&& visit) {
  // Reading fills the members through this list and checking walks them through it, so a member of
  // Looks::Play left out here would have its key reported as unknown. Members are either a string
  // or a list of strings, so the visitor has to accept both; P is deduced const when check calls
  // it.
  visit("camera", play.camera, false);
  visit("characters", play.characters, false);
  visit("hearts", play.hearts, false);
  visit("scoreLabel", play.scoreLabel, false);
  visit("coinsLabel", play.coinsLabel, false);
  visit("immortality", play.immortality, false);
  visit("strikeSound", play.strikeSound, false);
  visit("heartSound", play.heartSound, false);
  visit("logPieces", play.logPieces, false);
  visit("rockPieces", play.rockPieces, false);
  visit("coinTags", play.coinTags, true);
  visit("heartTag", play.heartTag, true);
  visit("bonusBalance", play.bonusBalance, false);
  visit("shopBalance", play.shopBalance, false);
  visit("menuBalance", play.menuBalance, false);
  visit("gameOverCoins", play.gameOverCoins, false);
  visit("framed", play.framed, false);
  visit("watchReplay", play.watchReplay, false);
  visit("bestReplay", play.bestReplay, false);
}

template <class F>
void eachOf(const std::string& name, F&& visit) {
  if (!name.empty()) visit(name);
}
template <class F>
void eachOf(const std::vector<std::string>& names, F&& visit) {
  for (const std::string& name : names) visit(name);
}

bool carried(const World& world, const std::string& name, bool tag) {
  // The walk has no early exit, so found latches: once a match turns it true, later nodes are no
  // longer compared and cannot reset it. The match is exact, case included.
  bool found = false;
  world.forEachInOrder(
      [&](ObjectId id) { found = found || (tag ? world.node(id).tag : world.node(id).name) == name; });
  return found;
}

class LooksReader {
 public:
  explicit LooksReader(SceneValueReader& r) : r_(r) {}

  void read(const Json& root, Looks& out) {
    if (!r_.keys(root, "top level",
                 {"shadow", "rim", "coins", "logBroken", "rockHit", "coinTaken", "heartTaken", "swing",
                  "shake", "shield", "fit", "replay", "play"}))
      return;
    readPlay(root, out);
    section(root, "shadow", {"size", "center", "radius", "strength", "without"}, [&](const Json& v) {
      Looks::Shadow& s = out.shadow;
      // getNonNegative fills a float, so the whole-number size passes through one that starts at
      // the present value. The result is cut to a whole number and held to 64..4096: 0.5 gives 0,
      // 32 gives 64, 1024 stays and 10000 gives 4096.
      float size = static_cast<float>(s.size);
      r_.getNonNegative(v, "size", "shadow.", size);
      s.size = size < 1 ? 0 : std::clamp(static_cast<int>(size), 64, 4096);  // 0: no shadows
      r_.get(v, "center", "shadow.", s.center);
      r_.getNonNegative(v, "radius", "shadow.", s.radius);
      r_.getNonNegative(v, "strength", "shadow.", s.strength);
      r_.get(v, "without", "shadow.", s.without);
    });
    section(root, "rim", {"tags", "strength", "color"}, [&](const Json& v) {
      r_.get(v, "tags", "rim.", out.rim.tags);
      r_.getNonNegative(v, "strength", "rim.", out.rim.strength);
      r_.get(v, "color", "rim.", out.rim.color);
    });
    section(root, "coins", {"tags", "sway", "period", "glintPeriod"}, [&](const Json& v) {
      r_.get(v, "tags", "coins.", out.coins.tags);
      r_.getNonNegative(v, "sway", "coins.", out.coins.sway);
      positive(v, "period", "coins.", out.coins.period);
      positive(v, "glintPeriod", "coins.", out.coins.glintPeriod);
    });
    for (auto [key, burst] :
         {std::pair{"logBroken", &out.logBroken}, std::pair{"rockHit", &out.rockHit},
          std::pair{"coinTaken", &out.coinTaken}, std::pair{"heartTaken", &out.heartTaken}})
      readBurst(root, key, *burst);
    section(root, "swing", {"color", "radius", "seconds", "height"}, [&](const Json& v) {
      r_.get(v, "color", "swing.", out.swing.color);
      r_.getNonNegative(v, "radius", "swing.", out.swing.radius);
      positive(v, "seconds", "swing.", out.swing.seconds);
      r_.get(v, "height", "swing.", out.swing.height);
    });
    section(root, "shake", {"amplitude", "seconds"}, [&](const Json& v) {
      r_.getNonNegative(v, "amplitude", "shake.", out.shake.amplitude);
      positive(v, "seconds", "shake.", out.shake.seconds);
    });
    section(root, "fit", {"widest"},
            [&](const Json& v) { r_.getNonNegative(v, "widest", "fit.", out.fit.widest); });
    section(root, "shield", {"color", "radius", "pulse"}, [&](const Json& v) {
      r_.get(v, "color", "shield.", out.shield.color);
      r_.getNonNegative(v, "radius", "shield.", out.shield.radius);
      r_.getNonNegative(v, "pulse", "shield.", out.shield.pulse);
    });
    section(root, "replay",
            {"badge", "badgeColor", "textColor", "cardColor", "score", "coins", "matches", "differs",
             "seconds", "band"},
            [&](const Json& v) {
              Looks::Replay& r = out.replay;
              for (auto [key, text] :
                   {std::pair{"badge", &r.badge}, std::pair{"score", &r.score}, std::pair{"coins", &r.coins},
                    std::pair{"matches", &r.matches}, std::pair{"differs", &r.differs}})
                r_.get(v, key, "replay.", *text);
              r_.get(v, "badgeColor", "replay.", r.badgeColor);
              r_.get(v, "textColor", "replay.", r.textColor);
              r_.get(v, "cardColor", "replay.", r.cardColor);
              positive(v, "seconds", "replay.", r.seconds);
              r_.getNonNegative(v, "band", "replay.", r.band);
            });
  }

 private:
  template <class F>
  void section(const Json& root, const char* key, std::initializer_list<std::string_view> allowed, F&& read) {
    // A section that is absent, or that keys refuses, is passed over and its members keep their
    // defaults; read is handed the section's own object, not the root.
    auto it = root.find(key);
    if (it != root.end() && r_.keys(*it, key, allowed)) read(*it);
  }

  // Periods and lifetimes divide: zero is as wrong as a negative.
  void positive(const Json& v, std::string_view key, const std::string& prefix, float& out) {
    // The number is read into a copy, so a refused zero does not reach out: a file with a coin
    // period of 0 reports the fault and leaves the default 1.6 in place.
    float value = out;
    if (!r_.getNonNegative(v, key, prefix, value)) return;
    if (value <= 0) return r_.fail(prefix + std::string(key) + ": must be more than 0");
    out = value;
  }

  void readBurst(const Json& root, const char* key, Looks::Burst& b) {
    const std::string p = std::string(key) + ".";
    section(root, key, {"colors", "count", "size", "speed", "life", "gravity", "shape", "glow"},
            [&](const Json& v) {
              // A list given in the file replaces the colours already held instead of adding to
              // them. An entry that cannot be read as a colour is left out and the others still go
              // in, while an absent key or a value that is not a list leaves the old colours.
              if (auto it = v.find("colors"); it != v.end() && r_.isList(*it, p + "colors")) {
                b.colors.clear();
                for (const Json& c : *it)
                  if (Color color; r_.read(c, p + "colors", color)) b.colors.push_back(color);
              }
              float count = static_cast<float>(b.count);
              r_.getNonNegative(v, "count", p, count);
              b.count = std::min(static_cast<int>(count), 64);  // one burst never floods the pool
              r_.getNonNegative(v, "size", p, b.size);
              r_.getNonNegative(v, "speed", p, b.speed);
              positive(v, "life", p, b.life);
              r_.get(v, "gravity", p, b.gravity);
              r_.choice<Shape>(v, "shape", p,
                               {{"box", Shape::Box}, {"sphere", Shape::Sphere}, {"rock", Shape::Rock}},
                               b.shape);
              r_.get(v, "glow", p, b.glow);
            });
  }

  void readPlay(const Json& root, Looks& out) {
    auto it = root.find("play");
    if (it == root.end() || !r_.isObject(*it, "play")) return;
    for (const auto& item : it->items()) {
      const Json& section = item.value();
      const std::string label = "play." + item.key();
      // The keys under "play" are scene names, so there is no fixed list to hold them against. The
      // map entry is made after this test, so a section that is not an object adds none.
      if (!r_.isObject(section, label)) continue;
      Looks::Play& play = out.play[item.key()];
      // Filled by the same pass that reads the values, so the accepted keys and the read ones
      // cannot drift apart. The views stay valid because eachName hands over string literals.
      std::vector<std::string_view> known;
      eachName(play, [&](const char* key, auto& value, bool) {
        known.push_back(key);
        r_.get(section, key, label + ".", value);
      });
      // Unknown keys are looked for after the known ones are read, so a misspelt "camra" is
      // reported while the section's other names still take effect.
      for (const auto& [key, value] : section.items())
        if (std::find(known.begin(), known.end(), key) == known.end())
          r_.fail(label + ": unknown key " + SceneValueReader::quoted(key));
    }
  }

  SceneValueReader& r_;
};

}  // namespace

const Looks::Play& Looks::playOf(const std::string& sceneName) const {
  // Returned by reference, so the empty answer must outlive the call. The lookup uses find because
  // asking about a scene must not add it to the map.
  static const Play none;
  auto it = play.find(sceneName);
  return it == play.end() ? none : it->second;
}

// A renamed object or tag is caught when the scene loads, not missed in silence at every frame after.
std::string Looks::check(const World& world, const std::string& sceneName) const {
  // A scene with no section gets the empty Play, whose members visit nothing, so the answer is
  // empty. Otherwise each missing name gives one line: coinTags of "Coin" and "Gem" in a world
  // that tags only "Coin" yields a single fault, for "Gem".
  std::string faults;
  eachName(playOf(sceneName), [&](const char* key, const auto& value, bool tag) {
    eachOf(value, [&](const std::string& name) {
      if (carried(world, name, tag)) return;
      faults += (faults.empty() ? "" : "\n") + std::string("looks.json: play.") + sceneName + "." + key +
                ": no object in the scene " + (tag ? "is tagged " : "is named ") +
                SceneValueReader::quoted(name);
    });
  });
  return faults;
}

std::string Looks::besideScene(const std::string& scenePath) {
  // Works on the text of the path alone: the first parent_path drops the file and the second its
  // folder, so data/scenes/Main.json gives data/looks.json.
  return (std::filesystem::path(scenePath).parent_path().parent_path() / "looks.json").string();
}

// Values go straight into out as they are read, so a fault found later does not undo the earlier
// ones; a non-empty answer can come with out partly filled.
std::string Looks::load(const std::string& path, Looks& out) {
  // A scene of its own keeps the default looks.
  return readFile(
      path, [&out](SceneValueReader& reader, const Json& root) { LooksReader(reader).read(root, out); });
}

std::string Looks::readFile(const std::string& path,
                            const std::function<void(SceneValueReader& reader, const Json& root)>& read) {
  // With an error code exists does not throw, and a failed lookup returns false and so counts as a
  // missing file.
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) return "";
  std::string text;
  if (!FileBytes::read(path, text)) return path + ": cannot be read";
  std::vector<std::string> errors;
  std::optional<Json> root = SceneJson::parse(text, errors);
  const std::string file = std::filesystem::path(path).filename().string();
  // The file name goes in front of the parser's messages before the reader starts adding its own
  // to the same list. The reader is given the file through at, so running this loop later would
  // name the file twice in its faults.
  for (std::string& e : errors) e = file + ": " + e;
  if (root) {
    SceneValueReader reader(errors);
    reader.at(file, "top level");
    read(reader, *root);
    reader.finish();
  }
  std::string joined;
  for (const std::string& e : errors) joined += (joined.empty() ? "" : "\n") + e;
  return joined;
}

}  // namespace ll
