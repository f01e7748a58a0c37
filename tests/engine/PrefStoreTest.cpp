// PrefStoreTest — saved settings survive restarts, damaged files, failing disks and a killed process.
#include "engine/save/PrefStore.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "support/KilledWriter.h"
#include "support/SaveFile.h"
#include "support/TestSupport.h"

namespace ll {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::sealedSave;
using Entries = std::vector<std::pair<std::string, PrefValue>>;

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Everything a player's file may hold: extremes, empties, and bytes that break naive formats.
const Entries& awkwardValues() {
  static const Entries values = {
      {"Coins", 120},
      {"BestScore", INT32_MAX},
      {"Debt", INT32_MIN},
      {"Zero", 0},
      {"Name", std::string("Mole")},
      {"Blank", std::string()},
      {std::string("nul\0key", 7), std::string("a\0b\0", 4)},
      {"Lines", std::string("one\ntwo\r\nend 10 0123456789abcdef\n")},
      {"Bytes", std::string("\xff\xfe\x80\xc0\x7f\x1b", 6)},
      {"Escapes", std::string("\\\"\\n\" \\x41 \t")},
      {"Монеты 🪓", std::string("Ёж \"quoted\" ✓")},
      {"", std::string("empty key")},
  };
  return values;
}

void writeAll(PrefStore& store, const Entries& entries) {
  for (const auto& [key, value] : entries) {
    if (const auto* number = std::get_if<int32_t>(&value)) {
      store.setInt(key, *number);
    } else {
      store.setString(key, std::get<std::string>(value));
    }
  }
}

void expectHolds(const PrefStore& store, const Entries& entries) {
  for (const auto& [key, value] : entries) EXPECT_EQ(store.get(key), value) << "key " << key;
}

void expectHoldsNone(const PrefStore& store, const Entries& entries) {
  for (const auto& [key, value] : entries) EXPECT_FALSE(store.get(key).has_value()) << "key " << key;
}

class PrefStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefStore> open() {
    PrefStoreDesc desc;
    desc.path = path;
    desc.log = [this](const std::string& line) { log.push_back(line); };
    desc.hook = hook;
    return std::make_unique<PrefStore>(desc);
  }

  // The bytes of a real file holding awkwardValues().
  std::string savedFile() {
    auto store = open();
    writeAll(*store, awkwardValues());
    store.reset();
    return readBytes(path);
  }

  // Files the store put beside its own: what it kept aside.
  std::vector<std::string> keptAside() const {
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
        kept.push_back(entry.path().string());
      }
    }
    return kept;
  }

  // A damaged file either loads with exactly what was saved, or is kept aside whole with one log
  // line naming where, and the store starts empty. The kept file is removed for the next case.
  void expectLoadsWholeOrKeptAside(const std::string& bytes) {
    log.clear();
    writeBytes(path, bytes);
    auto store = open();
    if (log.empty()) {
      expectHolds(*store, awkwardValues());
      return;
    }
    ASSERT_EQ(log.size(), 1u) << log[0];
    std::vector<std::string> kept = keptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(log[0].find("kept aside as " + kept[0]), std::string::npos) << log[0];
    EXPECT_EQ(readBytes(kept[0]), bytes);
    EXPECT_FALSE(fs::exists(path));
    expectHoldsNone(*store, awkwardValues());
    fs::remove(kept[0]);
  }

  std::string dir = test::tempDir("prefs");
  std::string path = dir + "/prefs.dat";
  std::vector<std::string> log;
  AtomicFile::Hook hook;  // for the stores open() makes
};

// ---- values ---------------------------------------------------------------------------------

TEST_F(PrefStoreTest, WritesAreVisibleAtOnceAndMissingKeysReadEmpty) {
  auto store = open();
  EXPECT_EQ(store->getInt("Coins"), 0);
  EXPECT_EQ(store->getString("Name"), "");
  EXPECT_FALSE(store->get("Coins").has_value());

  store->setInt("Coins", 0);
  EXPECT_EQ(store->get("Coins"), PrefValue(0));  // written, though it reads like a missing key
  store->setInt("Coins", 5);
  EXPECT_EQ(store->getInt("Coins"), 5);
  store->setString("Name", "Mole");
  EXPECT_EQ(store->getString("Name"), "Mole");
}

