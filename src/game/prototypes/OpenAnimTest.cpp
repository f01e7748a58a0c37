// OpenAnimTest — a tap toggles the object's open/close animation.
#include "game/prototypes/OpenAnimTest.h"

namespace ll {

void OpenAnimTest::onStart() {
  anim = object().animator();
}

void OpenAnimTest::onTap() {
  open = !open;
  anim.setBool("open", open);
}

void OpenAnimTest::bind(Binder<OpenAnimTest>& b) {
  b.state("anim", &OpenAnimTest::anim);
  b.state("open", &OpenAnimTest::open);
}

}  // namespace ll
