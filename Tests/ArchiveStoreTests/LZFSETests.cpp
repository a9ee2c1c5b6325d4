#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveStore/Storage/LZFSE.h"
#include "Foundation/FileIO.h"
#include "Foundation/SHA256.h"

namespace vb {
namespace {

Bytes randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n, '\0');
  for (auto& c : b) c = static_cast<char>(rng());
  return b;
}

// The whole stream, in room enough for any input.
Bytes encoded(ByteView input) {
  Bytes room(2 * input.size() + 4096, '\0');
  room.resize(LZFSE::encode(input, room).value());
  return room;
}

// Words drawn from a small vocabulary: many short matches at varied distances.
Bytes wordText(std::size_t n, unsigned seed = 5) {
  std::mt19937 rng(seed);
  const char* words[] = {"Received: ", "from ", "mail.example.org ", "Subject: ", "invoice ", "Grüezi ",
                         "\r\n", "please ", "find ", "attached ", "report ", "2019 ", "Anna ", "Müller "};
  Bytes b;
  while (b.size() < n) {
    b += words[rng() % 14];
    if (rng() % 7 == 0) b += static_cast<char>('0' + rng() % 10);
  }
  b.resize(n);
  return b;
}

// Bit packer for hand-made headers: values least significant bit first.
struct Bits {
  Bytes bytes;
  int used = 0;
  void put(std::uint32_t value, int n) {
    for (int i = 0; i < n; ++i) {
      if (used % 8 == 0) bytes.push_back('\0');
      if ((value >> i) & 1) bytes.back() = static_cast<char>(bytes.back() | (1 << (used % 8)));
      ++used;
    }
  }
};

// The frequency code of "bvx2" headers, from the format's table.
void putFrequency(Bits& bits, std::uint32_t f) {
  if (f < 2) {
    bits.put(0, 1), bits.put(f, 1);
  } else if (f < 4) {
    bits.put(1, 1), bits.put(0, 1), bits.put(f - 2, 1);
  } else if (f < 8) {
    bits.put(3, 2), bits.put(0, 1), bits.put(f - 4, 2);
  } else if (f < 24) {
    bits.put(7, 3), bits.put(0, 1), bits.put(f - 8, 4);
  } else {
    bits.put(15, 4), bits.put(f - 24, 10);
  }
}

// Frequencies (L, M, D, literals) of a block that decodes to "abcd": four literals, one
// per coder, each symbol owning a quarter of the literal states, and one triple with
// L = 4, M = 0, D = 1 whose symbols own all their states (so they read no bits).
std::vector<std::uint16_t> abcdFrequencies() {
  std::vector<std::uint16_t> freq(360, 0);
  freq[4] = 64;          // L symbol 4
  freq[20 + 0] = 64;     // M symbol 0
  freq[40 + 1] = 256;    // D symbol 1
  for (char c : {'a', 'b', 'c', 'd'}) freq[104 + static_cast<unsigned char>(c)] = 256;
  return freq;
}
// Literal payload: the four coders read 2 bits each (the next states, unused here);
// LMD payload: the 8 zero bytes every LMD payload starts with.
const Bytes abcdLiteralPayload("\x00", 1);
const Bytes abcdLMDPayload(8, '\0');

Bytes abcdV1Block() {
  Bytes b = "bvx1";
  for (std::uint32_t v : {4u, 9u, 4u, 1u, 1u, 8u, 0u}) appendLE32(b, v);  // raw … literal bits
  for (std::uint16_t s : {0, 256, 512, 768}) appendLE16(b, s);
  appendLE32(b, 0);  // LMD bits
  for (int i = 0; i < 3; ++i) appendLE16(b, 0);
  for (std::uint16_t f : abcdFrequencies()) appendLE16(b, f);
  appendLE16(b, 0);
  EXPECT_EQ(b.size(), 772u);
  return b + abcdLiteralPayload + abcdLMDPayload;
}

Bytes abcdV2Block() {
  Bits table;
  for (std::uint16_t f : abcdFrequencies()) putFrequency(table, f);
  const std::uint64_t headerSize = 32 + table.bytes.size();
  Bytes b = "bvx2";
  appendLE32(b, 4);
  appendLE64(b, 4 | (1ull << 20) | (1ull << 40) | (7ull << 60));
  appendLE64(b, 0 | (256ull << 10) | (512ull << 20) | (768ull << 30) | (8ull << 40) | (7ull << 60));
  appendLE64(b, headerSize);
  return b + table.bytes + abcdLiteralPayload + abcdLMDPayload;
}

