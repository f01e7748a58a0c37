// FaultInjection — reruns the faults the saves and the scene loader must survive (killed writers and
// buyers, power lost mid-save, two games on one save, damaged saves, mutated scenes) and prints a table
// of what held.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/save/AtomicFile.h"
#include "engine/save/PrefStore.h"
#include "fault/ShortGame.h"
#include "game/GameBehaviours.h"
#include "platform/common/EngineAssembly.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/standin/StandInGameServices.h"
#include "support/KilledWriter.h"

namespace ll {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using Log = std::vector<std::string>;

// ---- bookkeeping ----------------------------------------------------------------------------

struct Row {
  explicit Row(std::string title) : name(std::move(title)) {}

  std::string name;
  int trials = 0, failures = 0;
  double seconds = 0;
  std::string firstFailure;

  void fail(const std::string& what) {
    if (failures++ == 0) firstFailure = what;
  }
};

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh empty folder under the run's work folder.
std::string freshDir(const std::string& work, const std::string& label) {
  static int counter = 0;
  const fs::path dir = fs::path(work) / (label + "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::unique_ptr<PrefStore> openPrefs(const std::string& path, Log& log) {
  return std::make_unique<PrefStore>(path, [&log](const std::string& line) { log.push_back(line); });
}

// A client that is signed in, so that its reports count.
std::unique_ptr<StandInGameServices> openServices(const std::string& path, Log& log,
                                                  AtomicFile::Hook hook = {}) {
  StandInGameServices::Options options;
  options.dataPath = path;
  options.log = [&log](const std::string& line) { log.push_back(line); };
  options.hook = std::move(hook);
  auto services = std::make_unique<StandInGameServices>(options);
  services->activate();
  services->authenticate({}, nullptr);
  return services;
}

// Runs `body` in a child process: its exit status, or -signal when it died of one.
int inChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

// ---- killed writers -------------------------------------------------------------------------

constexpr int32_t kSlots = 200;

std::string slotKey(int32_t n) {
  return "k" + std::to_string(n % kSlots);
}

// One update of both files: the slot, then "n"; the services' best score is n too.
[[noreturn]] void writeUntilKilled(const std::string& dir, int readyFd, std::atomic<int32_t>& begun) {
  Log unused;
  PrefStore prefs(dir + "/prefs.dat");
  auto services = openServices(dir + "/prefs.dat.services", unused);
  int32_t n = prefs.getInt("n");
  test::KilledWriter::signalReady(readyFd);
  for (;;) {
    begun.store(++n, std::memory_order_release);
    prefs.setInt(slotKey(n), n);
    prefs.setInt("n", n);
    services->reportScore({}, n, "board", nullptr);
  }
}

// What a restart finds must be whole, no older than before and no newer than what was begun. The
// services file is saved on its own clock, so its best may run ahead of the store's "n": it is held
// to the highest update any writer began.
std::string checkAfterKill(const std::string& dir, int32_t begun, int32_t highest, int32_t& lastN,
                           int64_t& lastBest) {
  Log log;
  auto prefs = openPrefs(dir + "/prefs.dat", log);
  auto services = openServices(dir + "/prefs.dat.services", log);
  if (!log.empty()) return log[0];
  const int32_t n = prefs->getInt("n");
  if (n < lastN || n > begun)
    return "n " + std::to_string(n) + " outside [" + std::to_string(lastN) + ", " + std::to_string(begun) +
           "]";
  if (n > 0 && prefs->getInt(slotKey(n)) != n) return "slot of n " + std::to_string(n) + " is stale";
  const auto best = services->bestScores();
  const int64_t score = best.empty() ? 0 : best[0].second;
  if (score < lastBest || score > highest) {
    return "best score " + std::to_string(score) + " outside [" + std::to_string(lastBest) + ", " +
           std::to_string(highest) + "]";
  }
  lastN = n;
  lastBest = score;
  return "";
}

Row killedWriters(const std::string& work, int kills) {
  Row row("SIGKILL of a writer (prefs + services)");
  const std::string dir = freshDir(work, "kills");
  test::KilledWriter killer(20240611);
  int32_t lastN = 0, highest = 0;
  int64_t lastBest = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const bool started =
        killer.killOne([&](int readyFd) { writeUntilKilled(dir, readyFd, killer.begun()); }).started;
    ++row.trials;
    highest = std::max(highest, killer.begun().load());
    const std::string fault =
        started ? checkAfterKill(dir, killer.begun().load(), highest, lastN, lastBest) : "no start";
    if (!fault.empty()) row.fail("kill " + std::to_string(kill) + ": " + fault);
  }
  return row;
}

// A purchase: the item and its price in one group of changes, as the shop makes them. A save of half a
// group would hold an item that was never paid for, or a payment for nothing.
constexpr int32_t kFortune = 1000000000;

[[noreturn]] void buyUntilKilled(const std::string& dir, int readyFd, std::atomic<int32_t>& begun) {
  PrefStore prefs(dir + "/prefs.dat");
  int32_t n = prefs.getInt("bought");
  test::KilledWriter::signalReady(readyFd);
  for (;;) {
    begun.store(++n, std::memory_order_release);
    prefs.together([&] {
      prefs.setInt("bought", n);
      prefs.setInt("Money", kFortune - n);
    });
  }
}

Row killedBuyers(const std::string& work, int kills) {
  Row row("SIGKILL of a writer mid-purchase (item and price together)");
  const std::string dir = freshDir(work, "purchases");
  test::KilledWriter killer(20261231);
  for (int kill = 0; kill < kills; ++kill) {
    const bool started =
        killer.killOne([&](int readyFd) { buyUntilKilled(dir, readyFd, killer.begun()); }).started;
    ++row.trials;
    Log log;
    auto prefs = openPrefs(dir + "/prefs.dat", log);
    const int32_t bought = prefs->getInt("bought"), money = prefs->getInt("Money");
    std::string fault = !started ? "no start" : !log.empty() ? log[0] : "";
    if (fault.empty() && bought > 0 && bought + money != kFortune) {
      fault = std::to_string(bought) + " bought but the balance is " + std::to_string(money);
    }
    if (!fault.empty()) row.fail("kill " + std::to_string(kill) + ": " + fault);
  }
  return row;
}

// ---- power lost mid-save --------------------------------------------------------------------
//
// A model of what a disk may hold after a power loss: a file's bytes are there only once synced (a
// prefix of them before), a rename only once its folder is synced, and a folder made only once its
// parent is. The hook follows one save step by step; at each step every state the model allows is
// built in a folder of its own and opened as a restarted game would. A step counts as synced only
// when a real sync call reached the very file or folder it named, after it was named: the hook names
// steps, the calls below do them.

// A file or folder as the disk knows it, whatever its name at the moment (a temporary renamed over the
// save is still the file whose data was synced).
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId& o) const { return device == o.device && inode == o.inode; }
};

