// PlayerCntrl — the three lane buttons: each puts the shown character into its lane and strikes.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class PlayerCntrl : public Behaviour {
 public:
  Object character;
  Animator animCntrl;

  void cntrl1();
  void cntrl2();
  void cntrl3();

  static void bind(Binder<PlayerCntrl>& b);

 private:
  enum class Lane { Left, Middle, Right };
  void moveAndStrike(Lane lane);
};

}  // namespace ll