Bytes rawBlock(ByteView bytes) {
  Bytes b = "bvx-";
  appendLE32(b, static_cast<std::uint32_t>(bytes.size()));
  return b + Bytes(bytes);
}

Bytes lzvnBlock(std::uint32_t rawBytes, ByteView payload) {
  Bytes b = "bvxn";
  appendLE32(b, rawBytes);
  appendLE32(b, static_cast<std::uint32_t>(payload.size()));
  return b + Bytes(payload);
}

const Bytes lzvnEnd("\x06\0\0\0\0\0\0\0", 8);

}  // namespace

TEST(LZFSE, DecodesPublishedStreams) {
  // Published test streams (written by Tests/Fuzz/make-seeds.py): "abc" 300 times as
  // one LZVN block, and 14,047 bytes as one "bvx2" block, known by their SHA-256.
  const Bytes basic = fileio::readFile(std::filesystem::path(VB_FIXTURES_DIR) / "lzfse/published-lzvn.lzfse");
  Bytes abc;
  for (int i = 0; i < 100; ++i) abc += "abc";
  EXPECT_EQ(LZFSE::decode(basic, 300), abc);
  EXPECT_FALSE(LZFSE::decode(basic, 299));
  EXPECT_FALSE(LZFSE::decode(basic, 301));

  const Bytes large = fileio::readFile(std::filesystem::path(VB_FIXTURES_DIR) / "lzfse/published-v2.lzfse");
  const std::optional<Bytes> decoded = LZFSE::decode(large, 14047);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(sha256Hex(*decoded), "73d3dd96ca2e2f0144a117019256d770ee7c6febeaee09b24956c723ae22b529");
}

