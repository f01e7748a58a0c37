// ScrollCharacters — moves the shown item row one stop left or right and keeps the scroll buttons right.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class ScrollCharacters : public Behaviour {
 public:
  Object Characters, LeftScrollButton, RightScrollButton, Weapons;
  Vec3 Pos;

  void OnScrollRight();
  void OnScrollLeft();

  static void bind(Binder<ScrollCharacters>& b);

  // One rule of a scroll: a row whose x lies strictly inside (above, below) moves to `to`, and the
  // scroll buttons change as `left`/`right` say (+1 show, -1 hide, 0 keep). The left button changes
  // before the move. `right` may apply to the weapons row only, whose last stop comes earlier: that
  // change comes before the move, the one for every row after it.
  struct Step {
    float above, below, to;
    int left, right;
    bool rightForWeaponsOnly;
  };

 private:
  void scroll(const Object& row, bool weapons, const Step* steps, int count);
};

}  // namespace ll