FileId idOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? FileId{info.st_dev, info.st_ino} : FileId{};
}

// Every real sync of this program, by what it reached. It can also send the syncs of files or of
// folders astray, to a decoy file: the check must then fail, which the tool shows on every run.
class SyncLog {
 public:
  enum class Astray { kNone, kFilesData, kFolders };

  int sync(int fd, int (*real)(int)) {
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    const Astray astray = astray_.load();
    const int decoy = decoy_.load();
    if (known && decoy >= 0 &&
        ((astray == Astray::kFilesData && S_ISREG(info.st_mode)) ||
         (astray == Astray::kFolders && S_ISDIR(info.st_mode)))) {
      fd = decoy;
      ::fstat(fd, &info);
    }
    const int result = real(fd);
    std::lock_guard<std::mutex> lock(mutex_);
    if (known && result == 0) synced_.push_back({info.st_dev, info.st_ino});
    return result;
  }
  // Syncs from now on go astray this way (the decoy is a file of the run's own), or none.
  void sendAstray(Astray astray, int decoy) {
    decoy_.store(decoy);
    astray_.store(astray);
  }
  size_t mark() {
    std::lock_guard<std::mutex> lock(mutex_);
    return synced_.size();
  }
  // A sync reached `id` after `since`.
  bool reached(const FileId& id, size_t since) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(synced_.begin() + static_cast<std::ptrdiff_t>(std::min(since, synced_.size())),
                     synced_.end(), id) != synced_.end();
  }

 private:
  std::mutex mutex_;  // saves may run on a writer thread
  std::vector<FileId> synced_;
  std::atomic<Astray> astray_{Astray::kNone};
  std::atomic<int> decoy_{-1};
};