TEST_F(PrefStoreTest, ValuesSurviveARestart) {
  auto store = open();
  writeAll(*store, awkwardValues());
  expectHolds(*store, awkwardValues());
  store.reset();

  store = open();
  expectHolds(*store, awkwardValues());
  EXPECT_TRUE(log.empty());
}

TEST_F(PrefStoreTest, TheRevisionMovesOnlyWhenAValueChanges) {
  auto store = open();
  uint64_t last = store->revision();
  auto moved = [&] {
    const uint64_t now = store->revision();
    return std::exchange(last, now) != now;
  };
  store->setInt("Coins", 5);
  EXPECT_TRUE(moved()) << "a new key";
  store->setInt("Coins", 5);
  EXPECT_FALSE(moved()) << "the same value again";
  store->setInt("Coins", 6);
  EXPECT_TRUE(moved());
  store->setString("Coins", "6");
  EXPECT_TRUE(moved()) << "a new type is a change";
  store->flush();
  writeBytes(path, PrefCodec::encode({{"Coins", 7}}));
  store->reload();
  EXPECT_TRUE(moved()) << "what was read from the file may differ from what was held";
}

TEST_F(PrefStoreTest, AKeyTakesTheTypeOfItsLastWrite) {
  auto store = open();
  store->setInt("Skin", 3);
  store->setString("Skin", "Beaver");
  EXPECT_EQ(store->getInt("Skin"), 0);
  EXPECT_EQ(store->getString("Skin"), "Beaver");
  store.reset();

  store = open();
  EXPECT_EQ(store->get("Skin"), PrefValue(std::string("Beaver")));
}

// Built by appending: GCC 12 at -O3 misreads "literal" + a temporary string as an overlapping copy.
std::string writerKey(int writer, int i) {
  std::string key = "t";
  key += std::to_string(writer);
  key += '-';
  key += std::to_string(i);
  return key;
}

TEST_F(PrefStoreTest, WritesFromManyThreadsAllArrive) {
  auto store = open();
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&store, t] {
      for (int i = 0; i < 500; ++i) store->setInt(writerKey(t, i), i);
    });
  }
  for (auto& writer : writers) writer.join();
  store.reset();

  store = open();
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < 500; ++i) {
      ASSERT_EQ(store->getInt(writerKey(t, i)), i);
    }
  }
}

TEST_F(PrefStoreTest, AChangeReachesTheFileWithoutAFlush) {
  auto store = open();
  store->setInt("Coins", 9);
  // No flush and no exit: only the writer can put it there. The bound is generous on purpose;
  // how soon it lands is the kill test's concern.
  for (int polls = 0; polls < 10000 && !fs::exists(path); ++polls) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(PrefStore(path).getInt("Coins"), 9);
}

TEST_F(PrefStoreTest, FlushPutsEverythingOnDiskAndMakesTheFolder) {
  path = dir + "/new/folder/prefs.dat";
  PrefStore store(path);
  store.setInt("Coins", 9);
  store.flush();

  PrefStore other(path);
  EXPECT_EQ(other.getInt("Coins"), 9);
}

TEST_F(PrefStoreTest, ReloadSavesWhatIsPendingThenReadsTheFile) {
  auto store = open();
  store->setInt("Coins", 1);
  store->flush();
  writeBytes(path, PrefCodec::encode({{"Coins", 7}}));  // what a restarted game would find
  store->reload();
  EXPECT_EQ(store->getInt("Coins"), 7);

  store->setString("Name", "Mole");  // pending: saved before the file is read again
  store->reload();
  EXPECT_EQ(store->getString("Name"), "Mole");
  EXPECT_EQ(store->getInt("Coins"), 7);
}

// ---- damaged files --------------------------------------------------------------------------

