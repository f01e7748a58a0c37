// LeaderboardLooks — the leaderboard screen's designer values, read strictly from data/leaderboard.json.
#include "platform/view/LeaderboardLooks.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/scene/SceneJson.h"
#include "engine/scene/SceneValueReader.h"
#include "platform/view/Looks.h"

namespace ll {

namespace {

// JSON key and destination. The pointers lead into the looks being filled, so a list must not
// outlive them.
template <class T>
using Fields = std::vector<std::pair<const char*, T*>>;

// Copies the file's values over the defaults already in out_. Faults are recorded in the
// SceneValueReader and reading goes on, so one pass can report several; a key that is absent
// leaves its default alone.
class LeaderboardReader {
 public:
  LeaderboardReader(SceneValueReader& r, LeaderboardLooks& out) : r_(r), out_(out) {}

  void read(const Json& root) {
    // A top level that is turned down ends the read here, with out_ untouched.
    if (!r_.keys(root, "top level",
                 {"texts", "colors", "sizes", "portrait", "landscape", "rows", "heights", "padding",
                  "refreshSeconds"}))
      return;
    LeaderboardLooks::Texts& t = out_.texts;
    // These lists are the whole vocabulary of their sections: a new text needs both a member in
    // Texts and an entry here, or its key is reported as unknown.
    section(root, "texts",
            Fields<std::string>{{"title", &t.title},
                                {"day", &t.day},
                                {"week", &t.week},
                                {"all", &t.all},
                                {"empty", &t.empty},
                                {"emptyHint", &t.emptyHint},
                                {"loading", &t.loading},
                                {"unreached", &t.unreached},
                                {"offline", &t.offline},
                                {"checking", &t.checking},
                                {"unnamed", &t.unnamed},
                                {"you", &t.you},
                                {"nameLabel", &t.nameLabel},
                                {"nameUnset", &t.nameUnset},
                                {"nameTyping", &t.nameTyping},
                                {"nameRefused", &t.nameRefused},
                                {"more", &t.more}});
    LeaderboardLooks::Colors& c = out_.colors;
    section(root, "colors",
            Fields<Color>{{"backdrop", &c.backdrop},
                          {"panel", &c.panel},
                          {"ink", &c.ink},
                          {"faint", &c.faint},
                          {"row", &c.row},
                          {"rowMe", &c.rowMe},
                          {"tab", &c.tab},
                          {"tabOn", &c.tabOn},
                          {"tabInk", &c.tabInk},
                          {"tabInkOn", &c.tabInkOn},
                          {"field", &c.field},
                          {"offline", &c.offline},
                          {"checking", &c.checking},
                          {"medal", &c.medal}});
    LeaderboardLooks::Sizes& s = out_.sizes;
    sizes(root, "sizes",
          {{"title", &s.title}, {"tab", &s.tab}, {"row", &s.row}, {"status", &s.status}, {"name", &s.name}});
    LeaderboardLooks::Rows& rows = out_.rows;
    // The count "top" is a float so that it fits in this list; the screen cuts it to a whole
    // number, so 10.9 shows 10 rows.
    sizes(root, "rows", {{"top", &rows.top}, {"height", &rows.height}, {"gap", &rows.gap}});
    LeaderboardLooks::Heights& h = out_.heights;
    sizes(root, "heights",
          {{"title", &h.title}, {"tab", &h.tab}, {"field", &h.field}, {"status", &h.status}});
    placement(root, "portrait", out_.portrait);
    placement(root, "landscape", out_.landscape);
    r_.getNonNegative(root, "padding", "", out_.padding);
    // Zero is accepted and turns the periodic refresh off, since the screen's update asks again
    // only for a value above 0.
    r_.getNonNegative(root, "refreshSeconds", "", out_.refreshSeconds);
  }

