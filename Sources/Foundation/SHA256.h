#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Foundation/Bytes.h"

namespace vb {

using SHA256Digest = std::array<std::uint8_t, 32>;

SHA256Digest sha256(ByteView bytes);
// Lower-case hexadecimal, 64 characters.
std::string sha256Hex(ByteView bytes);
std::string digestHex(const SHA256Digest& digest);

// Incremental hashing for data that arrives in pieces.
class SHA256Hasher {
 public:
  SHA256Hasher();
  ~SHA256Hasher();
  SHA256Hasher(const SHA256Hasher&) = delete;
  SHA256Hasher& operator=(const SHA256Hasher&) = delete;
  void update(ByteView bytes);
  SHA256Digest finish();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace vb