TEST_F(PrefStoreTest, UnreadableFilesAreKeptAsideAndTheStoreStartsEmpty) {
  const std::string valid = savedFile();
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::string body = "i \"Coins\" 1\n";
  const std::string good = sealedSave(body);
  const Case cases[] = {
      {"empty", ""},
      {"garbage", "not settings at all\n\x01\x02"},
      {"header only", "LLPREFS 1\n"},
      {"end line lost", "LLPREFS 1\n" + body},
      {"checksum altered",
       valid.substr(0, valid.size() - 2) + (valid[valid.size() - 2] == '0' ? "1\n" : "0\n")},
      {"length altered", "LLPREFS 1\n" + body + "end 99" + good.substr(good.rfind(' '))},
      {"a record added after sealing", good + "i \"Coins\" 2\n"},
      {"unknown version", sealedSave(body, "2")},
      {"unknown type", sealedSave("f \"Coins\" 1.5\n")},
      {"string where an int belongs", sealedSave("i \"Coins\" \"many\"\n")},
      {"int out of range", sealedSave("i \"Coins\" 2147483648\n")},
      {"minus zero", sealedSave("i \"Coins\" -0\n")},
      {"leading zero", sealedSave("i \"Coins\" 01\n")},
      {"unquoted key", sealedSave("i Coins 1\n")},
      {"unclosed quote", sealedSave("s \"Name\" \"Mole\n")},
      {"unknown escape", sealedSave("s \"Name\" \"\\q\"\n")},
      {"short hex escape", sealedSave("s \"Name\" \"\\x4\"\n")},
      {"text after a record", sealedSave("i \"Coins\" 1 2\n")},
      {"duplicate key", sealedSave("i \"Coins\" 1\ni \"Coins\" 2\n")},
      {"too large", sealedSave("s \"Junk\" \"" + std::string(2 << 20, 'x') + "\"\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    writeBytes(path, c.bytes);
    auto store = open();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("could not be read"), std::string::npos) << log[0];
    std::vector<std::string> kept = keptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readBytes(kept[0]), c.bytes);
    expectHoldsNone(*store, awkwardValues());

    store->setInt("Coins", 3);  // a fresh file, the kept one untouched
    store.reset();
    EXPECT_EQ(readBytes(kept[0]), c.bytes);
    EXPECT_EQ(open()->getInt("Coins"), 3);
    fs::remove(kept[0]);
  }
}

TEST_F(PrefStoreTest, AHandMadeFileInTheFormatLoads) {
  writeBytes(path, sealedSave("i \"Coins\" -42\ns \"Na\\\"me\" \"a\\nb\\\\\\x00\\x7f\\t\\r ✓\"\n"));
  auto store = open();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(store->getInt("Coins"), -42);
  EXPECT_EQ(store->getString("Na\"me"), "a\nb\\\0\x7f\t\r ✓"s);
}

TEST_F(PrefStoreTest, EveryTruncationIsCaught) {
  const std::string whole = savedFile();
  for (size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    expectLoadsWholeOrKeptAside(whole.substr(0, length));
    if (HasFatalFailure()) return;
  }
}

TEST_F(PrefStoreTest, SingleBitFlipsAreCaught) {
  const std::string whole = savedFile();
  std::mt19937 random(20240611);
  std::uniform_int_distribution<size_t> bit(0, whole.size() * 8 - 1);
  for (int i = 0; i < 1000; ++i) {
    size_t at = bit(random);
    std::string flipped = whole;
    flipped[at / 8] = static_cast<char>(flipped[at / 8] ^ (1 << (at % 8)));
    SCOPED_TRACE("bit " + std::to_string(at));
    expectLoadsWholeOrKeptAside(flipped);
    if (HasFatalFailure()) return;
  }
}

TEST_F(PrefStoreTest, KeptFilesNeverReplaceEachOther) {
  writeBytes(path, "first");
  open();
  writeBytes(path, "second");
  open();
  std::vector<std::string> kept = keptAside();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(readBytes(kept[0]) + readBytes(kept[1]), kept[0] < kept[1] ? "firstsecond" : "secondfirst");
}

// ---- failing disks --------------------------------------------------------------------------

// Root writes through folder permissions. Without these capabilities this thread, and the threads
// it starts from then on (a store's writer), are held to them like anyone else.
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
    dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~WithoutPermissionOverride() {
    if (dropped_) ::syscall(SYS_capset, &header_, saved_);
  }
  WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
  WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};

bool canCreateIn(const std::string& dir) {
  const std::string probe = dir + "/probe";
  std::FILE* file = std::fopen(probe.c_str(), "w");
  if (!file) return false;
  std::fclose(file);
  fs::remove(probe);
  return true;
}

// Undoes a blocked disk when dropped.
class Unblock {
 public:
  explicit Unblock(std::function<void()> undo) : undo_(std::move(undo)) {}
  ~Unblock() { undo_(); }
  Unblock(const Unblock&) = delete;
  Unblock& operator=(const Unblock&) = delete;

 private:
  std::function<void()> undo_;
};

struct Blocker {
  const char* name;
  // Makes saving in `dir` fail until the result is dropped, through the folder, the process or the
  // stores' `hook`; null when it cannot here.
  std::unique_ptr<Unblock> (*block)(const std::string& dir, AtomicFile::Hook& hook);
};

