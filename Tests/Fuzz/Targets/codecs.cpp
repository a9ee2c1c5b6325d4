// The record codecs. Byte 0 picks the codec, byte 1 a preset dictionary, bytes 2 to 4
// the expected size (a pack header's original length); the rest is the payload.
#include "ArchiveStore/Storage/Codec.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const vb::Codec codec = vb::codec::allCases[data[0] % vb::codec::allCases.size()];
  const std::optional<vb::Bytes> dictionary =
      data[1] & 1 ? std::optional<vb::Bytes>("Subject: From: To: Content-Type: text/plain") : std::nullopt;
  const std::int64_t expected = data[2] | (data[3] << 8) | ((data[4] & 0x0F) << 16);
  const vb::ByteView payload = vb::fuzz::text(data + 5, size - 5);
  vb::Compressor::decompress(payload, codec, dictionary, expected);
  if (codec != vb::Codec::deflateDictionary && codec != vb::Codec::stored)
    vb::Compressor::decodeWhole(payload, codec, expected);
  return 0;
}
