// One zlib stream deflated in pieces on several cores.
//
// The input is cut into pieces; each is deflated at level 9 on its own, primed
// with the 32 KiB that precede it as the dictionary (so that matches reaching
// back into the previous piece are still found), and ended with a sync flush,
// which leaves it on a byte boundary; the last piece ends the stream. The
// pieces joined behind the zlib header, with the Adler-32 of the whole input
// combined from the pieces' own, are one valid zlib stream that inflates to
// the input.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace colvaro {

// Produces the input bytes [begin, end) into `out` (which has room for them).
using ByteSource = std::function<void(std::size_t begin, std::size_t end, unsigned char* out)>;

struct ParallelDeflateOptions {
  std::size_t pieceBytes = std::size_t{128} << 10;  // the input is cut every pieceBytes (rounded by the caller)
  int threads = 0;                                  // 0: every core
  std::atomic<std::size_t>* bytesDone = nullptr;    // when given, counts the input bytes deflated so far
  int level = 9;                                    // zlib's compression level, 1 (fastest) .. 9 (smallest)
  int strategy = 0;                                 // zlib's strategy: Z_DEFAULT_STRATEGY (0), Z_FILTERED, ...
};

// Appends the zlib stream of the `size` input bytes that `source` produces to
// `out`; the pieces start at the multiples of options.pieceBytes. False when
// memory runs out (out is then unspecified).
bool DeflateParallel(std::size_t size, const ByteSource& source, const ParallelDeflateOptions& options,
                     std::string& out);

}  // namespace colvaro