const Blocker kBlockers[] = {
    {"read-only folder",
     [](const std::string& dir, AtomicFile::Hook&) {
       auto privileges = std::make_shared<WithoutPermissionOverride>();
       ::chmod(dir.c_str(), 0555);
       auto unblock = std::make_unique<Unblock>([dir, privileges] { ::chmod(dir.c_str(), 0755); });
       return canCreateIn(dir) ? nullptr : std::move(unblock);
     }},
    {"full disk",  // a file size limit fails writes midway, as a full disk does
     [](const std::string&, AtomicFile::Hook&) {
       rlimit old{};
       ::getrlimit(RLIMIT_FSIZE, &old);
       rlimit tiny = old;
       tiny.rlim_cur = 16;
       auto previous = std::signal(SIGXFSZ, SIG_IGN);  // report the failure instead of ending us
       ::setrlimit(RLIMIT_FSIZE, &tiny);
       return std::make_unique<Unblock>([old, previous] {
         ::setrlimit(RLIMIT_FSIZE, &old);
         std::signal(SIGXFSZ, previous);
       });
     }},
    {"failing sync",
     [](const std::string&, AtomicFile::Hook& hook) {
       auto failing = std::make_shared<bool>(true);
       hook = [failing](AtomicFile::Step step, const std::string&) {
         return *failing && step == AtomicFile::Step::kSyncFile ? EIO : 0;
       };
       return std::make_unique<Unblock>([failing] { *failing = false; });
     }},
};

std::vector<std::string> listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class PrefStoreFailingDisk : public PrefStoreTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(PrefStoreFailingDisk, OldFileStaysIntactAndSavingResumes) {
  open()->setInt("Coins", 1);
  const std::string before = readBytes(path);
  auto unblock = GetParam().block(dir, hook);
  if (!unblock) GTEST_SKIP() << "saving cannot be blocked this way for this user";
  const std::vector<std::string> files = listing(dir);

  auto store = open();  // after blocking, so its writer is held to the block too
  for (int coins = 2; coins <= 4; ++coins) {
    store->setInt("Coins", coins);
    store->flush();
  }
  EXPECT_EQ(readBytes(path), before);
  EXPECT_EQ(listing(dir), files);  // no half-written temporary left behind
  EXPECT_EQ(store->getInt("Coins"), 4);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("could not be saved"), std::string::npos) << log[0];

  unblock.reset();
  store->setInt("Coins", 5);
  store->flush();
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(PrefStore(path).getInt("Coins"), 5);
}

std::string blockerName(const ::testing::TestParamInfo<Blocker>& param) {
  std::string name = param.param.name;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Blockers, PrefStoreFailingDisk, ::testing::ValuesIn(kBlockers), blockerName);

TEST_F(PrefStoreTest, AFileThatCannotBeOpenedIsNeverSavedOver) {
  writeBytes(path, "kept");
  WithoutPermissionOverride privileges;
  ::chmod(path.c_str(), 0);
  if (std::ifstream(path).is_open()) GTEST_SKIP() << "this user reads any file";
  auto store = open();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("could not be opened"), std::string::npos) << log[0];

  store->setInt("Coins", 3);
  store->flush();
  EXPECT_EQ(store->getInt("Coins"), 3);
  store.reset();
  ::chmod(path.c_str(), 0644);
  EXPECT_EQ(readBytes(path), "kept");
  EXPECT_EQ(log.size(), 1u);
}

