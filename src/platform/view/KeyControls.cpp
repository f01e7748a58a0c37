// KeyControls — the screen buttons that keys stand for.
#include "platform/view/KeyControls.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/Registry.h"

namespace ll {

namespace {

using Candidate = std::pair<const char*, const char*>;  // behaviour kind, operation

// Listed by preference, since find takes the first pair that has a shown button: with both a
// Resume and a Pause button on screen, the Pause key resumes.
std::vector<Candidate> candidates(KeyAction action) {
  switch (action) {
    case KeyAction::Lane1:
      return {{"PlayerCntrl", "cntrl1"}};
    case KeyAction::Lane2:
      return {{"PlayerCntrl", "cntrl2"}};
    case KeyAction::Lane3:
      return {{"PlayerCntrl", "cntrl3"}};
    case KeyAction::Pause:
      return {{"Resume", "OnGameResume"}, {"Pause", "OnGamePause"}};
    case KeyAction::Back:
      return {{"FirstRunHelp", "OnHelpClosed"},  {"Resume", "OnGameResume"},
              {"Pause", "OnGamePause"},          {"SettingsButtons", "OnExitButtonClick"},
              {"ChooseShopMenu", "OnBackClick"}, {"ChooseShopMenu", "OnExitClick"}};
    case KeyAction::Play:
      return {{"StartGame", "OnGameStart"},
              {"StartGame", "OnGameStop"},
              {"Resume", "OnGameResume"},
              {"FirstRunHelp", "OnHelpClosed"}};
    case KeyAction::PauseOnly:
      return {{"Pause", "OnGamePause"}};
  }
  return {};
}

}  // namespace

// Kind and operation must match within the same binding; a binding that lacks either is passed
// over before its name is read.
bool KeyControls::boundTo(const Node& button, const char* kind, const char* op) {
  if (!button.button) return false;
  return std::any_of(button.button->onPress.begin(), button.button->onPress.end(), [&](const OpBinding& b) {
    return b.kind && b.op && b.kind->name == kind && b.op->name == op;
  });
}

// Makes one visit per candidate, so the order of preference beats the order on screen; among
// buttons with the same binding the first visited wins.
ObjectId KeyControls::find(UiLayout& layout, const World& world, KeyAction action) {
  for (const Candidate& c : candidates(action)) {
    ObjectId found;
    layout.visit(world, [&](const UiItem& item) {
      if (found.none() && item.node->button && boundTo(*item.node, c.first, c.second)) found = item.id;
    });
    if (!found.none()) return found;
  }
  return {};
}

std::vector<ObjectId> KeyControls::focusOrder(UiLayout& layout, const World& world) {
  struct Entry {
    ObjectId id;
    UiBox box;
  };
  std::vector<Entry> buttons;
  layout.visit(world, [&](const UiItem& item) {
    if (item.node->button) buttons.push_back({item.id, item.box});
  });
  // Rows of 40 reference pixels from the top of the screen, left to right within a row.
  std::stable_sort(buttons.begin(), buttons.end(), [](const Entry& a, const Entry& b) {
    // The sum of the edges over 80 is the centre over 40: a button from 600 to 700 gives 16.25,
    // row 16. Comparing rounded rows, not the distance between two buttons, keeps the order
    // consistent across three or more, which the sort requires.
    float rowA = std::round((a.box.y0 + a.box.y1) / 80), rowB = std::round((b.box.y0 + b.box.y1) / 80);
    // y grows upwards, so the larger row is nearer the top and comes first.
    if (rowA != rowB) return rowA > rowB;
    return a.box.x0 < b.box.x0;
  });
  std::vector<ObjectId> order;
  for (const Entry& e : buttons) order.push_back(e.id);
  return order;
}

}  // namespace ll
