// What a document may be: the one statement of the limits that making,
// growing, saving and opening a document all keep, and the check of the
// memory an operation is about to take against what the machine has free.
// Whatever the program lets a painter make, it can save and open again.
#pragma once

#include <cstdint>

namespace colvaro {

constexpr int kMinDocumentSide = 1;
constexpr int kMaxDocumentSide = 8192;
constexpr int kMaxLayers = 255;
// The pixels of all layers together (32 bits each): 4 GiB.
constexpr std::uint64_t kMaxDocumentBytes = std::uint64_t{4} << 30;

// The pixel bytes of `layers` layers of width x height.
constexpr std::uint64_t DocumentPixelBytes(int width, int height, int layers) {
  return std::uint64_t{4} * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
         static_cast<std::uint64_t>(layers);
}

// The total pixel limit in force: kMaxDocumentBytes, unless a test set another.
std::uint64_t DocumentBytesLimit();
// The memory free for the program now (platform/machine.h), unless a test set
// another; 0 when the system does not say.
std::uint64_t FreeMemoryBytes();

enum class LimitVerdict {
  kFits,
  kBadSide,   // a side outside kMinDocumentSide..kMaxDocumentSide
  kTooMany,   // more than kMaxLayers layers
  kTooLarge,  // more than DocumentBytesLimit() of pixels in all
  kNoMemory,  // the new pixels would not fit in the free memory
};

struct LimitCheck {
  LimitVerdict verdict = LimitVerdict::kFits;
  std::uint64_t bytes = 0;  // kTooLarge: the document's pixel bytes; kNoMemory: the bytes to be taken
  std::uint64_t limit = 0;  // kTooLarge: DocumentBytesLimit(); kNoMemory: the free memory
  bool Fits() const { return verdict == LimitVerdict::kFits; }
};

// May a document of width x height with `layers` layers be made, taking
// `newBytes` of memory it does not hold yet? The limits first, then the memory
// (not checked when the system does not say how much is free).
LimitCheck CheckDocument(int width, int height, int layers, std::uint64_t newBytes);

// The checks before the operations that make or grow the document, on the
// current document (G()).
LimitCheck CheckNewDocument(int width, int height);  // one layer
LimitCheck CheckNewSize(int width, int height);      // every layer at the new size, the old ones kept meanwhile
LimitCheck CheckNewLayer();                          // one more layer of the document's size

// For tests: other limits while it lives (0 keeps the real value).
class ScopedDocumentLimits {
 public:
  ScopedDocumentLimits(std::uint64_t documentBytes, std::uint64_t freeMemory);
  ~ScopedDocumentLimits();
  ScopedDocumentLimits(const ScopedDocumentLimits&) = delete;
  ScopedDocumentLimits& operator=(const ScopedDocumentLimits&) = delete;

 private:
  std::uint64_t documentBytes_, freeMemory_;
};

}  // namespace colvaro
