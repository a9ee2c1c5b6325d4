#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <lzma.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveStore/Storage/Codec.h"
#include "ArchiveStore/Storage/CodecCancellation.h"
#include "ArchiveStore/Storage/Deflate.h"
#include "ArchiveStore/Storage/DictionaryTrainer.h"
#include "ArchiveStore/Storage/EncoderMemory.h"
#include "CZlibShim/vbz.h"

namespace vb {
namespace {

Bytes randomBytes(std::size_t n, unsigned seed = 3) {
  std::mt19937 rng(seed);
  Bytes b(n, '\0');
  for (auto& c : b) c = static_cast<char>(rng());
  return b;
}

// Mail-like text that every codec shrinks well.
Bytes mailText(std::size_t n) {
  std::mt19937 rng(11);
  const char* parts[] = {"Received: from mx.example.org by mail.example.com\r\n",
                         "Subject: Quarterly figures ", "Dear colleague, please find ",
                         "the attached report.\r\n", "Mit freundlichen Grüssen\r\n"};
  Bytes b;
  while (b.size() < n) {
    b += parts[rng() % 5];
    b += std::to_string(rng() % 1000);
  }
  b.resize(n);
  return b;
}

// The libraries' own one-shot calls with their default allocators, at the settings the
// codec table fixes: what encodeWhole must produce byte for byte.
Bytes referenceLZMA(const Bytes& in) {
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 6);
  options.dict_size = static_cast<std::uint32_t>(std::clamp<std::size_t>(in.size(), 4096, options.dict_size));
  lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  Bytes out(in.size() + 4096, '\0');
  std::size_t pos = 0;
  EXPECT_EQ(lzma_stream_buffer_encode(filters, LZMA_CHECK_CRC64, nullptr,
                                      reinterpret_cast<const std::uint8_t*>(in.data()), in.size(),
                                      reinterpret_cast<std::uint8_t*>(out.data()), &pos, out.size()),
            LZMA_OK);
  out.resize(pos);
  return out;
}

Bytes referenceBrotli(const Bytes& in) {
  int window = BROTLI_MIN_WINDOW_BITS;
  while (window < 22 && (std::size_t{1} << window) - 16 < in.size()) ++window;
  Bytes out(in.size() + 4096, '\0');
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(9, window, BROTLI_MODE_GENERIC, in.size(),
                                    reinterpret_cast<const std::uint8_t*>(in.data()), &size,
                                    reinterpret_cast<std::uint8_t*>(out.data())));
  out.resize(size);
  return out;
}

// Leaves garbage in kept regions of many sizes, so that encoders reusing them would show
// any reliance on zeroed memory.
void dirtyKeptRegions() {
  std::vector<void*> blocks;
  for (std::size_t mib : {1, 2, 3, 5, 8, 13, 21, 34}) {
    void* b = EncoderMemory::allocate(mib << 20);
    ASSERT_NE(b, nullptr);
    std::memset(b, 0xA5, mib << 20);
    blocks.push_back(b);
  }
  for (void* b : blocks) EncoderMemory::release(b);
}

}  // namespace

TEST(RecordFlags, MakeAndReadBack) {
  struct Case {
    Codec codec;
    std::uint16_t plain;
  };
  for (Case c : {Case{Codec::stored, 0x30}, Case{Codec::deflateDictionary, 0x01},
                 Case{Codec::lzfse, 0x11}, Case{Codec::lzma, 0x21}, Case{Codec::brotli, 0x41}}) {
    EXPECT_EQ(RecordFlags::make(c.codec, false, false).rawValue, c.plain);
    EXPECT_EQ(RecordFlags::make(c.codec, true, false).rawValue, c.plain | 0x02);
    EXPECT_EQ(RecordFlags::make(c.codec, false, true).rawValue, c.plain | 0x04);
    EXPECT_EQ(RecordFlags::make(c.codec, true, true).rawValue, c.plain | 0x06);
    EXPECT_EQ(RecordFlags::make(c.codec, true, true).codec(), c.codec);
    EXPECT_EQ(RecordFlags::make(c.codec, false, false).isCompressed(), c.codec != Codec::stored);
  }
  EXPECT_EQ(RecordFlags{0x50}.codec(), Codec::deflateDictionary);
  EXPECT_EQ(RecordFlags{0x70}.codec(), Codec::deflateDictionary);
  EXPECT_EQ(RecordFlags{RecordFlags::solidLZMA}.codec(), Codec::lzma);
  EXPECT_FALSE(RecordFlags{RecordFlags::solidStored}.isCompressed());
  EXPECT_EQ(codecFromRaw(4), Codec::brotli);
  EXPECT_FALSE(codecFromRaw(5));
  EXPECT_EQ(label(Codec::deflateDictionary), "deflate+dictionary");
}

