// ShowWhile — keeps one object shown exactly while another is (or, when Also is set, while either is): a
// "full" or "on" mark over a bonus button that would buy nothing now, the shop's pedestal while an item
// page is open.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class ShowWhile : public Behaviour {
 public:
  Object Watched;
  Object Also;  // optional
  Object Target;

  void onStart() override;
  void onFrame() override;

  static void bind(Binder<ShowWhile>& b);

 private:
  void follow() const;
};

}  // namespace ll
