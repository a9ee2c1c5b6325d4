#pragma once
// The two block encodings of Outlook stores: the permutative one (bCryptMethod 1) and the
// cyclic one (bCryptMethod 2), with the published 768-byte substitution table.
#include <array>
#include <cstdint>

#include "Foundation/Bytes.h"

namespace vb {

struct PSTCipher {
  // The substitution table: R (bytes 0-255), S (256-511) and I, the inverse of R (512-767).
  static const std::array<std::uint8_t, 768> table;

  // Undoes the permutative encoding in place: every byte b becomes I[b].
  static void permuteDecode(Bytes& bytes);
  // Decodes (and, being its own inverse, encodes) the cyclic encoding in place; the key
  // is the low 32 bits of the block's BID.
  static void cyclic(Bytes& bytes, std::uint32_t key);
};

}  // namespace vb