// Only a file we wrote is ours to move: a folder with its contents, a pipe (opening one for reading
// waits for a writer that never comes), a device (as root, renaming /dev/null took the system's) stay
// where and what they are, and the game plays without saving, saying why once.
TEST_F(PrefStoreTest, SomethingOtherThanAFileIsLeftAloneAndNeverSavedOver) {
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> make;  // false: this user cannot make one
    fs::file_type type;
    const char* why;
  };
  const Case cases[] = {
      {"pipe", [](const std::string& at) { return ::mkfifo(at.c_str(), 0644) == 0; }, fs::file_type::fifo,
       "it is a pipe"},
      {"folder",
       [](const std::string& at) {
         fs::create_directory(at);
         writeBytes(at + "/inside", "the user's");
         return true;
       },
       fs::file_type::directory, "it is a folder"},
      {"device",
       [](const std::string& at) { return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       fs::file_type::character, "it is a device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    if (!c.make(path)) continue;  // devices need root
    {
      auto store = open();
      ASSERT_EQ(log.size(), 1u);
      EXPECT_NE(log[0].find(c.why), std::string::npos) << log[0];
      EXPECT_NE(log[0].find("playing without saving"), std::string::npos) << log[0];
      EXPECT_FALSE(store->inUse());
      EXPECT_EQ(store->cannotSave(), c.why);
      store->setInt("Coins", 3);
      store->flush();
      EXPECT_EQ(store->getInt("Coins"), 3);
      store->reload();
    }
    EXPECT_EQ(log.size(), 1u) << "said once";
    EXPECT_TRUE(keptAside().empty());
    EXPECT_EQ(fs::symlink_status(path).type(), c.type);
    EXPECT_EQ(listing(dir), std::vector<std::string>{"prefs.dat"}) << "not even a lock beside it";
    if (c.type == fs::file_type::directory) {
      EXPECT_EQ(readBytes(path + "/inside"), "the user's");
    }
    fs::remove_all(path);
  }
}

TEST_F(PrefStoreTest, APathThatCannotExistKeepsTheGameRunningUnsaved) {
  writeBytes(dir + "/file", "a file where a folder should be");
  path = dir + "/file/prefs.dat";
  auto store = open();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("playing without saving"), std::string::npos) << log[0];
  EXPECT_FALSE(store->cannotSave().empty());
  for (int coins = 1; coins <= 3; ++coins) {
    store->setInt("Coins", coins);
    store->flush();
  }
  EXPECT_EQ(store->getInt("Coins"), 3);
  store.reset();
  EXPECT_EQ(log.size(), 1u);
}

// A disk that watches or fails the steps of each save, through the stores' hook.
struct SaveSteps {
  std::vector<std::pair<AtomicFile::Step, std::string>> seen;
  std::optional<AtomicFile::Step> failing;
  AtomicFile::Hook hook() {
    return [this](AtomicFile::Step step, const std::string& target) {
      seen.emplace_back(step, target);
      return step == failing ? EIO : 0;
    };
  }
  std::vector<std::string> folders() const {
    std::vector<std::string> synced;
    for (const auto& [step, target] : seen) {
      if (step == AtomicFile::Step::kSyncFolder) synced.push_back(target);
    }
    return synced;
  }
};

// Without the parents synced, a power loss can take the new folders, and the save inside them, away.
TEST_F(PrefStoreTest, TheFirstSaveSyncsEveryFolderItMade) {
  SaveSteps steps;
  hook = steps.hook();
  path = dir + "/a/b/c/prefs.dat";
  auto store = open();
  store->setInt("Coins", 1);
  store->flush();
  EXPECT_EQ(steps.folders(), (std::vector<std::string>{dir + "/a/b/c", dir + "/a/b", dir + "/a", dir}));

  steps.seen.clear();
  store->setInt("Coins", 2);
  store->flush();
  EXPECT_EQ(steps.folders(), std::vector<std::string>{dir + "/a/b/c"});
}

TEST_F(PrefStoreTest, AFailedFolderSyncIsAFailedSave) {
  SaveSteps steps;
  steps.failing = AtomicFile::Step::kSyncFolder;
  hook = steps.hook();
  path = dir + "/new/prefs.dat";
  auto store = open();
  store->setInt("Coins", 1);
  store->flush();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("could not be saved"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("cannot be synced"), std::string::npos) << log[0];

  steps.failing.reset();
  steps.seen.clear();
  store->setInt("Coins", 2);
  store->flush();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "Settings are being saved again.");
  EXPECT_EQ(steps.folders(), (std::vector<std::string>{dir + "/new", dir})) << "the failed ones again";
}

// ---- two processes, one save ----------------------------------------------------------------

