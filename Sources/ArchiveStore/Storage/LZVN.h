#pragma once
// LZVN, the byte-oriented LZ77 code that LZFSE streams use for small inputs (blocks
// with magic "bvxn"). A payload is a run of instructions; each starts with an opcode
// byte and may carry up to 3 literal bytes, a match of at least 3 bytes, or both.
// Literal bytes follow the instruction's own bytes. Distances count back from the
// current end of the output and may reach into earlier blocks of the same stream;
// instructions without a distance of their own reuse the last one.
//
// | opcode bits             | bytes            | literal L          | match M            | distance D         |
// |-------------------------|------------------|--------------------|--------------------|--------------------|
// | LLMMMDDD (DDD 0..5)     | op, d            | LL                 | MMM + 3            | DDD·256 + d        |
// | LLMMM110 (LL > 0)       | op               | LL                 | MMM + 3            | previous           |
// | LLMMM111                | op, d0, d1       | LL                 | MMM + 3            | d0 + 256·d1        |
// | 101LLMMM                | op, x0, x1       | LL                 | MMM·4 + (x & 3) + 3| x >> 2 (x = x0 + 256·x1) |
// | 1110LLLL (L > 0)        | op               | LLLL               | 0                  | —                  |
// | 11100000                | op, n            | n + 16             | 0                  | —                  |
// | 1111MMMM (M > 0)        | op               | 0                  | MMMM               | previous           |
// | 11110000                | op, n            | 0                  | n + 16             | previous           |
// | 00000110                | op + 7 bytes     | end of the payload |                    |                    |
// | 00001110, 00010110      | op               | no operation       |                    |                    |
//
// Every other opcode (0x1E, 0x26, 0x2E, 0x36, 0x3E, 0x70–0x7F, 0xD0–0xDF) is invalid.
// With L = 1, 2 or 3 the first three forms only reach M = 8, 6 or 4, since the larger
// MMM values are other opcodes.

#include <algorithm>
#include <cstddef>

#include "Foundation/Bytes.h"

namespace vb {

// The decoded output of one stream: grows as bytes are produced, never beyond a limit
// fixed up front, so a hostile stream cannot make it allocate more than the caller
// allowed.
class LZOutput {
 public:
  explicit LZOutput(std::size_t limit) : limit_(limit) {}
  // Keeps room for `bytes` (at most the limit) at once: within it the output grows a
  // megabyte at a time and is never moved, so no single append copies a long output.
  void reserve(std::size_t bytes) { bytes_.reserve(std::min(bytes, limit_)); }
  std::size_t size() const { return size_; }
  std::size_t limit() const { return limit_; }
  // False when the bytes would pass the limit.
  bool appendLiteral(const char* bytes, std::size_t count);
  // Copies count bytes from distance bytes back (the copy may overlap what it writes).
  // False when the distance is 0 or reaches before the first byte, or past the limit.
  bool appendMatch(std::size_t distance, std::size_t count);
  Bytes take() &&;

 private:
  bool makeRoom(std::size_t count);

  Bytes bytes_;
  std::size_t size_ = 0;
  std::size_t limit_;
};

namespace LZVN {

// Appends the instructions that reproduce input, ending with the end instruction.
// Matches reach at most 65,535 bytes back and never before the input's first byte.
void encode(ByteView input, Bytes& out);

// Decodes one payload onto out, which must grow by exactly rawBytes. False when an
// opcode is invalid, a distance reaches before the output, the payload ends early or
// does not end right after its end instruction, or the size differs.
bool decode(ByteView payload, std::size_t rawBytes, LZOutput& out);

}  // namespace LZVN
}  // namespace vb
