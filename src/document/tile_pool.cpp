/*
 * Keeps a mutex-guarded stack of tile buffers that callers take from and give back to while one
 * background thread tops it up. A taker that finds the stack empty allocates for itself instead of
 * waiting for the filler. The free functions at the end all work on one pool, made at its first
 * use.
 */
#include "document/tile_pool.h"

#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

namespace colvaro {

namespace {

// The gap up to kStock lets the filler sleep between bursts: from 1024 buffers, 257 must be taken
// before it wakes.
constexpr std::size_t kRefillBelow = 768;
constexpr std::size_t kStock = 1024;  // 16 MiB ready
constexpr std::size_t kKeepReturned = 2 * kStock;
constexpr std::size_t kPagePixels = 4096 / sizeof(Color);

// The contents are indeterminate, and a returned buffer still has its old pixels, so whoever takes
// one must write it before reading.
TileBuffer FreshBuffer() { return std::make_unique_for_overwrite<Color[]>(kTilePixels); }

class TilePool {
 public:
  TilePool() : filler_([this](std::stop_token stop) { Fill(stop); }) {}
  ~TilePool() { filler_.request_stop(); }
  TilePool(const TilePool&) = delete;
  TilePool& operator=(const TilePool&) = delete;

  TileBuffer Take() {
    std::unique_lock lock(mutex_);
    if (stock_.empty()) {
      wanted_.notify_one();
      // Allocating outside the lock keeps other threads from waiting on it.
      lock.unlock();
      return FreshBuffer();
    }
    TileBuffer buffer = std::move(stock_.back());
    stock_.pop_back();
    if (stock_.size() < kRefillBelow) wanted_.notify_one();
    return buffer;
  }

  void Take(std::span<TileBuffer> out) {
    std::size_t taken = 0;
    {
      std::lock_guard lock(mutex_);
      for (; taken < out.size() && !stock_.empty(); ++taken) {
        out[taken] = std::move(stock_.back());
        stock_.pop_back();
      }
      if (stock_.size() < kRefillBelow) wanted_.notify_one();
    }
    // With 10 asked for and 4 in stock, the other 6 are allocated here, after the lock is
    // released.
    for (; taken < out.size(); ++taken) out[taken] = FreshBuffer();
  }

  void Give(std::span<TileBuffer> buffers) {
    std::lock_guard lock(mutex_);
    for (TileBuffer& buffer : buffers) {
      if (buffer && stock_.size() < kKeepReturned) stock_.push_back(std::move(buffer));
      // Frees a buffer the full stock did not accept; one that was moved is already null.
      buffer.reset();
    }
  }

 private:
  void Fill(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
      // Returns at once when stopped (whatever the stock), or when the stock runs low.
      wanted_.wait(lock, stop, [this] { return stock_.size() < kRefillBelow; });
      while (stock_.size() < kStock && !stop.stop_requested()) {
        // Takers can go on while the buffer is made; the loop reads the stock's size again under
        // the lock.
        lock.unlock();
        TileBuffer buffer = FreshBuffer();
        for (std::size_t i = 0; i < kTilePixels; i += kPagePixels) buffer[i] = 0;  // each page mapped now
        lock.lock();
        stock_.push_back(std::move(buffer));
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable_any wanted_;
  std::vector<TileBuffer> stock_;
  std::jthread filler_;  // last: stopped and joined before the rest goes
};

TilePool& Pool() {
  static TilePool pool;
  return pool;
}

}  // namespace

TileBuffer TakeTileBuffer() { return Pool().Take(); }
void TakeTileBuffers(std::span<TileBuffer> out) { Pool().Take(out); }
void ReturnTileBuffer(TileBuffer buffer) {
  if (buffer) Pool().Give({&buffer, 1});
}
void ReturnTileBuffers(std::span<TileBuffer> buffers) { Pool().Give(buffers); }
void KeepTilePool() { Pool(); }

}  // namespace colvaro