TEST(LZFSE, DecodesHandMadeBlocksOfEveryKind) {
  // LZVN: "abc" with a 4-byte match 3 back, 2 more at the same distance, a 1-byte
  // literal, a no-op, a 16-byte literal, and a 17-byte match 4 back with a 14-bit distance
  // form; each instruction laid out by hand from the opcode table.
  Bytes lzvn("\xC8\x03" "abc" "\xF2", 6);
  lzvn += "\xE1" "x";
  lzvn += "\x0E";
  lzvn += Bytes("\xE0\x00", 2) + "0123456789ABCDEF";
  // 101LLMMM with L = 0, M − 3 = 14 = 0b01110: MMM = 0b011, low bits 0b10; distance 4.
  lzvn += Bytes("\xA3", 1) + static_cast<char>((4 << 2) | 2) + '\0';
  const std::string lzvnText = "abcabcabcx0123456789ABCDEF" + std::string("CDEFCDEFCDEFCDEFC");
  lzvn += lzvnEnd;

  struct Case {
    const char* name;
    Bytes stream;
    Bytes expected;
  };
  const std::vector<Case> cases = {
      {"end only", "bvx$", ""},
      {"uncompressed", rawBlock("hello") + "bvx$", "hello"},
      {"LZVN", lzvnBlock(static_cast<std::uint32_t>(lzvnText.size()), lzvn) + "bvx$", lzvnText},
      {"v1", abcdV1Block() + "bvx$", "abcd"},
      {"v2", abcdV2Block() + "bvx$", "abcd"},
      // Matches reach back into earlier blocks: 6 bytes from 10 back start in the first one.
      {"blocks together", rawBlock("xy") + abcdV1Block() + abcdV2Block() +
                              lzvnBlock(6, Bytes("\x18\x0A", 2) + lzvnEnd) + "bvx$",
       "xyabcdabcdxyabcd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LZFSE::decode(c.stream, c.expected.size()), c.expected) << c.name;
    EXPECT_FALSE(LZFSE::decode(c.stream.substr(0, c.stream.size() - 1), c.expected.size())) << c.name;
    EXPECT_FALSE(LZFSE::decode(c.stream + "x", c.expected.size())) << c.name;
  }
}

TEST(LZFSE, RefusesMalformedStreams) {
  Bytes v1 = abcdV1Block();
  auto patched = [&](std::size_t at, ByteView bytes) {
    Bytes b = v1;
    b.replace(at, bytes.size(), bytes);
    return b + "bvx$";
  };
  struct Case {
    const char* name;
    Bytes stream;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"no end block", rawBlock("abcd")},
      {"unknown magic", "bvx3" + Bytes(40, '\0') + "bvx$"},
      {"uncompressed block longer than the stream", "bvx-" + Bytes("\xFF\xFF\xFF\xFF", 4) + "abcdbvx$"},
      {"LZVN invalid opcode", lzvnBlock(4, Bytes("\xE4" "abcd\x1E", 6) + lzvnEnd) + "bvx$"},
      {"LZVN match before the output", lzvnBlock(7, Bytes("\x08\x05" "\xE4" "abcd", 7) + lzvnEnd) + "bvx$"},
      {"LZVN distance 0", lzvnBlock(7, Bytes("\xE4" "abcd\x00\x00", 7) + lzvnEnd) + "bvx$"},
      {"LZVN reused distance with none yet", lzvnBlock(4, Bytes("\xF4", 1) + lzvnEnd) + "bvx$"},
      {"LZVN without its end", lzvnBlock(4, "\xE4" "abcd") + "bvx$"},
      {"LZVN end inside the payload", lzvnBlock(4, Bytes("\xE4" "abcd", 5) + lzvnEnd + "\x0E") + "bvx$"},
      {"LZVN raw size wrong", lzvnBlock(5, Bytes("\xE4" "abcd", 5) + lzvnEnd) + "bvx$"},
      {"raw size wrong", patched(4, Bytes("\x05\0\0\0", 4))},
      {"literal count not a multiple of 4", patched(12, Bytes("\x03\0\0\0", 4))},
      {"literal count above the block limit", patched(12, Bytes("\x44\x9C\0\0", 4))},
      {"literal state out of range", patched(32, Bytes("\x00\x04", 2))},
      {"frequencies above the state count", patched(50 + 2 * 5, Bytes("\x01\x00", 2))},
      {"literal bits out of range", patched(28, Bytes("\xF7\xFF\xFF\xFF", 4))},
      {"literals need more bits than the payload holds", patched(28, Bytes("\xFF\xFF\xFF\xFF", 4))},
      {"literal payload overstated", patched(20, Bytes("\x02\0\0\0", 4))},
      {"v2 header size below its fixed part", [] {
         Bytes b = abcdV2Block();
         b.replace(24, 4, Bytes("\x10\0\0\0", 4));
         return b + "bvx$";
       }()},
      {"v2 header size with bytes to spare", [] {
         Bytes b = abcdV2Block();
         const std::uint32_t size = readLE32(b.data() + 24) + 1;
         Bytes le;
         appendLE32(le, size);
         b.replace(24, 4, le);
         b.insert(size - 1, 1, '\0');
         return b + "bvx$";
       }()},
  };
  for (const Case& c : cases) EXPECT_FALSE(LZFSE::decode(c.stream, 4)) << c.name;
  EXPECT_FALSE(LZFSE::decode(lzvnBlock(7, Bytes("\xE4" "abcd\x00\x00", 7) + lzvnEnd) + "bvx$", 7));
  // The recorded size bounds the output before anything is allocated for a block.
  EXPECT_FALSE(LZFSE::decode("bvx-" + Bytes("\xFF\xFF\xFF\x7F", 4) + "bvx$", 0xFFFFFFFFu));
  EXPECT_FALSE(LZFSE::decode(rawBlock("hello") + "bvx$", 4));
}

