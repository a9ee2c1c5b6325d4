#pragma once
// The LZFSE stream format: our own encoder and decoder, written from the public format
// so that records compressed with it elsewhere read back here and records written here
// read back elsewhere.
//
// A stream is a sequence of blocks, each opening with a 4-byte magic, and ends with the
// end block. Integers are little-endian.
//
// | magic  | block                                                                      |
// |--------|----------------------------------------------------------------------------|
// | "bvx$" | end of stream; nothing may follow it                                       |
// | "bvx-" | uncompressed: raw byte count n (4), then n bytes                           |
// | "bvxn" | LZVN (LZVN.h): raw byte count (4), payload byte count p (4), p bytes        |
// | "bvx1" | LZFSE, 772-byte header with plain tables, then literal and LMD payloads    |
// | "bvx2" | LZFSE, header with packed fields and coded tables, then the same payloads  |
//
// An LZFSE block holds up to 10,000 (L, M, D) triples — L literal bytes, then M bytes
// copied from D bytes back, D = 0 meaning the previous triple's distance — and up to
// 40,000 literal bytes (a multiple of 4). Literals are coded with four interleaved
// finite-state-entropy (tANS) coders over 1,024 states; L, M and D symbols with one
// coder each over 64, 64 and 256 states, each symbol followed by extra bits:
//
//   L: symbols 0–15 are the values 0–15; 16–19 are bases 16, 20, 28, 60 with 2, 3, 5, 8 extra bits
//   M: symbols 0–15 are the values 0–15; 16–19 are bases 16, 24, 56, 312 with 3, 5, 8, 11 extra bits
//   D: 64 symbols, in groups of four sharing 0, 1, 2, … 15 extra bits; base 0 for symbol 0,
//      each next base the previous plus 2^(the previous symbol's extra bits)
//
// Both payloads are bit streams written least significant bit first and read backwards
// from their last byte, whose top (-bits) bits, bits in [-7, 0], are zero padding.
// The literal payload decodes literal 0 with coder 0, 1 with coder 1, and so on in
// turn; the LMD payload starts with 8 zero bytes and decodes, per triple, L, M and D,
// each as the coder's state bits above the extra bits in one read. A coder with
// frequencies f over N states gives symbol s the states from the sum of the earlier
// frequencies on; the j-th state of a symbol with k = log2(N) − floor(log2 f) reads
// k bits and moves to ((f + j) << k) − N + bits while j < 2N/2^k − f, else k − 1 bits
// and moves to ((j − (2N/2^k − f)) << (k − 1)) + bits.
//
// "bvx1" header (772 bytes): magic, raw bytes, payload bytes, literal count, triple
// count, literal payload bytes, LMD payload bytes (4 each), literal bits (signed 4),
// four literal states (2 each), LMD bits (signed 4), L, M and D states (2 each), the
// frequencies of the 20 L, 20 M, 64 D and 256 literal symbols (2 each), 2 zero bytes.
//
// "bvx2" header: magic, raw bytes (4 each), then three 64-bit words —
//   0: literal count (bits 0–19), literal payload bytes (20–39), triple count (40–59), literal bits + 7 (60–62)
//   1: literal states 0–3 (10 bits each from bit 0), LMD payload bytes (40–59), LMD bits + 7 (60–62)
//   2: header size in bytes (0–31), L state (32–41), M state (42–51), D state (52–61)
// — then the 360 frequencies as a bit stream, each byte read from its least significant
// bit. Read in that order, the codes are: 0 a → a; 1 0 a → 2 + a; 1 1 0 a b → 4 + a + 2b;
// 1 1 1 0 and 4 bits → 8 + those bits; 1 1 1 1 and 10 bits → 24 + those bits (value bits
// least significant first). They fill the header exactly, with fewer than 8 bits left
// in its last byte. A header of 32 bytes has all frequencies 0.

#include <cstddef>
#include <optional>
#include <span>

#include "Foundation/Bytes.h"
#include "Foundation/CancellationToken.h"

namespace vb::LZFSE {

// The furthest back a match can reach.
inline constexpr std::size_t maxDistance = 262139;

// The whole input as one stream, written into `room`: LZVN for inputs under 4,096 bytes,
// LZFSE blocks above, and an uncompressed block wherever coding would not pay. Gives the
// stream's length, or nothing once the stream would not fit: the encoding stops there, so
// input that does not compress costs no more than the room the caller would keep.
std::optional<std::size_t> encode(ByteView input, std::span<char> room);

// The decoded bytes of a whole stream, or nothing: a damaged or unknown block, bytes
// after the end block, a stream cut short, or any size other than expectedSize. The
// output never grows past expectedSize. Looks at `cancel` before each block: throws
// OperationCancelled once it is cancelled.
std::optional<Bytes> decode(ByteView stream, std::size_t expectedSize, const CancellationToken& cancel = {});

}  // namespace vb::LZFSE