 private:
  // Each key of the object names one of `fields`; `read(object, key, prefix, field)` reads it.
  template <class T, class Read>
  void fields(const Json& root, const char* key, const Fields<T>& fields, Read&& read) {
    auto it = root.find(key);
    // An absent section is no fault; its fields keep their defaults.
    if (it == root.end() || !r_.isObject(*it, key)) return;
    const std::string prefix = std::string(key) + ".";
    // Walks the file's keys, not the field list, so a misspelt key such as "titel" is found and
    // reported, while a missing one needs no handling.
    for (const auto& item : it->items()) {
      const std::string& name = item.key();
      auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return name == f.first; });
      if (field == fields.end())
        r_.fail(std::string(key) + ": unknown key " + SceneValueReader::quoted(name));
      else
        read(*it, name, prefix, *field->second);
    }
  }
  template <class T>
  void section(const Json& root, const char* key, const Fields<T>& list) {
    // The type of the field chooses how get reads the value, so one function serves both texts and
    // colours.
    fields(root, key, list,
           [&](const Json& object, const std::string& name, const std::string& prefix, T& out) {
             r_.get(object, name, prefix, out);
           });
  }
  // Sizes and counts: a negative one is a fault, like an unknown key.
  void sizes(const Json& root, const char* key, const Fields<float>& list) {
    fields(root, key, list,
           [&](const Json& object, const std::string& name, const std::string& prefix, float& out) {
             r_.getNonNegative(object, name, prefix, out);
           });
  }

  // Read member by member because the types differ: an array, a flag and two heights. Each may be
  // left out.
  void placement(const Json& root, const char* key, LeaderboardLooks::Placement& out) {
    auto it = root.find(key);
    if (it == root.end() || !r_.keys(*it, key, {"panel", "split", "rowHeight", "rowText"})) return;
    const std::string prefix = std::string(key) + ".";
    std::vector<float> box;
    // Read into a local list first, so a box that fails the check below leaves the default panel
    // in place.
    if (r_.get(*it, "panel", prefix, box)) {
      // The size is tested before any element is indexed. Equal edges are refused too: [0, 0, 0,
      // 10] has no width.
      if (box.size() != 4 || box[0] >= box[2] || box[1] >= box[3])
        r_.fail(prefix + "panel: must be [left, bottom, right, top] with left < right and bottom < top");
      else
        out.panel = {box[0], box[1], box[2], box[3]};
    }
    r_.get(*it, "split", prefix, out.split);
    // Zero is valid here and in rowText: the screen then falls back to the height in "rows" and
    // the text size in "sizes".
    r_.getNonNegative(*it, "rowHeight", prefix, out.rowHeight);
    r_.getNonNegative(*it, "rowText", prefix, out.rowText);
  }

  // Both are borrowed for the length of one load; the reader object itself is a temporary there.
  SceneValueReader& r_;
  LeaderboardLooks& out_;
};

}  // namespace

std::string LeaderboardLooks::besideScene(const std::string& scenePath) {
  // Two steps up and one down: data/scenes/a.json gives data/scenes, then data, then
  // data/leaderboard.json. This is path arithmetic only and does not touch the disk.
  return (std::filesystem::path(scenePath).parent_path().parent_path() / "leaderboard.json").string();
}

LeaderboardLooks LeaderboardLooks::forScene(const std::string& scenePath,
                                            const std::function<void(const std::string&)>& log) {
  LeaderboardLooks looks;
  if (std::string error = load(besideScene(scenePath), looks); !error.empty()) {
    if (log) log(error + " (the leaderboard is drawn with its default looks)");
    // load writes fields as it goes, so a file with one fault has already changed others. Starting
    // again from the defaults avoids a screen that mixes the two.
    looks = LeaderboardLooks{};
  }
  return looks;
}

// Changes the looks in place even when it returns faults, so a caller that wants all or nothing
// must reset them, as forScene does.
std::string LeaderboardLooks::load(const std::string& path, LeaderboardLooks& out) {
  return Looks::readFile(path, [&out](SceneValueReader& reader, const Json& root) {
    LeaderboardReader(reader, out).read(root);
  });
}

}  // namespace ll