SyncLog& syncLog() {
  static SyncLog* log = new SyncLog;  // never destroyed: a sync may come as the program ends
  return *log;
}

}  // namespace
}  // namespace ll

// Every sync call of this program passes here first (the saves are linked in), so the tool sees
// which file or folder the disk was really asked to sync, not only whether the hook was told it would be.
extern "C" int fsync(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
  return ll::syncLog().sync(fd, real);
}

namespace ll {
namespace {

struct DiskState {
  std::optional<std::string> file;       // at the save's own name
  std::optional<std::string> temporary;  // a temporary of the save, whole or in part
  bool folderThere = true;               // the save's folders, when the save made them
  bool returned = false;                 // the save had returned: only the new save may be found
};

class PowerLossModel {
 public:
  PowerLossModel(std::optional<std::string> before, bool madeFolders)
      : before_(std::move(before)), madeFolders_(madeFolders) {}

  // Before each step, notes what the steps before it have done.
  AtomicFile::Hook hook() {
    return [this](AtomicFile::Step step, const std::string& target) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (step == AtomicFile::Step::kSyncFile) {
        written_ = true;
        file_ = {idOf(target), syncLog().mark()};
      }
      if (step == AtomicFile::Step::kRename) synced_ = written_ && syncLog().reached(file_.id, file_.since);
      if (step == AtomicFile::Step::kSyncFolder) {
        renamed_ = true;
        folders_.push_back({idOf(target), syncLog().mark()});
      }
      cuts_.push_back({written_, synced_, renamed_, ownFolderSynced(), !madeFolders_});
      return 0;
    };
  }

  // Once the save has returned: every state a power loss at any step may leave. The folders it made
  // are kept only if every folder sync it announced reached its folder.
  std::vector<DiskState> states(const std::string& after) {
    const bool foldersKept = std::all_of(folders_.begin(), folders_.end(),
                                         [](const Sync& f) { return syncLog().reached(f.id, f.since); });
    cuts_.push_back({written_, synced_, renamed_, ownFolderSynced(), !madeFolders_ || foldersKept});
    std::vector<DiskState> out;
    const std::vector<std::string> parts = {"", after.substr(0, after.size() / 2), after};
    for (const Cut& c : cuts_) {
      const bool returned = &c == &cuts_.back();
      const std::vector<std::string> written = c.synced ? std::vector<std::string>{after} : parts;
      if (!c.foldersKept) out.push_back({std::nullopt, std::nullopt, false, returned});
      if (!c.renameKept) {
        for (const std::string& part : c.written ? written : std::vector<std::string>{}) {
          out.push_back({before_, part, true, returned});
        }
        if (!c.written) out.push_back({before_, std::nullopt, true, returned});
      }
      if (c.renamed) {
        for (const std::string& part : written) out.push_back({part, std::nullopt, true, returned});
      }
    }
    return out;
  }

 private:
  struct Cut {
    bool written, synced, renamed, renameKept, foldersKept;
  };

  struct Sync {
    FileId id;     // what the step named
    size_t since;  // the real syncs made before it was named
  };

  std::mutex mutex_;  // a writer thread may run the save
  std::optional<std::string> before_;
  bool madeFolders_;
  // Renamed, and a real sync reached the file's own folder (the first one a save syncs) after that.
  bool ownFolderSynced() {
    return renamed_ && !folders_.empty() && syncLog().reached(folders_[0].id, folders_[0].since);
  }

