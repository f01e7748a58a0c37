// FixtureBehaviours — small behaviours that record what the host does to them, for tests.
#pragma once

namespace ll::test {

// Registers "Probe": a field of every kind, and operations that reach each host service (the log, audio,
// the store, animators, spawning, removal, time scale, ads and game services), each logging what it saw.
void registerFixtureBehaviours();

}  // namespace ll::test
