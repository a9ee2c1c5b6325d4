// The LZFSE stream decoder. Bytes 0 to 2 give the expected size (a pack header's
// original length, up to 1 MiB here); the rest is the stream. Whatever decodes must have
// exactly that size and must come back unchanged through our own encoder.
#include <cstdlib>

#include "ArchiveStore/Storage/LZFSE.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t expected = data[0] | (data[1] << 8) | ((data[2] & 0x0F) << 16);
  const std::optional<vb::Bytes> decoded = vb::LZFSE::decode(vb::fuzz::text(data + 3, size - 3), expected);
  if (!decoded) return 0;
  if (decoded->size() != expected) std::abort();
  // Room for the worst case: every block stored, with its header.
  vb::Bytes stream(2 * decoded->size() + 4096, '\0');
  const std::optional<std::size_t> length = vb::LZFSE::encode(*decoded, stream);
  if (!length) std::abort();
  stream.resize(*length);
  if (vb::LZFSE::decode(stream, expected) != decoded) std::abort();
  return 0;
}
