// FixtureBehaviours — small behaviours that record what the host does to them, for engine tests.
#pragma once

namespace ll::test {

void registerFixtureBehaviours();

}  // namespace ll::test
