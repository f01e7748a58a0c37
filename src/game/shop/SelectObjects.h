// SelectObjects — the focused shop item: its price, bonus text and which of Buy, Select or the marker shows.
#pragma once
#include <cstdint>
#include <string>

#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class SelectObjects : public Behaviour {
 public:
  Object BuyButton, SelectButton, ChoosedImage, CostText, BonusText;
  std::string nowObject;
  int32_t nowCost = 0;

  void onStart() override;
  void onTriggerEnter(Object other) override;
  void onTriggerExit(Object other) override;

  static void bind(Binder<SelectObjects>& b);

 private:
  void showPrice();
  void showButtons(const char* choiceKey);
};

}  // namespace ll
