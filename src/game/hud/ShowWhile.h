// ShowWhile — keeps one object shown exactly while another is: a "full" or "on" mark over a bonus
// button that would buy nothing now.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class ShowWhile : public Behaviour {
 public:
  Object Watched;
  Object Target;

  void onStart() override;
  void onFrame() override;

  static void bind(Binder<ShowWhile>& b);

 private:
  void follow() const;
};

}  // namespace ll