TEST(CompressionEffort, RawValuesAndTexts) {
  for (CompressionEffort e : compression_effort::allCases)
    EXPECT_EQ(compressionEffortFromRaw(rawValue(e)), e);
  EXPECT_FALSE(compressionEffortFromRaw("Fast"));
  EXPECT_EQ(label(CompressionEffort::balanced), "Balanced — default, and quick to read");
  EXPECT_NE(explanation(CompressionEffort::smallest).text().find("GDPR Art. 17"), std::string::npos);
}

TEST(Compressor, SmallAndIncompressibleInputsAreStored) {
  for (std::size_t n : {0, 1, 127}) {
    Bytes in = mailText(n);
    CompressedRecord r = Compressor::compress(in, DictionaryTrainer::bootstrapDictionary(),
                                              CompressionEffort::smallest);
    EXPECT_EQ(r.codec, Codec::stored) << n;
    EXPECT_EQ(r.payload, in);
    EXPECT_EQ(r.originalLength, static_cast<std::int64_t>(n));
  }
  // 128 bytes of repetitive text are worth deflating.
  EXPECT_EQ(Compressor::compress(Bytes(128, 'a'), std::nullopt, CompressionEffort::fast).codec,
            Codec::deflateDictionary);
  for (std::size_t n : {200, 40000, 100000}) {
    for (CompressionEffort e : compression_effort::allCases) {
      Bytes in = randomBytes(n);
      CompressedRecord r = Compressor::compress(in, std::nullopt, e);
      EXPECT_EQ(r.codec, Codec::stored);
      EXPECT_EQ(r.payload, in);
      EXPECT_EQ(r.originalLength, static_cast<std::int64_t>(n));
    }
  }
}

TEST(Compressor, RoundTripsAtEveryEffortAndSize) {
  const Bytes dict = DictionaryTrainer::bootstrapDictionary();
  for (std::size_t n : {128, 5000, 32767, 32768, 300000}) {
    Bytes in = mailText(n);
    for (CompressionEffort e : compression_effort::allCases) {
      CompressedRecord r = Compressor::compress(in, dict, e);
      EXPECT_NE(r.codec, Codec::stored) << n;
      if (n < 32768 || e == CompressionEffort::fast) {
        EXPECT_EQ(r.codec, Codec::deflateDictionary) << n << " " << rawValue(e);
      }
      if (e == CompressionEffort::balanced) {
        EXPECT_TRUE(r.codec == Codec::deflateDictionary || r.codec == Codec::lzfse) << label(r.codec);
      }
      EXPECT_LE(static_cast<double>(r.payload.size()), 0.97 * static_cast<double>(n));
      auto back = Compressor::decompress(r.payload, r.codec, dict, r.originalLength);
      ASSERT_TRUE(back) << n << " " << rawValue(e) << " " << label(r.codec);
      EXPECT_EQ(*back, in);
    }
  }
}

