// PrefStore — the preference store on disk: instant writes in memory, atomic durable saves behind the frame.
#include "engine/save/PrefStore.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "engine/save/SaveWriter.h"

namespace ll {

struct PrefStore::Impl {
  explicit Impl(PrefStoreDesc& desc);

  void say(const std::string& line);
  void load();
  void set(const std::string& key, PrefValue value);
  template <typename T>
  T read(const std::string& key) const;
  bool save(std::string& error);
  SaveWriter::Desc writerDesc(LoopTimer timer);

  const std::function<void(const std::string&)> log;
  std::mutex logMutex;  // the callback hears one line at a time, from whichever thread
  AtomicFile file;
  bool inUse = false;

  mutable std::mutex mutex;
  PrefValues values;
  std::atomic<uint64_t> revision{0};
  bool savingAllowed = true;  // false while a file we could not read or move would be saved over
  std::string encoded;        // the last save's bytes; saves run one at a time, so it serves them all
  SaveWriter writer;          // last: it stops, saving what is pending, before the values go
};

PrefStore::Impl::Impl(PrefStoreDesc& desc)
    : log(std::move(desc.log)),
      file(desc.path, std::move(desc.hook)),
      inUse(!file.lock()),
      writer(writerDesc(std::move(desc.timer))) {}

SaveWriter::Desc PrefStore::Impl::writerDesc(LoopTimer timer) {
  SaveWriter::Desc out;
  out.timer = std::move(timer);
  out.save = [this](std::string& error) { return save(error); };
  out.log = [this](const std::string& line) { say(line); };
  out.what = "Settings";
  out.where = file.path();
  return out;
}

void PrefStore::Impl::say(const std::string& line) {
  if (!log) return;
  std::lock_guard<std::mutex> lock(logMutex);
  log(line);
}

void PrefStore::Impl::load() {
  AtomicFile::Read read = file.read();
  PrefValues loaded;
  bool allowSaving = !inUse;
  if (read.status == AtomicFile::Read::kUnreadable) {
    allowSaving = false;
    say("Saved settings at " + file.path() + " could not be opened (" + read.error +
        "); starting from defaults without saving over them.");
  } else if (read.status != AtomicFile::Read::kMissing) {
    PrefCodec::Decoded decoded = read.status == AtomicFile::Read::kRead
                                     ? PrefCodec::decode(read.bytes)
                                     : PrefCodec::Decoded{{}, std::move(read.error)};
    if (decoded.error.empty()) {
      loaded = std::move(decoded.values);
    } else {
      std::string error;
      // Another process's save is not ours to move.
      std::string kept = inUse ? "" : file.keepAside(error);
      allowSaving = !kept.empty();
      say(allowSaving ? "Saved settings could not be read (" + decoded.error + ") and were kept aside as " +
                            kept + "; starting from defaults."
                      : "Saved settings could not be read (" + decoded.error +
                            ") and could not be kept aside (" + (inUse ? "another process has them" : error) +
                            "); starting from defaults without saving over them.");
    }
  }
  std::lock_guard<std::mutex> lock(mutex);
  values = std::move(loaded);
  revision.fetch_add(1, std::memory_order_relaxed);
  savingAllowed = allowSaving;
  writer.settle();
}

void PrefStore::Impl::set(const std::string& key, PrefValue value) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto [it, added] = values.try_emplace(key, value);
    // The game may write the same value every frame; that must not turn into a save every frame.
    if (!added && it->second == value) return;
    it->second = std::move(value);
    revision.fetch_add(1, std::memory_order_relaxed);
  }
  writer.changed();
}

template <typename T>
T PrefStore::Impl::read(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = values.find(key);
  if (it == values.end()) return T{};
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : T{};
}

bool PrefStore::Impl::save(std::string& error) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!savingAllowed) return true;
    PrefCodec::encode(values, encoded);
  }
  return file.replace(encoded, error);
}

// ---- public face ----------------------------------------------------------------------------

PrefStore::PrefStore(PrefStoreDesc desc) : path_(desc.path), impl_(std::make_unique<Impl>(desc)) {
  inUse_ = impl_->inUse;
  impl_->load();
}

PrefStore::PrefStore(std::string path, std::function<void(const std::string&)> log)
    : PrefStore(PrefStoreDesc{std::move(path), std::move(log), {}, {}}) {}

PrefStore::~PrefStore() = default;

int32_t PrefStore::getInt(const std::string& key) const {
  return impl_->read<int32_t>(key);
}

void PrefStore::setInt(const std::string& key, int32_t value) {
  impl_->set(key, value);
}

std::string PrefStore::getString(const std::string& key) const {
  return impl_->read<std::string>(key);
}

void PrefStore::setString(const std::string& key, const std::string& value) {
  impl_->set(key, value);
}

uint64_t PrefStore::revision() const {
  return impl_->revision.load(std::memory_order_relaxed);
}

std::optional<PrefValue> PrefStore::get(const std::string& key) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return std::nullopt;
  return it->second;
}

PrefValues PrefStore::values() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->values;
}

void PrefStore::flush() {
  impl_->writer.flush();
}

void PrefStore::reload() {
  impl_->writer.flush();
  impl_->load();
}

std::string PrefStore::defaultPath() {
  // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/lumberlanes/prefs.dat";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/lumberlanes/prefs.dat";
  return "./lumberlanes-prefs.dat";
}

}  // namespace ll