// Two games quitting at once both save. Sharing one temporary name, each wrote into the other's
// file and the next start found it torn.
TEST_F(PrefStoreTest, TwoWritersOfOneFileNeverTearIt) {
  constexpr int kRounds = 40, kSaves = 20;
  const auto fileOf = [](char fill) { return PrefCodec::encode({{"Junk", std::string(200000, fill)}}); };
  const std::string files[] = {fileOf('a'), fileOf('b')};
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
      writers[w] = ::fork();
      ASSERT_GE(writers[w], 0);
      if (writers[w] > 0) continue;
      ::close(go[1]);
      char byte;
      if (::read(go[0], &byte, 1) != 0) ::_exit(2);  // both start when the pipe closes
      AtomicFile file(path);
      std::string error;
      for (int i = 0; i < kSaves; ++i) {
        if (!file.replace(files[w], error)) ::_exit(3);
      }
      ::_exit(0);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t writer : writers) {
      int status = 0;
      ::waitpid(writer, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    const std::string found = readBytes(path);
    ASSERT_TRUE(found == files[0] || found == files[1]) << "a torn file of " << found.size() << " bytes";
  }
  EXPECT_EQ(listing(dir), (std::vector<std::string>{"prefs.dat", "prefs.dat.last-good"}))
      << "no temporary left behind";
}

TEST_F(PrefStoreTest, ASecondStoreOnOneSaveNeverSavesOverTheFirst) {
  auto first = open();
  first->setInt("Coins", 10);
  first->flush();
  EXPECT_FALSE(first->inUse());
  {
    auto second = open();
    EXPECT_TRUE(second->inUse());
    EXPECT_EQ(second->getInt("Coins"), 10) << "it still reads the save";
    second->setInt("Coins", 99);
    second->setString("Name", "Mole");
    second->flush();
  }
  first->setInt("Best", 5);
  first.reset();
  auto again = open();
  EXPECT_FALSE(again->inUse()) << "the lock goes with its store";
  EXPECT_EQ(again->getInt("Coins"), 10);
  EXPECT_EQ(again->getInt("Best"), 5);
  EXPECT_EQ(again->getString("Name"), "");
  EXPECT_TRUE(log.empty());
}

// Unknown is not free: when the lock cannot be had, another game may be saving there, so the store
// reads the save and never saves over it.
TEST_F(PrefStoreTest, ALockThatCannotBeHadCountsAsTaken) {
  open()->setInt("Coins", 10);
  const std::string lock = path + ".lock";
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"another user's lock",
       [&] {
         writeBytes(lock, "");
         ::chmod(lock.c_str(), 0);
         [[maybe_unused]] int ignored = ::chown(lock.c_str(), 65534, 65534);  // nobody, where we may
       }},
      {"a folder in its place", [&] { fs::create_directory(lock); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(lock);
    c.make();
    WithoutPermissionOverride privileges;
    auto store = open();
    EXPECT_TRUE(store->inUse());
    EXPECT_EQ(store->lock(), AtomicFile::Lock::kUnknown);
    EXPECT_NE(store->lockError().find(lock), std::string::npos) << store->lockError();
    EXPECT_EQ(store->getInt("Coins"), 10) << "it still reads the save";
    store->setInt("Coins", 0);
    store->flush();
  }
  fs::remove_all(lock);
  EXPECT_EQ(open()->getInt("Coins"), 10);
  EXPECT_TRUE(log.empty());
}

// A save linked into another folder (a synced one, say) keeps reaching the link's target, replaced
// whole there, with its lock and last good copy beside it.
TEST_F(PrefStoreTest, ASaveBehindASymbolicLinkIsWrittenThroughIt) {
  fs::create_directory(dir + "/synced");
  fs::create_symlink("synced/real.dat", path);  // relative, and nothing there yet
  for (int coins : {1, 2}) open()->setInt("Coins", coins);
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(open()->getInt("Coins"), 2);
  EXPECT_EQ(PrefStore(dir + "/synced/real.dat").getInt("Coins"), 2);
  EXPECT_EQ(listing(dir + "/synced"),
            (std::vector<std::string>{"real.dat", "real.dat.last-good", "real.dat.lock"}));
  EXPECT_TRUE(log.empty());
}

