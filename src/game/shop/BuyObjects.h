// BuyObjects — the shop's Buy button: pays for the focused item and reports the ownership achievements.
#pragma once
#include <cstdint>
#include <string>

#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class BuyObjects : public Behaviour {
 public:
  Object BuyButton, SelectButton, CostText;
  // A line under the item for a moment after each press: what is missing, or that the item is bought.
  Object Notice;
  float NoticeSeconds = 1.8f;

  void OnBuyObjects();
  void OnNoticeDone();

  static void bind(Binder<BuyObjects>& b);

 private:
  void reportOwnership();
  void notify(const std::string& text);
  int32_t noticesUp_ = 0;  // notices shown whose time has not run out
};

}  // namespace ll
