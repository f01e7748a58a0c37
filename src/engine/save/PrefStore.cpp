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
  void beginTogether();
  void endTogether();
  template <typename T>
  T read(const std::string& key) const;
  bool save(std::string& error);
  SaveWriter::Desc writerDesc(LoopTimer timer);
  // The values of a damaged save's last good copy, when it has one that reads whole.
  std::optional<PrefValues> previous() const;
  void readDamaged(const std::string& fault, PrefValues& loaded, bool& allowSaving);
  void cannotSaveBecause(std::string why);

  const std::function<void(const std::string&)> log;
  std::mutex logMutex;  // the callback hears one line at a time, from whichever thread
  AtomicFile file;
  AtomicFile::Lock lockState;
  bool inUse = false;
  std::string cannotSave;  // why nothing is saved, when it is not another process's save
  PrefStore::Recovery recovery = PrefStore::Recovery::kNone;

  mutable std::mutex mutex;
  PrefValues values;
  std::atomic<uint64_t> revision{0};
  bool savingAllowed = true;     // false while a file we could not read or move would be saved over
  int togetherDepth = 0;         // open groups of changes (game thread): no save is made inside one
  bool changedTogether = false;  // the group's end owes the writer a save
  std::string encoded;           // the last save's bytes; saves run one at a time, so it serves them all
  SaveWriter writer;             // last: it stops, saving what is pending, before the values go
};

PrefStore::Impl::Impl(PrefStoreDesc& desc)
    : log(std::move(desc.log)),
      file(desc.path, std::move(desc.hook)),
      lockState(file.lock()),
      inUse(lockState == AtomicFile::Lock::kTaken || lockState == AtomicFile::Lock::kUnknown),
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

// Said once: a reload that finds the same reason stays quiet.
void PrefStore::Impl::cannotSaveBecause(std::string why) {
  if (why == cannotSave) return;
  cannotSave = std::move(why);
  if (!cannotSave.empty())
    say("Settings cannot be saved at " + file.path() + " (" + cannotSave + "); playing without saving.");
}

void PrefStore::Impl::load() {
  AtomicFile::Read read = file.read();
  PrefValues loaded;
  recovery = PrefStore::Recovery::kNone;
  bool allowSaving = !inUse && lockState == AtomicFile::Lock::kHeld;
  if (read.status == AtomicFile::Read::kNotAFile) {
    // Not ours: never moved, never saved over, whatever it is.
    cannotSaveBecause(read.error);
  } else if (lockState == AtomicFile::Lock::kNoPlace) {
    cannotSaveBecause(file.lockError());
  } else if (read.status == AtomicFile::Read::kUnreadable) {
    allowSaving = false;
    say("Saved settings at " + file.path() + " could not be opened (" + read.error +
        "); starting from defaults without saving over them.");
  }
  if (read.status == AtomicFile::Read::kRead || read.status == AtomicFile::Read::kRejected) {
    PrefCodec::Decoded decoded = read.status == AtomicFile::Read::kRead
                                     ? PrefCodec::decode(read.bytes)
                                     : PrefCodec::Decoded{{}, std::move(read.error)};
    if (decoded.error.empty()) {
      loaded = std::move(decoded.values);
    } else {
      readDamaged(decoded.error, loaded, allowSaving);
    }
  }
  std::lock_guard<std::mutex> guard(mutex);
  values = std::move(loaded);
  revision.fetch_add(1, std::memory_order_relaxed);
  savingAllowed = allowSaving;
  writer.settle();
}

std::optional<PrefValues> PrefStore::Impl::previous() const {
  AtomicFile::Read read = file.readPrevious();
  if (read.status != AtomicFile::Read::kRead) return std::nullopt;
  PrefCodec::Decoded decoded = PrefCodec::decode(read.bytes);
  if (!decoded.error.empty()) return std::nullopt;
  return std::move(decoded.values);
}

// The damaged bytes are kept aside for a look; the game goes on from the last good copy if there is one.
void PrefStore::Impl::readDamaged(const std::string& fault, PrefValues& loaded, bool& allowSaving) {
  std::string error;
  // Another process's save is not ours to move.
  std::string kept = inUse ? "" : file.keepAside(error);
  allowSaving = allowSaving && !kept.empty();
  std::string line = "Saved settings could not be read (" + fault + ") and ";
  line += kept.empty() ? "could not be kept aside (" + (inUse ? "another process has them" : error) + ")"
                       : "were kept aside as " + kept;
  std::optional<PrefValues> good = previous();
  line += good ? "; loaded the last good copy " + file.previousPath() : "; starting from defaults";
  say(line + (allowSaving ? "." : " without saving over them."));
  if (good) loaded = std::move(*good);
  recovery = good ? PrefStore::Recovery::kLastGood : PrefStore::Recovery::kDefaults;
}

void PrefStore::Impl::set(const std::string& key, PrefValue value) {
  {
    std::lock_guard<std::mutex> guard(mutex);
    auto [it, added] = values.try_emplace(key, value);
    // The game may write the same value every frame; that must not turn into a save every frame.
    if (!added && it->second == value) return;
    it->second = std::move(value);
    revision.fetch_add(1, std::memory_order_relaxed);
    if (togetherDepth > 0) {
      changedTogether = true;
      return;  // the group's end tells the writer
    }
  }
  writer.changed();
}

void PrefStore::Impl::beginTogether() {
  std::lock_guard<std::mutex> guard(mutex);
  ++togetherDepth;
}

void PrefStore::Impl::endTogether() {
  {
    std::lock_guard<std::mutex> guard(mutex);
    if (--togetherDepth > 0 || !std::exchange(changedTogether, false)) return;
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
    std::lock_guard<std::mutex> guard(mutex);
    if (!savingAllowed) return true;
    if (togetherDepth > 0) {
      changedTogether = true;  // half a group is never saved: its end saves the whole of it
      return true;
    }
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

void PrefStore::together(const std::function<void()>& changes) {
  // A group's end comes however the changes leave, so the store never stays in a group.
  struct End {
    Impl& impl;
    ~End() { impl.endTogether(); }
  };
  impl_->beginTogether();
  End end{*impl_};
  changes();
}

const std::string& PrefStore::cannotSave() const {
  return impl_->cannotSave;
}

PrefStore::Recovery PrefStore::recovery() const {
  return impl_->recovery;
}

AtomicFile::Lock PrefStore::lock() const {
  return impl_->lockState;
}

const std::string& PrefStore::lockError() const {
  return impl_->file.lockError();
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