TEST(LZFSE, RoundTripsAndPicksTheBlockKind) {
  Bytes repeated(1 << 20, 'a');
  Bytes twoHalves = randomBytes(50000, 7);
  twoHalves += twoHalves;  // a repeat 50,000 bytes back, beyond deflate's window
  // After 200,000 bytes without a match the search steps far ahead; the repeat, at an
  // odd offset, is still found.
  Bytes lateRepeat = randomBytes(200000, 4);
  lateRepeat += lateRepeat.substr(12345, 60001);
  struct Case {
    const char* name;
    Bytes input;
    const char* firstMagic;
  };
  const std::vector<Case> cases = {
      {"empty", "", "bvx$"},
      {"one byte", "x", "bvx-"},
      {"short text", wordText(300), "bvxn"},
      {"just under the LZVN limit", wordText(4095), "bvxn"},
      {"at the LZVN limit", wordText(4096), "bvx2"},
      {"incompressible", randomBytes(100000, 3), "bvx-"},
      {"one byte repeated", repeated, "bvx2"},
      {"long-distance repeat", twoHalves, "bvx-"},
      {"repeat after a long literal run", lateRepeat, "bvx-"},
      // Past 40,000 literals and 10,000 triples: several compressed blocks.
      {"many blocks", wordText(600000), "bvx2"},
      {"literal block limit", randomBytes(40000, 9) + wordText(20000), "bvx-"},
  };
  for (const Case& c : cases) {
    const Bytes stream = encoded(c.input);
    EXPECT_EQ(stream.substr(0, 4), c.firstMagic) << c.name;
    EXPECT_EQ(stream.substr(stream.size() - 4), "bvx$") << c.name;
    EXPECT_EQ(LZFSE::decode(stream, c.input.size()), c.input) << c.name;
    if (!c.input.empty()) {
      EXPECT_FALSE(LZFSE::decode(stream, c.input.size() - 1)) << c.name;
    }
    EXPECT_FALSE(LZFSE::decode(stream, c.input.size() + 1)) << c.name;
    // Room of the stream's length is enough; a byte less stops the encoding.
    Bytes room(stream.size(), '\0');
    EXPECT_EQ(LZFSE::encode(c.input, room), stream.size()) << c.name;
    EXPECT_EQ(room, stream) << c.name;
    EXPECT_FALSE(LZFSE::encode(c.input, std::span(room).first(stream.size() - 1))) << c.name;
  }
  EXPECT_LT(encoded(repeated).size(), 2000u);
  EXPECT_LT(encoded(twoHalves).size(), 60000u);
  EXPECT_LT(encoded(lateRepeat).size(), 200000u + 1000u);
  EXPECT_LT(encoded(wordText(600000)).size(), 600000u / 3);
}

// Stored records are compared and deduplicated by their bytes: the stream of an input
// is fixed, whatever was encoded before it and on whichever thread (the match tables
// are kept between searches).
TEST(LZFSE, TheStreamOfAnInputNeverChanges) {
  const Bytes big = wordText(600000);
  const Bytes small = wordText(3000, 8);
  const std::string bigDigest = "07e32a455cc66c23a4ccf57f984f8f425ee4374442efb1c042bddc34aa4ffc7a";
  const std::string smallDigest = "7ed54ba99116b6449900250fcbab444f561de97f264b157bde31c8ef4a108740";
  EXPECT_EQ(sha256Hex(encoded(big)), bigDigest);
  EXPECT_EQ(sha256Hex(encoded(small)), smallDigest);
  encoded(randomBytes(300000, 12));
  encoded(wordText(5000, 13));
  EXPECT_EQ(sha256Hex(encoded(small)), smallDigest);
  EXPECT_EQ(sha256Hex(encoded(big)), bigDigest);
  std::vector<std::string> digests(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < digests.size(); ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 3; ++i) digests[t] = sha256Hex(encoded(t % 2 ? small : wordText(200000, 14)));
    });
  for (std::thread& t : threads) t.join();
  const std::string middle = sha256Hex(encoded(wordText(200000, 14)));
  for (std::size_t t = 0; t < digests.size(); ++t) EXPECT_EQ(digests[t], t % 2 ? smallDigest : middle);
}

TEST(LZFSE, DamagedStreamsFailOrKeepTheirSize) {
  for (const Bytes& input : {wordText(1000, 1), wordText(12000, 2)}) {
    const Bytes stream = encoded(input);
    for (std::size_t n = 0; n < stream.size(); ++n)
      ASSERT_FALSE(LZFSE::decode(stream.substr(0, n), input.size())) << n;
    // Nothing in the format checks the content: a flip may decode, but never to another size.
    for (std::size_t at = 0; at < stream.size(); ++at) {
      for (char mask : {'\x01', '\x80', '\xFF'}) {
        Bytes damaged = stream;
        damaged[at] = static_cast<char>(damaged[at] ^ mask);
        const std::optional<Bytes> out = LZFSE::decode(damaged, input.size());
        if (out) {
          ASSERT_EQ(out->size(), input.size()) << at;
        }
      }
    }
  }
}

}  // namespace vb