TEST(Compressor, EachLibraryCodecRoundTripsAndDecodesOnlyTheExactSize) {
  const Bytes in = mailText(50000);
  for (Codec c : {Codec::lzma, Codec::brotli, Codec::lzfse}) {
    auto payload = Compressor::encodeWhole(in, c);
    ASSERT_TRUE(payload) << label(c);
    const auto n = static_cast<std::int64_t>(in.size());
    EXPECT_EQ(Compressor::decompress(*payload, c, std::nullopt, n), in);
    EXPECT_FALSE(Compressor::decompress(*payload, c, std::nullopt, n - 1)) << label(c);
    EXPECT_FALSE(Compressor::decompress(*payload, c, std::nullopt, n + 1)) << label(c);
    EXPECT_FALSE(Compressor::decompress(*payload, c, std::nullopt, 0)) << label(c);
    // A huge recorded size costs no huge allocation: the output only grows as decoded.
    EXPECT_FALSE(Compressor::decompress(*payload, c, std::nullopt, Compressor::maxDecodedSize));
    EXPECT_FALSE(Compressor::decompress(*payload, c, std::nullopt, -1));
    // Cut short, or followed by stray bytes.
    EXPECT_FALSE(Compressor::decompress(payload->substr(0, payload->size() - 1), c, std::nullopt, n));
    EXPECT_FALSE(Compressor::decompress(payload->substr(0, payload->size() / 2), c, std::nullopt, n));
    EXPECT_FALSE(Compressor::decompress(*payload + "x", c, std::nullopt, n)) << label(c);
    EXPECT_FALSE(Compressor::decompress(Bytes(), c, std::nullopt, 0));
  }
  // LZMA carries a CRC-64: one flipped byte in the data is caught.
  auto xz = *Compressor::encodeWhole(in, Codec::lzma);
  xz[xz.size() / 2] ^= 0x10;
  EXPECT_FALSE(Compressor::decompress(xz, Codec::lzma, std::nullopt, static_cast<std::int64_t>(in.size())));
  // The xz stream uses the CRC-64 check (stream flags byte 7 = 0x04).
  EXPECT_EQ(Compressor::encodeWhole(in, Codec::lzma)->substr(0, 6), Bytes("\xFD" "7zXZ\0", 6));
  EXPECT_EQ((*Compressor::encodeWhole(in, Codec::lzma))[7], '\x04');
}

// A record of several slices decodes whole while its operation runs, and throws the
// cancellation once that is cancelled: never a part of the record, never "damaged".
TEST(Compressor, ALongPayloadDecodesWholeOrStopsWhenCancelled) {
  const Bytes in = mailText(std::size_t{5} << 19);
  const Bytes dict = DictionaryTrainer::bootstrapDictionary();
  const auto n = static_cast<std::int64_t>(in.size());
  CancellationToken cancelled;
  cancelled.cancel();
  for (Codec c : {Codec::deflateDictionary, Codec::lzma, Codec::brotli, Codec::lzfse}) {
    const auto payload = c == Codec::deflateDictionary ? Deflate::compress(in, dict) : Compressor::encodeWhole(in, c);
    ASSERT_TRUE(payload) << label(c);
    EXPECT_EQ(Compressor::decompress(*payload, c, dict, n, CancellationToken()), in) << label(c);
    EXPECT_THROW(Compressor::decompress(*payload, c, dict, n, cancelled), OperationCancelled) << label(c);
    // Damage is still damage, also where it lies beyond the first slice.
    Bytes cut = payload->substr(0, payload->size() - 1);
    EXPECT_FALSE(Compressor::decompress(cut, c, dict, n, CancellationToken())) << label(c);
  }
}

TEST(Compressor, DictionaryAndWindowFitTheInput) {
  // A 64 KiB dictionary needs well under 1 MiB to decode; the preset's 8 MiB would not fit.
  const Bytes in = mailText(60000);
  const Bytes xz = *Compressor::encodeWhole(in, Codec::lzma);
  lzma_stream strm = LZMA_STREAM_INIT;
  ASSERT_EQ(lzma_stream_decoder(&strm, 1 << 20, 0), LZMA_OK);
  Bytes out(in.size(), '\0');
  strm.next_in = reinterpret_cast<const std::uint8_t*>(xz.data());
  strm.avail_in = xz.size();
  strm.next_out = reinterpret_cast<std::uint8_t*>(out.data());
  strm.avail_out = out.size();
  EXPECT_EQ(lzma_code(&strm, LZMA_FINISH), LZMA_STREAM_END);
  lzma_end(&strm);
  EXPECT_EQ(out, in);
  // Dictionaries and windows around their size steps, down to the formats' smallest.
  for (Codec c : {Codec::lzma, Codec::brotli}) {
    for (std::size_t n : {1, 200, 1008, 1009, 4097, 65520, 65521, 300000}) {
      const Bytes text = mailText(n);
      auto payload = Compressor::encodeWhole(text, c);
      ASSERT_TRUE(payload) << n;
      EXPECT_EQ(Compressor::decodeWhole(*payload, c, static_cast<std::int64_t>(n)), text) << label(c) << " " << n;
    }
  }
}

