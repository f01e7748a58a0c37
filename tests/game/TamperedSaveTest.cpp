// Tampered save files under the whole Game scene: whatever the store's file holds, the game starts,
// plays through the lane buttons, buys and chooses in the shop, leaves, and leaves behind a file that
// loads again with sane values in it.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

#include "GameScene.h"
#include "app/BotPlayer.h"
#include "support/SaveFile.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

// ---- save files as the store writes them

struct Record {
  std::string key;
  PrefValue value;
};

void appendQuoted(std::string& out, const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          out += "\\x";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// A file the store accepts: one line a record, as the store writes them.
std::string saveFile(const std::vector<Record>& records) {
  std::string out;
  for (const Record& r : records) {
    const auto* number = std::get_if<int32_t>(&r.value);
    out += number ? "i " : "s ";
    appendQuoted(out, r.key);
    out += ' ';
    if (number)
      out += std::to_string(*number);
    else
      appendQuoted(out, std::get<std::string>(r.value));
    out += '\n';
  }
  return sealedSave(out);
}

std::string replaced(std::string file, const std::string& from, const std::string& to) {
  file.replace(file.find(from), from.size(), to);
  return file;
}

// The store's own limit on a file it reads, and on one it writes.
constexpr size_t kLimit = 1 << 20;

// A save whose padding brings it to exactly `size` bytes.
std::string paddedTo(size_t size, std::vector<Record> records) {
  records.push_back({"Padding", std::string()});
  std::string& padding = std::get<std::string>(records.back().value);
  // The end line holds the length, so one more digit there takes one byte from the padding.
  for (std::string file = saveFile(records); file.size() != size; file = saveFile(records))
    padding.resize(padding.size() + size - file.size(), 'x');
  return saveFile(records);
}

const std::string kNul("\0Money", 6);

// ---- the cases

struct Tampered {
  const char* name;
  std::string file;
  bool setAside;                  // the store cannot trust it: kept aside, the game starts from defaults
  int32_t money;                  // the balance the game reads at its start
  const char* character;          // the character the game shows
  bool saves = true;              // false: what the game writes cannot be saved, so the file stays as it was
  std::vector<Record> kept = {};  // read back from the file after the game, as the tampered file had them
  friend std::ostream& operator<<(std::ostream& os, const Tampered& c) { return os << c.name; }
};

const std::vector<Record> kEarlierGame = {
    {"Money", 2300}, {"HighScore", 12},          {"Duck", "Open"},        {"Axe", "Open"},
    {"Cat", "Open"}, {"ChooseCharacter", "Cat"}, {"ChooseWeapon", "Axe"}, {"Music", "Yes"}};

std::vector<Tampered> cases() {
  return {
      {"an untouched save of an earlier game", saveFile(kEarlierGame), false, 2300, "Cat"},
      {"wrong types",
       saveFile(
           {{"Money", "5000"}, {"ChooseCharacter", 3}, {"ChooseWeapon", 1}, {"Music", 0}, {"Slicer", 1}}),
       false, 0, "Duck"},
      {"the largest balance", saveFile({{"Money", INT_MAX}}), false, INT_MAX, "Duck"},
      {"the smallest balance", saveFile({{"Money", INT_MIN}}), false, INT_MIN, "Duck"},
      {"a debt",
       saveFile({{"Money", -300}, {"Cat", "Open"}, {"ChooseCharacter", "Cat"}, {"ChooseWeapon", "Axe"}}),
       false, -300, "Cat"},
      {"extreme scores",
       saveFile({{"HighScore", INT_MAX}, {"CurScore", INT_MIN}, {"CurMoney", INT_MAX}}),
       false,
       0,
       "Duck",
       true,
       {{"HighScore", INT_MAX}}},
      {"unknown item names",
       saveFile({{"Money", 2100},
                 {"ChooseCharacter", "Dragon"},
                 {"ChooseWeapon", "Chainsaw"},
                 {"Dragon", "Open"},
                 {"Slicer", "open"},
                 {"Duck", "Closed"}}),
       false,
       2100,
       "Duck",
       true,
       {{"Dragon", "Open"}}},
      {"strings that are not UTF-8",
       saveFile({{"ChooseCharacter", "\xff\xfe"},
                 {"ChooseWeapon", "Ax\xe9"},
                 {"Music", "N\x80o"},
                 {"Sound", "\xc3\x28"},
                 {"\xe9t\xe9", "\xff"}}),
       false,
       0,
       "Duck",
       true,
       {{"\xe9t\xe9", "\xff"}, {"Music", "N\x80o"}}},
      {"keys with odd bytes",
       saveFile({{kNul, 999}, {"Money\n", 999}, {"Mon\"ey", 999}, {"money", 999}, {"", "\x01\x7f"}}),
       false,
       0,
       "Duck",
       true,
       {{kNul, 999}, {"Money\n", 999}, {"", "\x01\x7f"}}},
      {"a 10 MB file", saveFile({{"Money", 100}, {"Padding", std::string(10 << 20, 'x')}}), true, 0, "Duck"},
      {"a file just under the size limit", paddedTo(kLimit - 16, {{"Money", 100}}), false, 100, "Duck",
       false},
      {"a changed balance under the old checksum",
       replaced(saveFile(kEarlierGame), "\"Money\" 2300", "\"Money\" 9300"), true, 0, "Duck"},
      {"a file cut short", saveFile(kEarlierGame).substr(0, 60), true, 0, "Duck"},
      {"a key twice", saveFile({{"Money", 10}, {"Money", 20}}), true, 0, "Duck"},
      {"a balance beyond 32 bits", sealedSave("i \"Money\" 99999999999\n"), true, 0, "Duck"},
  };
}

// ---- the run

bool oneOf(const std::string& value, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (value == name) return true;
  return false;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int keptAside(const std::string& dir) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++count;
  return count;
}

class TamperedSave : public ::testing::TestWithParam<Tampered> {
 protected:
  TamperedSave() : dir(tempDir("tampered")), path(dir + "/prefs") {
    std::ofstream(path, std::ios::binary) << GetParam().file;
  }

  int32_t money() { return g->prefs().getInt("Money"); }
  std::string text(const std::string& label) { return g->object(label).text().text(); }

  // Frames of play with a quick player on the lane buttons, until the time is up or the game is over.
  void play(BotPlayer& bot, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !g->shown("LostCanvas"); ++frame) {
      const int32_t before = money();
      g->host().frames(1);
      bot.act();
      // A coin only ever adds; a balance that wrapped would show as a fall.
      ASSERT_GE(money(), before);
    }
  }

  // Out of a running game through the pause screen, or out of game over through its own control.
  void leave() {
    if (!g->shown("LostCanvas")) g->run("press-op Pause.OnGamePause");
    const int loads = g->engine().loads();
    g->run("press-op StartGame.OnGameStop");
    g->run("wait 0.7");
    EXPECT_EQ(g->engine().loads(), loads + 1);
  }

  void firstGame() {
    const Tampered& c = GetParam();
    g->run("wait 1");
    g->run("press-op StartGame.OnGameStart");
    EXPECT_EQ(g->run("objects Player")["objects"][0]["name"], c.character);
    BotPlayer bot(g->engine(), 0.15);
    bot.newGame();
    play(bot, 14);
    const int32_t before = money();
    g->run("press-op Lifes.OnImmortalityActive");
    EXPECT_EQ(money(), before >= 500 ? before - 500 : before)
        << "immortality costs 500, and only from 500 up";
    play(bot, 2);
    EXPECT_GT(bot.strikes(), 0);
    EXPECT_GE(g->prefs().getInt("HighScore"), g->prefs().getInt("CurScore"));
    leave();
  }

  // The weapons page with the Slicer in focus: bought when the balance pays for it, then chosen.
  void buyAndChooseTheSlicer() {
    g->run("press-op MenuButtons.OnShopButtonClick");
    g->run("frames 1");
    EXPECT_EQ(g->prefs().getString("Duck"), "Open");
    EXPECT_EQ(g->prefs().getString("Axe"), "Open");
    g->run("press-op ChooseShopMenu.OnChooseWeapons");
    g->run("frames 3");
    g->run("press-op ScrollCharacters.OnScrollRight");
    g->run("frames 3");
    ASSERT_EQ(g->run("field Shop/ShopStage/Focus SelectObjects nowObject")["value"], "Slicer");
    const int32_t before = money();
    const bool owned = g->prefs().getString("Slicer") == "Open";
    EXPECT_EQ(g->shown("Shop/ShopCanvas/BuyButton"), !owned);
    if (!owned) g->run("press-op BuyObjects.OnBuyObjects");
    const bool bought = !owned && before >= 1500;
    EXPECT_EQ(g->prefs().getString("Slicer") == "Open", owned || bought);
    EXPECT_EQ(money(), bought ? before - 1500 : before) << "the Slicer costs 1500, and only from 1500 up";
    const std::string weapon = g->prefs().getString("ChooseWeapon");
    if (g->shown("Shop/ShopCanvas/SelectButton")) g->run("press-op ChooseWeapon.OnChooseWeapons");
    EXPECT_EQ(g->prefs().getString("ChooseWeapon"), owned || bought ? "Slicer" : weapon);
    g->run("press-op ChooseShopMenu.OnBackClick");
    g->run("press-op ChooseShopMenu.OnExitClick");
    EXPECT_EQ(text("MoneyTextMenu"), std::to_string(money()));
  }

  // The stored choice, now repaired by the shop, is what the next game shows.
  void secondGame() {
    const std::string character = g->prefs().getString("ChooseCharacter");
    const std::string weapon = g->prefs().getString("ChooseWeapon");
    EXPECT_TRUE(oneOf(character, {"Duck", "Cat", "Mole", "Penguin", "Sheep"})) << character;
    EXPECT_TRUE(oneOf(weapon, {"Axe", "Slicer", "Hammer"})) << weapon;
    g->run("press-op StartGame.OnGameStart");
    EXPECT_EQ(g->run("objects Weapon")["objects"][0]["name"], character + weapon);
    BotPlayer bot(g->engine(), 0.15);
    bot.newGame();
    play(bot, 2);
    leave();
  }

  std::string dir, path;
  std::optional<GameScene> g;
};

