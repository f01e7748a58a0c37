// LaneZone — what the three lane zones share: an occupancy flag and an entry counter per zone.
#include "game/player/LaneZone.h"

#include <limits>

namespace ll {

void LaneZone::enter(bool& occupied, int32_t& entries, Object entering) {
  // Saturates instead of overflowing; only the value 2 has a meaning.
  if (entries < std::numeric_limits<int32_t>::max()) ++entries;
  occupied = true;
  if (entries == 2) remove(entering);
}

void LaneZone::leave(bool& occupied, int32_t& entries) {
  entries = 0;
  occupied = false;
}

}  // namespace ll
