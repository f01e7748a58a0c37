// MoneyCount — the main menu's coin balance label.
#include "game/score/MoneyCount.h"

#include <string>

#include "game/SaveKeys.h"
#include "host/Components.h"
#include "host/Prefs.h"

namespace ll {

void MoneyCount::onStart() {
  MoneyUpdate();
}

void MoneyCount::MoneyUpdate() {
  object().text().setText(std::to_string(prefs().getInt(keys::kMoney)));
}

void MoneyCount::bind(Binder<MoneyCount>& b) {
  b.op("MoneyUpdate", &MoneyCount::MoneyUpdate);
}

}  // namespace ll
