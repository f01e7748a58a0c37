// FocusName — the name of the item on the shop's pedestal, on a label under it.
#pragma once
#include <string>

#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class FocusName : public Behaviour {
 public:
  Object Focus;  // carries SelectObjects, which knows the item in focus

  void onFrame() override;

  static void bind(Binder<FocusName>& b);

 private:
  std::string shown_;
};

}  // namespace ll