// A damaged save is not the end of the player's coins: the generation before it is kept beside it.
TEST_F(PrefStoreTest, ADamagedSaveFallsBackToItsLastGoodCopy) {
  {
    auto store = open();
    store->setInt("Coins", 1);
    store->flush();
    store->setInt("Coins", 2);
  }
  writeBytes(path, "damaged");
  {
    auto store = open();
    EXPECT_EQ(store->getInt("Coins"), 1);
    EXPECT_EQ(store->recovery(), PrefStore::Recovery::kLastGood);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("loaded the last good copy " + path + ".last-good"), std::string::npos) << log[0];
    EXPECT_EQ(keptAside().size(), 1u);
    store->setInt("Coins", 5);
  }
  EXPECT_EQ(open()->getInt("Coins"), 5);
  EXPECT_EQ(readBytes(path + ".last-good"), PrefCodec::encode({{"Coins", 1}}))
      << "no damaged copy replaces it";

  // The generation before is in its place before the new file takes the name: no moment without one.
  std::string previousAtRename;
  hook = [&](AtomicFile::Step step, const std::string&) {
    if (step == AtomicFile::Step::kRename) previousAtRename = readBytes(path + ".last-good");
    return 0;
  };
  open()->setInt("Coins", 6);
  EXPECT_EQ(previousAtRename, PrefCodec::encode({{"Coins", 5}}));
  hook = {};

  log.clear();
  writeBytes(path, "damaged");
  writeBytes(path + ".last-good", "damaged too");
  auto store = open();
  EXPECT_EQ(store->getInt("Coins"), 0);
  EXPECT_EQ(store->recovery(), PrefStore::Recovery::kDefaults);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("starting from defaults"), std::string::npos) << log[0];
}

// A purchase is an item and its price: a save taken between the two writes would hold one of them.
TEST_F(PrefStoreTest, ChangesMadeTogetherAreSavedTogether) {
  std::vector<PrefValues> saved;
  std::mutex savedMutex;
  hook = [&](AtomicFile::Step step, const std::string& target) {
    if (step == AtomicFile::Step::kSyncFile && target.find(".tmp-") != std::string::npos) {
      std::lock_guard<std::mutex> guard(savedMutex);
      saved.push_back(PrefCodec::decode(readBytes(target)).values);
    }
    return 0;
  };
  auto store = open();
  store->setInt("Money", 100);
  store->flush();
  Prefs& prefs = *store;
  prefs.together([&] {
    prefs.setString("Axe", "Open");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the writer saves 50 ms after a change
    EXPECT_EQ(prefs.getString("Axe"), "Open") << "visible at once";
    prefs.setInt("Money", prefs.getInt("Money") - 100);
  });
  store->flush();
  std::lock_guard<std::mutex> guard(savedMutex);
  ASSERT_GE(saved.size(), 2u);
  for (const PrefValues& values : saved) {
    const bool owned = values.count("Axe") && values.at("Axe") == PrefValue(std::string("Open"));
    EXPECT_EQ(owned, values.at("Money") == PrefValue(0)) << "a save with half a purchase";
  }
  EXPECT_EQ(saved.back().at("Money"), PrefValue(0));
}

// A writer killed mid-save leaves its temporary; the next holder of the save clears it away.
TEST_F(PrefStoreTest, TheHolderOfASaveSweepsAwayTemporariesOfDeadWriters) {
  writeBytes(path + ".tmp-dead01", "half a save");
  writeBytes(dir + "/other.dat.tmp-alive1", "another file's");
  open()->setInt("Coins", 1);
  EXPECT_EQ(listing(dir), (std::vector<std::string>{"other.dat.tmp-alive1", "prefs.dat", "prefs.dat.lock"}));
}

// ---- a store on the host's timer ------------------------------------------------------------

// A browser's loop: tasks wait until the test runs them.
struct ManualTimer {
  std::vector<std::pair<double, std::function<void()>>> tasks;
  LoopTimer timer() {
    return
        [this](double seconds, std::function<void()> task) { tasks.emplace_back(seconds, std::move(task)); };
  }
  void runAll() {
    auto due = std::exchange(tasks, {});
    for (auto& [seconds, task] : due) task();
  }
};

TEST_F(PrefStoreTest, AStoreOnTheHostsTimerSavesOnlyFromIt) {
  ManualTimer loop;
  PrefStoreDesc desc;
  desc.path = path;
  desc.timer = loop.timer();
  auto store = std::make_unique<PrefStore>(desc);
  store->setInt("Coins", 1);
  store->setInt("Coins", 2);
  EXPECT_EQ(store->getInt("Coins"), 2);
  ASSERT_EQ(loop.tasks.size(), 1u) << "a burst of changes makes one save";
  EXPECT_GT(loop.tasks[0].first, 0.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(path)) << "no thread saves behind the host's back";
  loop.runAll();
  EXPECT_EQ(PrefStore(path).getInt("Coins"), 2);

  store->setInt("Coins", 3);
  store->flush();
  EXPECT_EQ(PrefStore(path).getInt("Coins"), 3);
  store->setInt("Coins", 4);
  store.reset();
  EXPECT_EQ(PrefStore(path).getInt("Coins"), 4);
  loop.runAll();  // tasks of a store that has gone do nothing
}