  bool written_ = false, synced_ = false, renamed_ = false;
  Sync file_;
  std::vector<Sync> folders_;  // in the order the save announced them
  std::vector<Cut> cuts_;
};

// One kind of save file: how to save "old" then "new" into it, and how to read which it holds.
struct SaveKind {
  std::string name, file;
  std::function<void(const std::string& path, int generation, AtomicFile::Hook hook)> save;
  std::function<std::optional<int>(const std::string& path, Log& log)> generation;  // 0: fresh
};

const SaveKind kSaveKinds[] = {
    {"prefs", "prefs.dat",
     [](const std::string& path, int generation, AtomicFile::Hook hook) {
       PrefStoreDesc desc;
       desc.path = path;
       desc.hook = std::move(hook);
       PrefStore store(desc);
       store.setInt("Money", generation * 100);
       store.setString("Cat", "Open");
       store.setInt("generation", generation);
     },
     [](const std::string& path, Log& log) -> std::optional<int> {
       auto store = openPrefs(path, log);
       const int generation = store->getInt("generation");
       if (store->getInt("Money") != generation * 100) return std::nullopt;
       return generation;
     }},
    {"services", "prefs.dat.services",
     // One report after the first generation, so that one save follows.
     [](const std::string& path, int generation, AtomicFile::Hook hook) {
       Log unused;
       auto services = openServices(path, unused, std::move(hook));
       if (generation == 1) services->reportProgress({}, "achievement-1", 100, nullptr);
       services->reportScore({}, generation, "board", nullptr);
     },
     [](const std::string& path, Log& log) -> std::optional<int> {
       auto services = openServices(path, log);
       const auto best = services->bestScores();
       return best.empty() ? 0 : static_cast<int>(best[0].second);
     }},
};

void replayOneSave(const std::string& work, const SaveKind& kind, bool first, Row& row) {
  const std::string dir = freshDir(work, "power-" + kind.name) + "/a/b";
  const std::string path = dir + "/" + kind.file;
  if (!first) kind.save(path, 1, {});
  std::optional<std::string> before;
  if (!first) before = readBytes(path);
  PowerLossModel model(before, first);
  kind.save(path, 2, model.hook());
  for (const DiskState& state : model.states(readBytes(path))) {
    const std::string replay = freshDir(work, "replay") + "/a/b";
    if (state.folderThere) fs::create_directories(replay);
    if (state.file) writeBytes(replay + "/" + kind.file, *state.file);
    if (state.temporary) writeBytes(replay + "/" + kind.file + ".tmp-cut001", *state.temporary);
    Log log;
    const std::optional<int> found = kind.generation(replay + "/" + kind.file, log);
    ++row.trials;
    const int expectedBefore = first ? 0 : 1;
    if (!log.empty()) {
      row.fail(kind.name + ": " + log[0]);
    } else if (state.returned && found != 2) {
      row.fail(kind.name + ": a save that had returned is lost");
    } else if (found != expectedBefore && found != 2) {
      row.fail(kind.name + ": neither the old save nor the new");
    }
  }
}

Row powerLoss(const std::string& work) {
  Row row("power lost at each step of one save (prefs, services; syncs by file)");
  for (const SaveKind& kind : kSaveKinds) {
    for (bool first : {false, true}) replayOneSave(work, kind, first, row);
  }
  return row;
}

// The check itself: with the syncs of the files' data, or of their folders, sent to a decoy file, the
// row above must fail for each kind of save. A trial fails when such a save passes.
Row misdirectedSyncs(const std::string& work) {
  Row row("the power-loss row fails when syncs reach the wrong descriptor");
  const std::string decoy = freshDir(work, "decoy") + "/decoy";
  const int fd = ::open(decoy.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
  for (SyncLog::Astray astray : {SyncLog::Astray::kFilesData, SyncLog::Astray::kFolders}) {
    for (const SaveKind& kind : kSaveKinds) {
      Row inner("");
      syncLog().sendAstray(astray, fd);
      for (bool first : {false, true}) replayOneSave(work, kind, first, inner);
      syncLog().sendAstray(SyncLog::Astray::kNone, -1);
      ++row.trials;
      if (inner.failures == 0) {
        row.fail(kind.name + ": " + (astray == SyncLog::Astray::kFolders ? "folder" : "data") +
                 " syncs on a decoy passed");
      }
    }
  }
  ::close(fd);
  return row;
}

// ---- two games on one save ------------------------------------------------------------------

// The best score game `g` reports in a round: higher every round, so only that round's can be the best.
int64_t raceBest(int round, int g) {
  return 1000 * (round + 1) + g;
}

// Both open the save and its services file, play, and quit at the same moment: the next start must find
// whole files holding the playing game's keys and best score, never the other's over them.
Row twoProcessRace(const std::string& work, int rounds) {
  Row row("two processes quitting at once on one save (prefs, services)");
  const std::string dir = freshDir(work, "race");
  const std::string path = dir + "/prefs.dat";
  for (int round = 0; round < rounds; ++round) {
    int go[2];
    if (::pipe(go) != 0) break;
    pid_t games[2];
    for (int g = 0; g < 2; ++g) {
      games[g] = ::fork();
      if (games[g] != 0) continue;
      ::close(go[1]);
      bool inUse = false;
      {
        // Wired as every front end wires them: one save, the store and the services file together.
        AssemblyDesc desc;
        desc.prefsPath = path;
        EngineAssembly game(std::move(desc));
        PrefStore& store = game.prefs();
        game.services().activate();
        game.services().authenticate({}, nullptr);
        for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), std::string(500, 'a' + g));
        store.setInt("round", round);
        game.services().reportScore({}, raceBest(round, g), "board", nullptr);
        inUse = !game.refusal().empty();
        char byte;
        if (::read(go[0], &byte, 1) != 0) ::_exit(2);  // both quit when the pipe closes
      }
      ::_exit(inUse ? 3 : 0);
    }
    ::close(go[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::close(go[1]);
    int saved = 0, winner = 0;
    for (int g = 0; g < 2; ++g) {
      int status = 0;
      ::waitpid(games[g], &status, 0);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++saved, winner = g;
    }
    Log log;
    auto store = openPrefs(path, log);
    auto services = openServices(path + ".services", log);
    const auto best = services->bestScores();
    const std::string at = "round " + std::to_string(round) + ": ";
    ++row.trials;
    if (!log.empty()) {
      row.fail(at + log[0]);
    } else if (saved != 1) {
      row.fail(at + std::to_string(saved) + " games saved");
    } else if (store->getInt("round") != round) {
      row.fail(at + "the round was not saved");
    } else if (best.size() != 1 || best[0].second != raceBest(round, winner)) {
      row.fail(at + "the services file holds " +
               (best.empty() ? std::string("no best score") : "the best " + std::to_string(best[0].second)) +
               ", not the playing game's " + std::to_string(raceBest(round, winner)));
    }
  }
  return row;
}

// ---- damaged saves --------------------------------------------------------------------------

std::vector<std::string> damagedVersions(const std::string& whole, std::mt19937& random, int each) {
  std::vector<std::string> out;
  for (size_t length = 0; length < whole.size(); ++length) out.push_back(whole.substr(0, length));
  std::uniform_int_distribution<size_t> at(0, whole.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < each; ++i) {
    std::string flipped = whole, replaced = whole, inserted = whole, removed = whole;
    flipped[at(random)] ^= static_cast<char>(1 << (i % 8));
    replaced[at(random)] = static_cast<char>(byte(random));
    inserted.insert(at(random), 1, static_cast<char>(byte(random)));
    removed.erase(at(random), 1);
    out.insert(out.end(), {flipped, replaced, inserted, removed});
  }
  return out;
}

// Either exactly what was saved, or kept aside whole with one line and a fresh start.
std::string checkDamaged(const std::string& dir, const SaveKind& kind, const std::string& bytes) {
  const std::string path = dir + "/" + kind.file;
  writeBytes(path, bytes);
  Log log;
  const std::optional<int> found = kind.generation(path, log);
  std::string fault;
  if (log.empty() && found != 1) fault = "read without a word, but wrong";
  if (!log.empty() && (log.size() != 1 || found != 0)) fault = "set aside, but not cleanly: " + log[0];
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().string();
    if (name.find(".corrupt-") == std::string::npos) continue;
    if (readBytes(name) != bytes && fault.empty()) fault = "the kept file differs from the damaged one";
    fs::remove(name);
  }
  fs::remove(path);
  return fault;
}

Row damagedSaves(const std::string& work, const SaveKind& kind, int each) {
  Row row("damaged " + kind.name + " files");
  std::mt19937 random(7);
  const std::string dir = freshDir(work, "damaged-" + kind.name);
  kind.save(dir + "/" + kind.file, 1, {});
  const std::string whole = readBytes(dir + "/" + kind.file);
  for (const std::string& bytes : damagedVersions(whole, random, each)) {
    ++row.trials;
    if (std::string fault = checkDamaged(dir, kind, bytes); !fault.empty()) row.fail(fault);
  }
  return row;
}

// ---- mutated scenes -------------------------------------------------------------------------

// Values that break naive code: extremes, wrong types, emptiness.
Json oddValue(std::mt19937& random) {
  static const Json odd[] = {nullptr,
                             -1,
                             0,
                             1e308,
                             -1e308,
                             2147483648.0,
                             -2147483649.0,
                             "",
                             "Nowhere",
                             Json::array(),
                             Json::object(),
                             true,
                             Json::array({1, 2}),
                             1e-300};
  return odd[std::uniform_int_distribution<size_t>(0, std::size(odd) - 1)(random)];
}

// Picks one value of the tree at random and replaces it, or removes it from its parent.
void mutateJson(Json& root, std::mt19937& random) {
  Json* at = &root;
  Json* parent = nullptr;
  std::string key;
  size_t index = 0;
  std::uniform_int_distribution<int> depth(1, 8);
  for (int d = depth(random); d > 0 && (at->is_object() || at->is_array()) && !at->empty(); --d) {
    parent = at;
    index = std::uniform_int_distribution<size_t>(0, at->size() - 1)(random);
    auto it = at->begin();
    std::advance(it, static_cast<long>(index));
    if (at->is_object()) key = it.key();
    at = &*it;
  }
  const bool remove = parent && std::uniform_int_distribution<int>(0, 3)(random) == 0;
  if (!remove) {
    *at = oddValue(random);
  } else if (parent->is_object()) {
    parent->erase(key);
  } else {
    parent->erase(index);
  }
}

std::string mutateText(std::string text, std::mt19937& random) {
  std::uniform_int_distribution<size_t> at(0, text.size() - 1);
  switch (std::uniform_int_distribution<int>(0, 2)(random)) {
    case 0:
      text[at(random)] ^= static_cast<char>(1 << std::uniform_int_distribution<int>(0, 7)(random));
      break;
    case 1:
      text.resize(at(random));
      break;
    default:
      text.erase(at(random), std::min<size_t>(text.size() / 50 + 1, 64));
  }
  return text;
}

// A child loads the mutated scene and plays a short game on it (menu, lanes, bonuses, a death, the
// shop): 0 played, 1 refused, else a crash.
int loadAndPlay(const std::string& scene) {
  ::alarm(60);  // a hang is a failure too
  HeadlessDesc desc;
  desc.scenePath = scene;
  desc.prefsPath = fs::path(scene).parent_path().parent_path().string() + "/prefs.dat";
  desc.adsAuto = true;
  HeadlessRunner host(desc);
  SceneLoadResult loaded = host.load();
  if (!loaded.ok) return loaded.errors.empty() ? 4 : 1;
  test::playShortGame(host);
  return 0;
}

// The scene a file is played in: a scene file itself; a prefab file in the game, which includes them all.
fs::path sceneOf(const fs::path& file) {
  return file.parent_path().filename() == "scenes" ? file
                                                   : file.parent_path().parent_path() / "scenes/Game.json";
}

Row mutatedScenes(const std::string& work, const std::string& source, int trials) {
  Row row("mutated scenes and prefabs");
  // A copy of its own, so that the files do not change under a long run.
  const std::string data = freshDir(work, "data");
  fs::copy(source, data, fs::copy_options::recursive);
  std::vector<fs::path> files;
  for (const char* folder : {"scenes", "prefabs"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(data) / folder)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::mt19937 random(11);
  int refused = 0;
  for (int trial = 0; trial < trials; ++trial) {
    const std::string copy = freshDir(work, "scene");
    fs::copy(data, copy, fs::copy_options::recursive);
    const fs::path target = fs::path(copy) / fs::relative(files[trial % files.size()], data);
    const std::string text = readBytes(target.string());
    std::string mutated = text;
    Json tree = Json::parse(text, nullptr, false);
    if (trial % 2 == 0 && !tree.is_discarded()) {
      mutateJson(tree, random);
      mutated = tree.dump(2);
    } else {
      mutated = mutateText(text, random);
    }
    writeBytes(target.string(), mutated);
    const int status = inChild([&] { return loadAndPlay(sceneOf(target).string()); });
    ++row.trials;
    refused += status == 1;
    if (status != 0 && status != 1) {
      row.fail(target.filename().string() + " trial " + std::to_string(trial) + ": status " +
               std::to_string(status));
    }
    fs::remove_all(copy);
  }
  row.name += " (" + std::to_string(refused) + " refused, the rest played a game)";
  return row;
}

// ---- the run --------------------------------------------------------------------------------

struct Options {
  int kills = 1000, races = 200, damagedEach = 150, scenes = 2000;
  std::string work, data;
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--kills")
      options.kills = std::atoi(value.c_str());
    else if (flag == "--races")
      options.races = std::atoi(value.c_str());
    else if (flag == "--damaged")
      options.damagedEach = std::atoi(value.c_str());
    else if (flag == "--scenes")
      options.scenes = std::atoi(value.c_str());
    else if (flag == "--work")
      options.work = value;
    else if (flag == "--data")
      options.data = value;
    else
      return false;
  }
  return (argc % 2) == 1 && !options.work.empty() && !options.data.empty();
}

void print(const Row& row) {
  std::printf("| %-72s | %7d | %8d | %8.1f |\n", row.name.c_str(), row.trials, row.failures, row.seconds);
  if (row.failures > 0) std::printf("|   first failure: %s\n", row.firstFailure.c_str());
  std::fflush(stdout);
}

Row timed(const std::function<Row()>& run) {
  const auto start = Clock::now();
  Row row = run();
  row.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  print(row);
  return row;
}

}  // namespace
}  // namespace ll