TEST(Compressor, EncodersWriteWhatTheLibrariesOneShotCallsWrite) {
  // Sizes on both sides of Brotli's 64 KiB window (where its large hasher starts) and of
  // the 1 MiB blocks that come from reused regions; text that compresses, bytes that do
  // not, and a mix. Kept regions start out dirty, and then hold what the other inputs left.
  const Bytes mixed = mailText(200000) + randomBytes(100000, 8) + mailText(200000);
  const std::vector<Bytes> inputs{mailText(1),  mailText(200), mailText(65000),  mailText(70000),
                                  randomBytes(70000, 4), mixed, mailText(1500000)};
  dirtyKeptRegions();
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      const Bytes& in = inputs[round == 0 ? i : inputs.size() - 1 - i];
      EXPECT_EQ(Compressor::encodeWhole(in, Codec::lzma), referenceLZMA(in)) << in.size();
      EXPECT_EQ(Compressor::encodeWhole(in, Codec::brotli), referenceBrotli(in)) << in.size();
    }
  }
  EXPECT_EQ(Compressor::encodeWhole(Bytes(), Codec::brotli), referenceBrotli(Bytes()));
}

TEST(Compressor, KeptRecordsHoldOnlyTheirLength) {
  const Bytes in = mailText(600000) + randomBytes(300000, 9);
  for (CompressionEffort e : compression_effort::allCases) {
    const CompressedRecord r = Compressor::compress(in, std::nullopt, e);
    EXPECT_NE(r.codec, Codec::stored);
    EXPECT_LE(r.payload.capacity(), r.payload.size() + 64) << label(r.codec);
  }
  for (Codec c : {Codec::lzma, Codec::brotli}) {
    const auto payload = Compressor::encodeWhole(in, c);
    ASSERT_TRUE(payload);
    EXPECT_LE(payload->capacity(), payload->size() + 64) << label(c);
  }
}

