/*
 * Cuts the input into pieces, compresses them through ParallelFor and joins the results in input
 * order on the calling thread. Each task fetches its own bytes, primer included, from the source
 * and writes only its own Piece, so the pieces need no lock; the optional progress counter is
 * atomic. Failures travel through Piece::ok, which is checked before anything is appended to the
 * output.
 */
#include "platform/codecs/zlib_parallel.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <vector>

#include "platform/parallel.h"

namespace colvaro {

namespace {

constexpr std::size_t kWindow = 32768;  // deflate's reach back

// A raw deflate stream (no zlib header or trailer), freed on every path.
class Deflater {
 public:
  // Negative window bits select raw deflate; 15 means a window of 2^15 = 32768 bytes, the same as
  // kWindow.
  Deflater(int level, int strategy) { ok_ = deflateInit2(&z_, level, Z_DEFLATED, -15, 8, strategy) == Z_OK; }
  ~Deflater() {
    if (ok_) deflateEnd(&z_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  bool Ok() const { return ok_; }
  z_stream& Z() { return z_; }

 private:
  z_stream z_{};
  bool ok_ = false;
};

struct Piece {
  std::string deflated;
  uLong adler = 1;
  uLong length = 0;
  // Set as the last step of DeflatePiece, so any early return or exception leaves the piece marked
  // as failed.
  bool ok = false;
};

// Deflates input [begin, end) of the whole, `primer` being the input just
// before `begin`; `last` ends the stream.
void DeflatePiece(const unsigned char* primer, std::size_t primerSize, const unsigned char* data, std::size_t size,
                  bool last, int level, int strategy, Piece& piece) {
  Deflater deflater(level, strategy);
  if (!deflater.Ok()) return;
  z_stream& z = deflater.Z();
  if (primerSize > 0 && deflateSetDictionary(&z, primer, static_cast<uInt>(primerSize)) != Z_OK) return;
  // Sized for a single deflate call; the extra 16 bytes leave room for the empty block that a sync
  // flush appends.
  piece.deflated.resize(deflateBound(&z, static_cast<uLong>(size)) + 16);
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = reinterpret_cast<Bytef*>(piece.deflated.data());
  z.avail_out = static_cast<uInt>(piece.deflated.size());
  const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  // A sync flush that fills the buffer exactly may have more to write, so avail_out == 0 counts as
  // failure.
  if (last ? result != Z_STREAM_END : (result != Z_OK || z.avail_in != 0 || z.avail_out == 0)) return;
  piece.deflated.resize(piece.deflated.size() - z.avail_out);
  piece.deflated.shrink_to_fit();
  // Covers the piece's own data without the primer, which the previous pieces already count.
  piece.adler = adler32(1, data, static_cast<uInt>(size));
  piece.length = static_cast<uLong>(size);
  piece.ok = true;
}

void AppendBigEndian32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

}  // namespace

bool DeflateParallel(std::size_t size, const ByteSource& source, const ParallelDeflateOptions& options,
                     std::string& out) {
  const std::size_t pieceBytes = std::max<std::size_t>(1, options.pieceBytes);
  // Rounds up: 300000 bytes in pieces of 131072 make 3. Empty input still gets one piece, which
  // ends the stream.
  const std::size_t count = std::max<std::size_t>(1, (size + pieceBytes - 1) / pieceBytes);
  std::vector<Piece> pieces;
  try {
    pieces.resize(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  ParallelFor(
      static_cast<int>(count),
      [&](int i) {
        const std::size_t begin = static_cast<std::size_t>(i) * pieceBytes;
        const std::size_t end = std::min(size, begin + pieceBytes);
        // Neighbouring requests overlap by the primer, so the source must give the same bytes for
        // a range each time and allow concurrent calls. A piece at 131072 reads from 98304; one at
        // 1000 reads from 0.
        const std::size_t primerBegin = begin - std::min(begin, kWindow);
        try {
          std::vector<unsigned char> input(end - primerBegin);
          source(primerBegin, end, input.data());
          DeflatePiece(input.data(), begin - primerBegin, input.data() + (begin - primerBegin), end - begin,
                       i + 1 == static_cast<int>(count), std::clamp(options.level, 1, 9), options.strategy,
                       pieces[static_cast<std::size_t>(i)]);
        } catch (const std::bad_alloc&) {
          return;  // the piece stays not ok
        }
        if (options.bytesDone) options.bytesDone->fetch_add(end - begin, std::memory_order_relaxed);
      },
      options.threads);

  // Two header bytes and four of Adler-32 trailer.
  std::size_t total = 6;
  for (const Piece& piece : pieces) {
    if (!piece.ok) return false;
    total += piece.deflated.size();
  }
  try {
    out.reserve(out.size() + total);
    out.push_back(static_cast<char>(0x78));  // deflate, 32 KiB window
    out.push_back(static_cast<char>(0xDA));  // maximum compression, no dictionary; the check bits
    uLong adler = 1;
    for (const Piece& piece : pieces) {
      out += piece.deflated;
      // The order matters: the combined sum so far comes first, then the next piece's sum with
      // that piece's length.
      adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.length));
    }
    AppendBigEndian32(out, static_cast<std::uint32_t>(adler));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace colvaro
