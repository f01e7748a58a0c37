// FixtureBehaviours — small behaviours that record what the host does to them, for engine tests.
#include "support/FixtureBehaviours.h"

namespace ll::test {

void registerFixtureBehaviours() {}

}  // namespace ll::test