TEST(EncoderMemory, RegionsAreReusedWithinTheBudgetAndReleasedWhenIdle) {
  EncoderMemory::releaseCached();
  const Bytes in = mailText(3 << 20);
  ASSERT_TRUE(Compressor::encodeWhole(in, Codec::lzma));
  const EncoderMemory::Usage first = EncoderMemory::usage();
  EXPECT_GT(first.cached, 30u << 20);  // the match finder's tables, kept
  EXPECT_EQ(first.mapped, first.cached);
  EXPECT_EQ(first.leased, 0u);
  ASSERT_TRUE(Compressor::encodeWhole(in, Codec::lzma));
  EXPECT_EQ(EncoderMemory::usage().mapped, first.mapped);  // nothing mapped anew

  // A lease leaves the kept regions to the encoder it is for, which reuses them; a region
  // mapped anew makes room among them, so that everything mapped stays within the budget.
  {
    const EncoderMemory::Lease lease(EncoderMemory::budget - (4u << 20));
    EXPECT_EQ(EncoderMemory::usage().mapped, first.mapped);
    void* large = EncoderMemory::allocate(EncoderMemory::budget - (8u << 20));
    ASSERT_NE(large, nullptr);
    const EncoderMemory::Usage mapped = EncoderMemory::usage();
    EXPECT_LE(mapped.mapped, EncoderMemory::budget);
    EXPECT_LT(mapped.cached, first.cached);
    EncoderMemory::release(large);
  }
  // A block larger than the whole budget is never kept.
  void* huge = EncoderMemory::allocate(EncoderMemory::budget + 1);
  ASSERT_NE(huge, nullptr);
  EncoderMemory::release(huge);
  EXPECT_LE(EncoderMemory::usage().cached, EncoderMemory::budget);

  // Small blocks come from malloc and keep nothing.
  EncoderMemory::releaseCached();
  EncoderMemory::release(EncoderMemory::allocate(1000));
  EncoderMemory::release(nullptr);
  EXPECT_EQ(EncoderMemory::usage().mapped, 0u);

  // Left alone, kept regions go away by themselves.
  ASSERT_TRUE(Compressor::encodeWhole(in, Codec::brotli));
  EXPECT_GT(EncoderMemory::usage().cachedRegions, 0u);
  const auto deadline = std::chrono::steady_clock::now() + EncoderMemory::keepIdle * 5;
  while (EncoderMemory::usage().mapped != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(EncoderMemory::usage().mapped, 0u);
}

TEST(Compressor, ChoosesLZFSEWhereItIsSmallest) {
  // A repeat 40,000 bytes back is beyond deflate's window but within LZFSE's reach.
  Bytes in = randomBytes(40000);
  in += in;
  for (CompressionEffort e : {CompressionEffort::balanced, CompressionEffort::smallest}) {
    CompressedRecord r = Compressor::compress(in, std::nullopt, e);
    if (e == CompressionEffort::balanced) {
      EXPECT_EQ(r.codec, Codec::lzfse);
    }
    EXPECT_LT(r.payload.size(), in.size() * 6 / 10) << rawValue(e);
    EXPECT_EQ(Compressor::decompress(r.payload, r.codec, std::nullopt, r.originalLength), in);
  }
  EXPECT_EQ(Compressor::compress(in, std::nullopt, CompressionEffort::fast).codec, Codec::stored);
  EXPECT_FALSE(Compressor::decompress(Bytes("anything"), Codec::lzfse, std::nullopt, 8));
  EXPECT_FALSE(Compressor::decompress(Bytes(), Codec::lzfse, std::nullopt, 0));
  EXPECT_EQ(Compressor::decompress(Bytes("bvx$"), Codec::lzfse, std::nullopt, 0), Bytes());
}

TEST(Compressor, SmallestFindsRepeatsBeyondLZFSEsReach) {
  // Random bytes that repeat 300,000 bytes later: deflate and LZFSE see nothing, Brotli's
  // and LZMA's longer reach halves them.
  Bytes in = randomBytes(300000, 5);
  in += in.substr(777, 200000);
  CompressedRecord r = Compressor::compress(in, std::nullopt, CompressionEffort::smallest);
  EXPECT_TRUE(r.codec == Codec::brotli || r.codec == Codec::lzma) << label(r.codec);
  EXPECT_LT(r.payload.size(), 310000u);
  EXPECT_EQ(Compressor::decompress(r.payload, r.codec, std::nullopt, r.originalLength), in);
  // Without the repeat there is nothing to find.
  EXPECT_EQ(Compressor::compress(in.substr(0, 300000), std::nullopt, CompressionEffort::smallest).codec,
            Codec::stored);
}

TEST(Compressor, DeflateNeedsTheExactSizeAndTheSameDictionary) {
  const Bytes dict = DictionaryTrainer::bootstrapDictionary();
  const Bytes in = mailText(20000);
  auto stream = Deflate::compress(in, dict);
  ASSERT_TRUE(stream);
  const auto n = static_cast<std::int64_t>(in.size());
  EXPECT_EQ(Compressor::decompress(*stream, Codec::deflateDictionary, dict, n), in);
  EXPECT_FALSE(Compressor::decompress(*stream, Codec::deflateDictionary, std::nullopt, n));
  Bytes other = dict;
  other[0] = 'X';
  EXPECT_FALSE(Compressor::decompress(*stream, Codec::deflateDictionary, other, n));
  EXPECT_FALSE(Compressor::decompress(*stream, Codec::deflateDictionary, dict, n - 1));
  EXPECT_FALSE(Compressor::decompress(*stream, Codec::deflateDictionary, dict, n + 1));
  // A recorded size beyond what the payload could ever inflate to is refused at once.
  EXPECT_FALSE(Compressor::decompress(*stream, Codec::deflateDictionary, dict, Compressor::maxDecodedSize));
  EXPECT_FALSE(Compressor::decompress(stream->substr(0, stream->size() - 3), Codec::deflateDictionary, dict, n));
  Bytes flipped = *stream;
  flipped[flipped.size() / 2] ^= 0x01;
  EXPECT_FALSE(Compressor::decompress(flipped, Codec::deflateDictionary, dict, n));
  EXPECT_EQ(Compressor::decompress(Bytes(), Codec::deflateDictionary, dict, 5), Bytes());
  // Stored payloads come back as they are, whatever size was recorded.
  EXPECT_EQ(Compressor::decompress("abc", Codec::stored, std::nullopt, 99), Bytes("abc"));
  EXPECT_EQ(Deflate::compress(Bytes(), dict), Bytes());
  EXPECT_EQ(Deflate::crc32(Bytes()), 0u);
  EXPECT_EQ(Deflate::crc32("abc"), 0x352441C2u);
}

// Deflate streams are reset and reused between records: each must give the bytes of a
// stream set up for it alone, whatever dictionary the one before used.
TEST(Compressor, ReusedDeflateStreamsGiveTheBytesOfAFreshOne) {
  const Bytes dict = DictionaryTrainer::bootstrapDictionary();
  const Bytes otherDict = mailText(32768);
  const auto fresh = [](const Bytes& input, const Bytes* dictionary) {
    Bytes out(vbz_deflate_bound(input.size()), '\0');
    const auto* d = dictionary ? reinterpret_cast<const std::uint8_t*>(dictionary->data()) : nullptr;
    const std::int64_t k = vbz_deflate(reinterpret_cast<const std::uint8_t*>(input.data()), input.size(),
                                       reinterpret_cast<std::uint8_t*>(out.data()), out.size(), d,
                                       dictionary ? dictionary->size() : 0, 9);
    out.resize(static_cast<std::size_t>(std::max<std::int64_t>(k, 0)));
    return out;
  };
  const Bytes inputs[] = {mailText(20000), randomBytes(70000, 8), mailText(300), mailText(1500000)};
  for (int round = 0; round < 2; ++round)
    for (const Bytes& in : inputs) {
      EXPECT_EQ(Deflate::compress(in, dict), fresh(in, &dict));
      EXPECT_EQ(Deflate::compress(in, std::nullopt), fresh(in, nullptr));
      EXPECT_EQ(Deflate::compress(in, otherDict), fresh(in, &otherDict));
    }
  std::vector<std::thread> threads;
  std::vector<int> same(4, 0);
  for (std::size_t t = 0; t < same.size(); ++t)
    threads.emplace_back([&, t] {
      for (const Bytes& in : inputs) same[t] += Deflate::compress(in, t % 2 ? dict : otherDict) == fresh(in, t % 2 ? &dict : &otherDict);
    });
  for (std::thread& t : threads) t.join();
  for (int s : same) EXPECT_EQ(s, 4);
}

}  // namespace vb

