// LoopTimer — how a front end without threads (a browser page) runs a task later on its own loop.
#pragma once
#include <functional>

namespace ll {

// Runs `task` once, `delaySeconds` from now, between frames. An empty timer means "use a thread".
using LoopTimer = std::function<void(double delaySeconds, std::function<void()> task)>;

}  // namespace ll
