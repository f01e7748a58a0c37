// OpenAnimTest — a tap toggles the object's open/close animation.
#pragma once
#include "host/Behaviour.h"
#include "host/Components.h"
#include "host/Registry.h"

namespace ll {

class OpenAnimTest : public Behaviour {
 public:
  Animator anim;
  bool open = false;

  void onStart() override;
  void onTap() override;

  static void bind(Binder<OpenAnimTest>& b);
};

}  // namespace ll
