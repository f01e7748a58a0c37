// ScrollCharacters — moves the shown item row one stop left or right and keeps the scroll buttons right.
#include "game/shop/ScrollCharacters.h"

#include <iterator>
#include <limits>

namespace ll {

namespace {
using Step = ScrollCharacters::Step;
// Row stops, first to last: -1.18, 12.48, 26.4, 39.15, 52.55 (the weapons row uses the first three).
constexpr float kAnyBelow = -std::numeric_limits<float>::infinity();
constexpr Step kRight[] = {{kAnyBelow, 0, 12.48f, +1, 0, false},
                           {5, 16, 26.4f, 0, -1, true},
                           {20, 32, 39.15f, 0, 0, false},
                           {32, 46, 52.55f, 0, -1, false}};
constexpr Step kLeft[] = {{5, 16, -1.18f, -1, 0, false},
                          {20, 32, 12.48f, 0, +1, true},
                          {32, 46, 26.4f, 0, 0, false},
                          {46, 58, 39.15f, 0, +1, false}};

void apply(const Object& button, int change) {
  if (change != 0) button.setActive(change > 0);
}
}  // namespace

void ScrollCharacters::OnScrollRight() {
  scroll(Weapons, true, kRight, static_cast<int>(std::size(kRight)));
  scroll(Characters, false, kRight, static_cast<int>(std::size(kRight)));
}

void ScrollCharacters::OnScrollLeft() {
  scroll(Weapons, true, kLeft, static_cast<int>(std::size(kLeft)));
  scroll(Characters, false, kLeft, static_cast<int>(std::size(kLeft)));
}

// Every rule tests the position read before the move, so one press moves a row one stop at most.
void ScrollCharacters::scroll(const Object& row, bool weapons, const Step* steps, int count) {
  if (!row.activeSelf()) return;
  Pos = row.position();
  for (int k = 0; k < count; ++k) {
    const Step& s = steps[k];
    if (!(Pos.x > s.above && Pos.x < s.below)) continue;
    apply(LeftScrollButton, s.left);
    if (s.rightForWeaponsOnly && weapons) apply(RightScrollButton, s.right);
    row.setPosition({s.to, Pos.y, Pos.z});
    if (!s.rightForWeaponsOnly) apply(RightScrollButton, s.right);
  }
}

void ScrollCharacters::bind(Binder<ScrollCharacters>& b) {
  b.field("Characters", &ScrollCharacters::Characters);
  b.field("LeftScrollButton", &ScrollCharacters::LeftScrollButton);
  b.field("RightScrollButton", &ScrollCharacters::RightScrollButton);
  b.field("Weapons", &ScrollCharacters::Weapons);
  b.state("Pos", &ScrollCharacters::Pos);
  b.op("OnScrollRight", &ScrollCharacters::OnScrollRight);
  b.op("OnScrollLeft", &ScrollCharacters::OnScrollLeft);
}

}  // namespace ll
