/*
 * Measures a planned document against the limits and the free memory before pixels are allocated.
 * The limits in force come from one program-wide Overrides value, where 0 means the real one.
 * CheckNewDocument, CheckNewSize and CheckNewLayer differ in the layers they count and in how many
 * of the bytes are new memory, and CheckDocument gives the verdict.
 */
#include "document/document_limits.h"

#include "document/workspace.h"
#include "platform/machine.h"

namespace colvaro {

namespace {

struct Overrides {
  std::uint64_t documentBytes = 0;
  std::uint64_t freeMemory = 0;
};

Overrides& Set() {
  static Overrides overrides;
  return overrides;
}

bool SideOk(int side) { return side >= kMinDocumentSide && side <= kMaxDocumentSide; }

}  // namespace

std::uint64_t DocumentBytesLimit() { return Set().documentBytes != 0 ? Set().documentBytes : kMaxDocumentBytes; }

std::uint64_t FreeMemoryBytes() { return Set().freeMemory != 0 ? Set().freeMemory : AvailableMemoryBytes(); }

LimitCheck CheckDocument(int width, int height, int layers, std::uint64_t newBytes) {
  // The sides come first, so that the byte count is judged only for sane sizes. At 8192 x 8192 a
  // layer takes 256 MiB: 16 layers just meet the 4 GiB limit, and 17 are kTooLarge.
  if (!SideOk(width) || !SideOk(height)) return {LimitVerdict::kBadSide, 0, 0};
  if (layers > kMaxLayers) return {LimitVerdict::kTooMany, 0, 0};
  const std::uint64_t bytes = DocumentPixelBytes(width, height, layers);
  if (bytes > DocumentBytesLimit()) return {LimitVerdict::kTooLarge, bytes, DocumentBytesLimit()};
  const std::uint64_t free = FreeMemoryBytes();
  if (free != 0 && newBytes > free) return {LimitVerdict::kNoMemory, newBytes, free};
  return {};
}

LimitCheck CheckNewDocument(int width, int height) {
  return CheckDocument(width, height, 1, DocumentPixelBytes(width, height, 1));
}

LimitCheck CheckNewSize(int width, int height) {
  const int layers = static_cast<int>(CurrentDocument().layers.size());
  return CheckDocument(width, height, layers, DocumentPixelBytes(width, height, layers));
}

LimitCheck CheckNewLayer() {
  return CheckDocument(CurrentDocument().width, CurrentDocument().height,
                       static_cast<int>(CurrentDocument().layers.size()) + 1,
                       DocumentPixelBytes(CurrentDocument().width, CurrentDocument().height, 1));
}

ScopedDocumentLimits::ScopedDocumentLimits(std::uint64_t documentBytes, std::uint64_t freeMemory)
    : documentBytes_(Set().documentBytes), freeMemory_(Set().freeMemory) {
  // The values in force were saved by the initialisers above, so nested scopes restore correctly
  // when they end in reverse order.
  Set() = {documentBytes, freeMemory};
}

ScopedDocumentLimits::~ScopedDocumentLimits() { Set() = {documentBytes_, freeMemory_}; }

}  // namespace colvaro
