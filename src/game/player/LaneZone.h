// LaneZone — what the three lane zones share: an occupancy flag and an entry counter per zone.
#pragma once
#include <cstdint>

#include "host/Behaviour.h"

namespace ll {

class LaneZone : public Behaviour {
 protected:
  // Any entry sets the flag; the second entry since the last exit removes the newcomer, so two objects
  // spawned into one lane at once do not both travel down it.
  void enter(bool& occupied, int32_t& entries, Object entering);
  // Any exit frees the zone, even while another object is still inside.
  static void leave(bool& occupied, int32_t& entries);
};

}  // namespace ll
