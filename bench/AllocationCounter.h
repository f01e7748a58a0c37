// AllocationCounter — counts every heap allocation of the benchmark program, for allocations-per-frame
// figures.
#pragma once
#include <cstdint>

namespace ll::bench {

// Allocations made through operator new since the program started, on any thread.
int64_t allocationCount();

}  // namespace ll::bench
