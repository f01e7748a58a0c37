// IncrSpeed — the speed ramp: every 15 s of play the lane objects get faster and spawns come sooner.
#pragma once
#include <optional>
#include <vector>

#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class ConvAnim;

class IncrSpeed : public Behaviour {
 public:
  std::vector<Object> Rocks;  // the rock templates
  std::vector<Object> Coins;  // the coin templates
  Object Heart;               // the heart template
  Object Wood;                // the log template
  Object Conv1, Conv2, Conv3;

  void onStart() override;

  static void bind(Binder<IncrSpeed>& b);

 private:
  std::optional<float> rampStep();
  void shortenIntervals();
  void raiseBelts();
  // The travel speeds of the templates, in the order rocks, coins, heart, log; copies take them over.
  // Visits the speed field of every lane template, without building a list at each step of the ramp.
  template <class F>
  void forEachTemplateSpeed(F&& visit) const;
};

}  // namespace ll