int main(int argc, char** argv) {
  using namespace ll;
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: fault_injection --work DIR --data DIR [--kills N] [--races N] [--damaged N] "
                 "[--scenes N]\n");
    return 2;
  }
  registerGameBehaviours();
  fs::create_directories(options.work);
  std::printf("| %-72s | %7s | %8s | %8s |\n|%s|%s|%s|%s|\n", "fault", "trials", "failures", "seconds",
              std::string(74, '-').c_str(), std::string(9, '-').c_str(), std::string(10, '-').c_str(),
              std::string(10, '-').c_str());
  const std::vector<std::function<Row()>> runs = {
      [&] { return killedWriters(options.work, options.kills); },
      [&] { return killedBuyers(options.work, options.kills / 4); },
      [&] { return powerLoss(options.work); },
      [&] { return misdirectedSyncs(options.work); },
      [&] { return twoProcessRace(options.work, options.races); },
      [&] { return damagedSaves(options.work, kSaveKinds[0], options.damagedEach); },
      [&] { return damagedSaves(options.work, kSaveKinds[1], options.damagedEach); },
      [&] { return mutatedScenes(options.work, options.data, options.scenes); },
  };
  int failures = 0;
  for (const auto& run : runs) failures += timed(run).failures;
  return failures == 0 ? 0 : 1;
}
