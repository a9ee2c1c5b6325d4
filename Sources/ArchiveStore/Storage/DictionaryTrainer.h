#pragma once
// Builds an archive's preset dictionary for the deflate codec from the header lines
// and phrases its first messages share.

#include <cstdint>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb {

class DictionaryTrainer {
 public:
  explicit DictionaryTrainer(std::int64_t targetSize = 32768) : targetSize(targetSize) {}

  std::vector<Bytes> samples;
  std::int64_t totalBytes = 0;
  std::int64_t targetSize;

  // Takes one raw message: its header block, CR LF CR LF and up to 512 body bytes, or
  // its first 2,048 bytes when it has no blank line. Stops once 24 × targetSize bytes
  // are held.
  void add(ByteView rawMessage);
  // The dictionary: shared entries, each followed by CR LF, lowest score first, at most
  // targetSize bytes; empty when nothing occurs in two samples.
  Bytes build() const;
  std::size_t sampleCount() const { return samples.size(); }

  // The built-in dictionary every archive starts with (1,408 bytes).
  static Bytes bootstrapDictionary();
};

}  // namespace vb