TEST_P(TamperedSave, TheGameStartsPlaysAndLeavesALoadableFile) {
  const Tampered& c = GetParam();
  ASSERT_FALSE(c.file.empty());
  std::vector<std::pair<std::string, std::optional<PrefValue>>> written;
  g.emplace(path);
  g->start();
  EXPECT_EQ(keptAside(dir), c.setAside ? 1 : 0);
  EXPECT_TRUE(g->shown("MainMenuCanvas"));
  EXPECT_EQ(money(), c.money);
  EXPECT_EQ(text("MoneyTextMenu"), std::to_string(c.money));
  firstGame();
  buyAndChooseTheSlicer();
  secondGame();
  for (const char* key : {"Money", "HighScore", "CurScore", "CurMoney", "Duck", "Axe", "Slicer",
                          "ChooseCharacter", "ChooseWeapon", "Music", "Sound"})
    written.emplace_back(key, g->prefs().get(key));
  g.reset();  // the store saves what is pending as the process ends

  EXPECT_EQ(keptAside(dir), c.setAside ? 1 : 0) << "the file the game left is never set aside";
  if (!c.saves) {
    EXPECT_TRUE(readAll(path) == c.file) << "a file the store would refuse is never written";
  }
  std::vector<std::string> complaints;
  PrefStore reread(path, [&](const std::string& line) { complaints.push_back(line); });
  EXPECT_TRUE(complaints.empty()) << complaints.front();
  if (c.saves) {
    for (const auto& [key, value] : written) EXPECT_EQ(reread.get(key), value) << key;
  }
  for (const Record& r : c.kept) EXPECT_EQ(reread.get(r.key), r.value) << r.key;
}

INSTANTIATE_TEST_SUITE_P(, TamperedSave, ::testing::ValuesIn(cases()), [](const auto& tampered) {
  std::string name;
  for (char ch : std::string(tampered.param.name))
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

}  // namespace
}  // namespace ll::test