// ---- where the file lives -------------------------------------------------------------------

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PrefStoreDefaultPath, FollowsTheUsersDataFolder) {
  struct Case {
    const char* dataHome;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data", "/home/ann", "/data/lumberlanes/prefs.dat"},
      {nullptr, "/home/ann", "/home/ann/.local/share/lumberlanes/prefs.dat"},
      {"", "/home/ann", "/home/ann/.local/share/lumberlanes/prefs.dat"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/lumberlanes/prefs.dat"},
      {nullptr, nullptr, "./lumberlanes-prefs.dat"},
      {nullptr, "", "./lumberlanes-prefs.dat"},
  };
  for (const Case& c : cases) {
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(PrefStore::defaultPath(), c.expected);
  }
}

// ---- a killed process -----------------------------------------------------------------------

// Steps cycle through this many slot keys, so the file stays small however far "n" runs.
constexpr int32_t kSlots = 500;

std::string slotKey(int32_t step) {
  return "k" + std::to_string(step % kSlots);
}

std::string noteFor(int32_t step) {
  return "step " + std::to_string(step) + " \"ёлка\"\n\\ 🪓";
}

// One update: its slot, the note, then "n". A snapshot taken between two writes holds every
// update up to n whole, and perhaps the first one or two writes of update n + 1.
void writeStep(PrefStore& store, int32_t n) {
  store.setInt(slotKey(n), n);
  store.setString("note", noteFor(n));
  store.setInt("n", n);
}

// The child's whole life: continue from the file and write as fast as it can until killed,
// telling the parent through shared memory which update it has begun.
[[noreturn]] void writeUntilKilled(const std::string& path, int readyFd, std::atomic<int32_t>& written) {
  PrefStore store(path);
  int32_t n = store.getInt("n");
  test::KilledWriter::signalReady(readyFd);
  for (;;) {
    // Told before the update: the writer thread may save it before the next line runs.
    written.store(++n, std::memory_order_release);
    writeStep(store, n);
  }
}

void expectConsistent(const PrefStore& store, int32_t n) {
  const bool nextBegun = store.get(slotKey(n + 1)) == PrefValue(n + 1);
  const std::string note = store.getString("note");
  if (note != (n == 0 ? "" : noteFor(n))) {
    ASSERT_TRUE(nextBegun && note == noteFor(n + 1)) << "note \"" << note << "\" at n " << n;
  }
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    if (slot == (n + 1) % kSlots && nextBegun) continue;
    const int32_t latest = n - ((n - slot) % kSlots + kSlots) % kSlots;  // the last step <= n here
    std::optional<PrefValue> value = store.get(slotKey(slot));
    if (latest < 1) {
      ASSERT_FALSE(value.has_value()) << "slot " << slot << " at n " << n;
    } else {
      ASSERT_EQ(value, PrefValue(latest)) << "slot " << slot << " at n " << n;
    }
  }
}

TEST_F(PrefStoreTest, AKilledWriterLeavesAConsistentFile) {
  test::KilledWriter killer(20240611);
  int32_t lastN = 0;
  int changes = 0;
  for (int generation = 0; generation < 200; ++generation) {
    SCOPED_TRACE("generation " + std::to_string(generation));
    const std::string before = readBytes(path);
    // Now and then wait for a save to land, so the file is sure to keep moving.
    const auto settle = [&] {
      for (int polls = 0; polls < 10000 && readBytes(path) == before; ++polls) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
    const auto kill = killer.killOne([&](int readyFd) { writeUntilKilled(path, readyFd, killer.begun()); },
                                     generation % 20 == 19 ? std::function<void()>(settle) : nullptr);
    ASSERT_TRUE(kill.started);
    ASSERT_TRUE(WIFSIGNALED(kill.status) && WTERMSIG(kill.status) == SIGKILL) << "status " << kill.status;

    log.clear();
    auto store = open();
    ASSERT_TRUE(log.empty()) << log[0];
    const int32_t n = store->getInt("n");
    ASSERT_GE(n, lastN);
    ASSERT_LE(n, killer.begun().load(std::memory_order_acquire));
    expectConsistent(*store, n);
    if (HasFatalFailure()) return;
    changes += n != lastN;
    lastN = n;
  }
  EXPECT_GE(changes, 10);  // the kills met a file that was being saved, not one left alone
}

}  // namespace
}  // namespace ll
