// FocusName — the focused item's name under the pedestal.
#include "game/shop/FocusName.h"

#include <cctype>

#include "game/shop/SelectObjects.h"
#include "host/Components.h"

namespace ll {

void FocusName::onFrame() {
  const SelectObjects* focus = Focus.behaviour<SelectObjects>();
  if (!focus) return;
  // An item stands on the pedestal while one of its controls shows (the shop's first page has none).
  const bool onShow =
      focus->BuyButton.activeSelf() || focus->SelectButton.activeSelf() || focus->ChoosedImage.activeSelf();
  const std::string name = onShow ? focus->nowObject : "";
  if (name == shown_) return;
  shown_ = name;
  std::string upper = shown_;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  object().text().setText(upper);
}

void FocusName::bind(Binder<FocusName>& b) {
  b.field("Focus", &FocusName::Focus);
}

}  // namespace ll
