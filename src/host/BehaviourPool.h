// BehaviourPool — recycled storage for behaviours, so spawning in steady play takes nothing from the heap.
#pragma once
#include <cstddef>

namespace ll {

// Blocks are kept per size class on the thread that frees them and handed out again for the next
// behaviour of that class; construction and destruction are untouched, only the memory is reused.
class BehaviourPool {
 public:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kLargest = 1024;  // bigger behaviours go straight to the heap
  // Under AddressSanitizer every behaviour gets fresh memory, so a use after removal is still caught.
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kRecycles = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr bool kRecycles = false;
#else
  static constexpr bool kRecycles = true;
#endif
#else
  static constexpr bool kRecycles = true;
#endif

  static void* take(std::size_t size);
  static void give(void* block, std::size_t size) noexcept;
};

}  // namespace ll
