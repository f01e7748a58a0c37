// SceneJson — strict JSON parsing for scene files: faults with line and column, repeated keys, a depth limit.
#include "engine/scene/SceneJson.h"

#include <algorithm>

namespace ll {

namespace {

// Builds the document from the parser's events, the way the library's own builder does, but keeps the
// path of every open container so that a repeated key can be named.
class Builder {
 public:
  Builder(const std::string& text, std::vector<std::string>& problems) : text_(text), problems_(problems) {}

  Json& root() { return root_; }
  bool failed() const { return failed_; }

  bool null() { return put(nullptr); }
  bool boolean(bool value) { return put(value); }
  bool number_integer(Json::number_integer_t value) { return put(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return put(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) { return put(value); }
  bool string(Json::string_t& value) { return put(std::move(value)); }
  bool binary(Json::binary_t& /*value*/) { return false; }  // never produced by JSON text
  bool start_object(std::size_t /*size*/) { return open(Json::object()); }
  bool start_array(std::size_t /*size*/) { return open(Json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(Json::string_t& name) {
    const Fields& fields = fields_.back();
    repeated_ = static_cast<size_t>(
        std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.first == name; }) -
        fields.begin());
    if (repeated_ < fields.size())
      problems_.push_back(placeOf(names_.back()) + ": key \"" + name + "\" appears twice");
    key_ = name;
    return true;
  }

  bool parse_error(std::size_t position, const std::string& /*token*/, const Json::exception& error) {
    failed_ = true;
    std::string what = error.what();
    // The library's text starts with its own error code and, for syntax errors, its own position.
    if (size_t code = what.find("] "); code != std::string::npos) what.erase(0, code + 2);
    if (what.rfind("parse error at line", 0) == 0)
      if (size_t colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    problems_.push_back(lineAndColumn(position) + ": " + what);
    return false;
  }

 private:
  static std::string placeOf(const std::string& name) { return name.empty() ? "top level" : name; }

  // As the parser counts: the line of the last character read, and how many it read on that line.
  std::string lineAndColumn(size_t position) const {
    size_t read = std::min(position, text_.size());
    size_t line = 1, column = 0;
    for (size_t i = 0; i < read; ++i) {
      column = text_[i] == '\n' ? 0 : column + 1;
      line += text_[i] == '\n' ? 1 : 0;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(std::max<size_t>(column, 1));
  }

  // The name of the value about to be added: "objects[2].mesh".
  std::string childName() const {
    if (open_.empty()) return "";
    const std::string& parent = names_.back();
    if (open_.back()->is_array()) return parent + "[" + std::to_string(open_.back()->size()) + "]";
    return parent.empty() ? key_ : parent + "." + key_;
  }

  Json* place(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    Fields& fields = fields_.back();
    if (repeated_ < fields.size()) {  // the last value wins, in the first one's place
      fields[repeated_].second = std::move(value);
      return &fields[repeated_].second;
    }
    fields.emplace_back(key_, std::move(value));
    return &fields.back().second;
  }

  bool put(Json&& value) {
    place(std::move(value));
    return true;
  }

  bool open(Json&& container) {
    if (open_.size() >= SceneJson::kMaxDepth) {
      failed_ = true;
      // The full path would be as long as the nesting; the top-level key says enough.
      problems_.push_back(placeOf(names_.size() > 1 ? names_[1] : "") + ": nested deeper than " +
                          std::to_string(SceneJson::kMaxDepth) + " levels");
      return false;
    }
    std::string name = childName();
    open_.push_back(place(std::move(container)));
    names_.push_back(std::move(name));
    fields_.emplace_back();
    return true;
  }

  // An object's members go in at its end, all at once: its storage is sized for them and each value is
  // moved there, where filling it member by member would copy every finished value each time it grew.
  bool close() {
    if (Json& done = *open_.back(); done.is_object()) {
      Members& members = done.get_ref<Json::object_t&>();
      members.reserve(fields_.back().size());
      for (Field& field : fields_.back())
        members.emplace_back(std::move(field.first), std::move(field.second));
    }
    open_.pop_back();
    names_.pop_back();
    fields_.pop_back();
    return true;
  }

  const std::string& text_;
  std::vector<std::string>& problems_;
  Json root_;
  // The library's object keeps its keys const, so growing one copies its values instead of moving them.
  using Members = Json::object_t::Container;
  using Field = std::pair<std::string, Json>;
  using Fields = std::vector<Field>;

  std::vector<Json*> open_;  // pointers stay valid: only the innermost open container ever grows
  std::vector<std::string> names_;
  std::vector<Fields> fields_;  // for each open object, its members so far; unused for an array
  std::string key_;
  size_t repeated_ = 0;  // where key_ was met before in the innermost object; its size if not
  bool failed_ = false;
};

}  // namespace

std::optional<Json> SceneJson::parse(const std::string& text, std::vector<std::string>& problems) {
  Builder builder(text, problems);
  bool done = Json::sax_parse(text, &builder, Json::input_format_t::json, true);
  if (!done || builder.failed()) return std::nullopt;
  return std::move(builder.root());
}

}  // namespace ll
