/*
 * Keeps one function pointer in an atomic and calls it when set; the release store pairs with the
 * acquire load.
 */
#include "platform/loop_wake.h"

#include <atomic>

namespace colvaro {

namespace {

std::atomic<LoopWaker>& Waker() {
  static std::atomic<LoopWaker> waker{nullptr};
  return waker;
}

}  // namespace

void WakeMainLoop() {
  if (const LoopWaker waker = Waker().load(std::memory_order_acquire)) waker();
}

void SetMainLoopWaker(LoopWaker waker) { Waker().store(waker, std::memory_order_release); }

}  // namespace colvaro