#include "ArchiveStore/Core/ArchiveManifest.h"
#include "ArchiveStore/Storage/ArchiveFormatDocument.h"
#include "Foundation/Unicode.h"

namespace vb {

TEST(ArchiveFormatDocument, DescribesTheStreamFormatsInUse) {
  EXPECT_EQ(ArchiveFormatDocument::filename, "FORMAT.md");
  const std::optional<std::string> text = ArchiveFormatDocument::text();
  ASSERT_TRUE(text);
  EXPECT_TRUE(unicode::isValidUTF8(*text));
  EXPECT_EQ(text->rfind("# Vellumbox archive format", 0), 0u);
  EXPECT_NE(text->find("(format version " + std::to_string(ArchiveManifest::currentFormatVersion) + ")"),
            std::string::npos);
  for (const char* fact : {"VBPACK", "VBR1", "VBB1", "CRC-64", "preset 6", "quality 9",
                           "RFC 7932", "xz file format 1.0.4", "content-keys.sqlite", "NNNNNNNN.idx",
                           "bvx$", "bvx-", "bvxn", "bvx1", "bvx2", "772-byte header",
                           "content_key(message_id, wrapped,\ncreated_at, sha256)", "key_store_identity(id, archive_id, key_check,",
                           "`vellumbox key store identity`"})
    EXPECT_NE(text->find(fact), std::string::npos) << fact;
}

}  // namespace vb
