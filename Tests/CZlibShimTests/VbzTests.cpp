/*
 * Runs compression and decompression through the shim, using reproducible text as input, and
 * compares exact return values. Streams come either from the shim's own deflate or straight from
 * zlib and bzip2, so the decoders also meet data the shim did not make. A result of zero or more
 * is a byte count and a negative one names the failure; the numbers mean different things for
 * inflate and for bunzip2. The helpers check their own library calls with EXPECT, which records a
 * failure without ending the test. The sliced inflate is held to the whole-buffer inflate, with a
 * callback collecting what it hands over.
 */
#include <gtest/gtest.h>

#include <bzlib.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "CZlibShim/vbz.h"

namespace {

const uint8_t* u8(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The generator is seeded anew with the same number on each call, so equal lengths give equal text
// and a shorter text is a prefix of a longer one. That is why sampleText(500) works as a
// dictionary for sampleText(3000): the stream can refer back to it from its first byte.
std::string sampleText(std::size_t n) {
  std::string s;
  std::mt19937 rng(7);
  const char* words[] = {"Subject: ", "Hello ", "archive ", "message ", "\r\n", "Received: "};
  while (s.size() < n) s += words[rng() % 6];
  // The loop adds whole words and can run past n, so the tail is cut to get the exact length. With
  // n = 0 the loop never runs and the text is empty.
  s.resize(n);
  return s;
}

std::string deflated(const std::string& in, const std::string& dict = {}) {
  // Sized by the shim's own bound for the input alone, even when a dictionary is used, so a bound
  // that is too low shows up here as a failed deflate.
  std::vector<uint8_t> out(vbz_deflate_bound(in.size()));
  int64_t k = vbz_deflate(u8(in), in.size(), out.data(), out.size(),
                          dict.empty() ? nullptr : u8(dict), dict.size(), 9);
  EXPECT_GT(k, 0);
  return std::string(reinterpret_cast<char*>(out.data()), static_cast<std::size_t>(k));
}

// `in` deflated at `level`; windowBits -15 gives a raw stream (no zlib header), 31 a gzip one.
std::string deflatedWith(const std::string& in, int level, int windowBits) {
  // Zeroing the struct leaves the allocator hooks null, which tells zlib to use its default ones.
  // It has to happen before deflateInit2 reads them.
  z_stream s{};
  deflateInit2(&s, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // The bound is asked for after deflateInit2 because it depends on the level and wrapper chosen
  // there. One deflate call must be able to finish, so the buffer has to hold the whole stream.
  std::string out(deflateBound(&s, in.size()) + 32, '\0');
  s.next_in = (Bytef*)in.data();
  s.avail_in = in.size();
  s.next_out = (Bytef*)out.data();
  s.avail_out = out.size();
  // All input is present and Z_FINISH asks for the end of the stream, so Z_STREAM_END is the one
  // good answer; Z_OK would mean the output ran out first.
  EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

std::string rawDeflated(const std::string& in) { return deflatedWith(in, 9, -15); }
std::string gzipped(const std::string& in) { return deflatedWith(in, 6, 31); }

std::string bzipped(const std::string& in) {
  // bzip2 can make incompressible data slightly larger, hence the extra hundredth plus a fixed
  // margin: 10000 bytes of input get 10000 + 100 + 700 = 10800.
  std::string out(in.size() + in.size() / 100 + 700, '\0');
  // Goes in as the capacity of the buffer and comes back as the compressed length, which the
  // resize below then uses.
  unsigned int len = out.size();
  EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &len, const_cast<char*>(in.data()), in.size(), 9,
                                     0, 0),
            BZ_OK);
  out.resize(len);
  return out;
}

}  // namespace

TEST(Vbz, Crc32KnownValues) {
  // The temporary string lives until the end of the full expression, so the pointer taken from it
  // stays valid during the call.
  EXPECT_EQ(vbz_crc32(0, u8(std::string("abc")), 3), 0x352441C2u);
  EXPECT_EQ(vbz_crc32(0, nullptr, 0), 0u);
  // Zero length with a real pointer leaves the running value as it was; the last expectation of
  // this test shows that a null pointer resets it instead.
  EXPECT_EQ(vbz_crc32(0x352441C2u, u8(std::string("abc")), 0), 0x352441C2u);
  // Continuing from a running value equals one pass over the whole buffer.
  std::string text = sampleText(1000);
  uint32_t a = vbz_crc32(0, u8(text), 400);
  EXPECT_EQ(vbz_crc32(a, u8(text) + 400, 600), vbz_crc32(0, u8(text), 1000));
  // A NULL buffer is zlib's way to ask for the initial value, whatever the running one.
  EXPECT_EQ(vbz_crc32(a, nullptr, 0), 0u);
}

TEST(Vbz, DeflateOfEmptyInputIsTheFixedEightByteStream) {
  uint8_t out[64];
  int64_t k = vbz_deflate(u8(std::string()), 0, out, sizeof out, nullptr, 0, 9);
  ASSERT_EQ(k, 8);
  const uint8_t expected[] = {0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
  // The bytes contain zeros, so both strings are built with an explicit length of 8; a plain C
  // string comparison would stop at the first zero.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 8),
            std::string(reinterpret_cast<const char*>(expected), 8));
}

TEST(Vbz, DeflateFitsTheBoundWithAndWithoutDictionaryAndRefusesATinyOutput) {
  std::mt19937 rng(1);
  std::string random(5000, '\0');
  // Random bytes hardly compress, which pushes the output towards the bound. The seed is fixed, so
  // a failure can be repeated.
  for (auto& c : random) c = static_cast<char>(rng());
  std::string dict = sampleText(2000);
  // The three inputs cover data that does not shrink, repetitive text longer than deflate's 32 KB
  // window, and a single byte, where the stream's fixed overhead outweighs the data.
  for (const std::string& in : {random, sampleText(70000), std::string("x")}) {
    for (const std::string& d : {std::string(), dict}) {
      std::vector<uint8_t> out(vbz_deflate_bound(in.size()));
      int64_t k = vbz_deflate(u8(in), in.size(), out.data(), out.size(),
                              d.empty() ? nullptr : u8(d), d.size(), 9);
      ASSERT_GT(k, 0);
      // Exactly as large as the original, so this also shows that inflate needs no spare byte to
      // recognise the end of a stream.
      std::string back(in.size(), '\0');
      EXPECT_EQ(vbz_inflate(out.data(), k, reinterpret_cast<uint8_t*>(back.data()), back.size(),
                            d.empty() ? nullptr : u8(d), d.size()),
                static_cast<int64_t>(in.size()));
      EXPECT_EQ(back, in);
    }
    uint8_t one[1];
    // An output that cannot hold the stream is refused with a code, not with the count of bytes
    // that did fit.
    EXPECT_EQ(vbz_deflate(u8(in), in.size(), one, 1, nullptr, 0, 9), -5);
  }
  uint8_t out[64];
  // Level 10 lies just outside zlib's range of 0 to 9. Ten input bytes fit easily into 64, so the
  // refusal comes from the level and not from the space.
  EXPECT_EQ(vbz_deflate(u8(random), 10, out, sizeof out, nullptr, 0, 10), -2);
}

TEST(Vbz, InflateNeedsTheRightDictionary) {
  std::string text = sampleText(3000);
  std::string dict = sampleText(500);
  std::string other = dict;
  // Flipping one bit keeps the length but changes the checksum by which a zlib stream names its
  // dictionary, so the near-identical dictionary is still turned down.
  other[10] ^= 1;
  std::string stream = deflated(text, dict);
  std::string out(text.size(), '\0');
  auto* o = reinterpret_cast<uint8_t*>(out.data());
  EXPECT_EQ(vbz_inflate(u8(stream), stream.size(), o, out.size(), nullptr, 0), -3);
  // A valid pointer with length 0 counts as no dictionary and gives the same code as the null
  // pointer above.
  EXPECT_EQ(vbz_inflate(u8(stream), stream.size(), o, out.size(), u8(dict), 0), -3);
  EXPECT_EQ(vbz_inflate(u8(stream), stream.size(), o, out.size(), u8(other), other.size()), -3);
  EXPECT_EQ(vbz_inflate(u8(stream), stream.size(), o, out.size(), u8(dict), dict.size()),
            static_cast<int64_t>(text.size()));
  EXPECT_EQ(out, text);
  // A dictionary offered for a stream that does not name one is ignored.
  std::string plain = deflated(text);
  EXPECT_EQ(vbz_inflate(u8(plain), plain.size(), o, out.size(), u8(dict), dict.size()),
            static_cast<int64_t>(text.size()));
}

TEST(Vbz, InflateReportsShortOutputAndCutOrDamagedStreams) {
  std::string text = sampleText(3000);
  std::string stream = deflated(text);
  // Ten spare bytes keep lack of space from being the reason for the failures below; the
  // short-output case passes its own smaller size, 2999 for 3000 bytes of text.
  std::string out(text.size() + 10, '\0');
  auto* o = reinterpret_cast<uint8_t*>(out.data());
  EXPECT_EQ(vbz_inflate(u8(stream), stream.size(), o, text.size() - 1, nullptr, 0), -5);
  // A stream cut short is damage, never a short success.
  EXPECT_EQ(vbz_inflate(u8(stream), stream.size() / 2, o, out.size(), nullptr, 0), -3);
  // One byte less cuts into the checksum trailer only. The text itself can be complete by then,
  // yet the result must still be an error.
  EXPECT_EQ(vbz_inflate(u8(stream), stream.size() - 1, o, out.size(), nullptr, 0), -3);
  std::string damaged = stream;
  damaged[damaged.size() - 2] ^= 0x55;  // Adler-32 trailer
  EXPECT_EQ(vbz_inflate(u8(damaged), damaged.size(), o, out.size(), nullptr, 0), -3);
  // Just the sign is checked for arbitrary bytes, leaving open which error code they produce.
  EXPECT_LT(vbz_inflate(u8(std::string("garbage!")), 8, o, out.size(), nullptr, 0), 0);
}

namespace {

// What an inflate that hands its output over in slices was given.
struct Taken {
  std::string bytes;
  int calls = 0;
  int stopAt = 0;  // the call that answers "stop"; 0 for none
};

// The callback passed to the sliced inflate: it appends the slice to the record behind `context`
// and answers 1 to go on or 0 to stop. Bytes are copied because the caller reuses the slice
// buffer.
int take(void* context, const uint8_t* bytes, uint64_t length) {
  auto& taken = *static_cast<Taken*>(context);
  taken.bytes.append(reinterpret_cast<const char*>(bytes), length);
  // The count is raised before comparing, so calls are numbered from 1 and a stopAt of 0 never
  // matches. The slice of the stopping call has already been appended.
  return ++taken.calls == taken.stopAt ? 0 : 1;
}

}  // namespace

// In slices of any length, inflating gives what the one-call inflate gives: the bytes, a
// short output, a cut or damaged stream, a missing dictionary.
TEST(Vbz, InflateInSlicesGivesWhatTheWholeInflateGives) {
  const std::string text = sampleText(30000);
  const std::string dict = sampleText(500);
  const std::string withDictionary = deflated(text, dict);
  const std::string plain = deflated(text);
  std::string damaged = plain;
  damaged[damaged.size() - 2] ^= 0x55;
  struct Case {
    std::string stream;
    // The limit on the total output, independent of the slice length. The cases use one byte too
    // many, one too few and an exact fit.
    std::size_t room;
    std::string dictionary;
  };
  const std::vector<Case> cases{{plain, text.size() + 1, ""},          {plain, text.size() - 1, ""},
                                {plain.substr(0, plain.size() / 2), text.size() + 1, ""},
                                {damaged, text.size() + 1, ""},        {withDictionary, text.size() + 1, dict},
                                {withDictionary, text.size() + 1, ""}, {plain, text.size(), ""}};
  for (const Case& c : cases) {
    std::string whole(c.room, '\0');
    const uint8_t* dictionary = c.dictionary.empty() ? nullptr : u8(c.dictionary);
    // The expected result, error codes included, is taken from the whole-buffer call rather than
    // written out, so the two functions cannot drift apart unnoticed.
    const int64_t expected = vbz_inflate(u8(c.stream), c.stream.size(), reinterpret_cast<uint8_t*>(whole.data()),
                                         c.room, dictionary, c.dictionary.size());
    for (uint64_t length : {1ull, 7ull, 4096ull}) {
      std::vector<uint8_t> slice(length);
      Taken taken;
      EXPECT_EQ(vbz_inflate_into(u8(c.stream), c.stream.size(), c.room, dictionary, c.dictionary.size(), slice.data(),
                                 length, take, &taken),
                expected)
          << "slice " << length << ", room " << c.room;
      // On failure some slices may already have been delivered, so the collected bytes are
      // compared only for a successful result.
      if (expected >= 0) {
        EXPECT_EQ(taken.bytes, whole.substr(0, static_cast<std::size_t>(expected)));
        // A lower bound, since a slice holds at most `length` bytes: 30000 bytes in slices of 7
        // need at least 30000 / 7 = 4285 calls, the remainder being dropped by the division.
        EXPECT_GE(taken.calls, static_cast<int>(expected / static_cast<int64_t>(length)));
      }
    }
  }
}

// Asked to stop, the inflate ends after the slice it handed over, with no length that
// could pass for the whole.
TEST(Vbz, InflateInSlicesStopsWhenAsked) {
  const std::string text = sampleText(30000);
  const std::string stream = deflated(text);
  std::vector<uint8_t> slice(1000);
  Taken taken;
  // Three slices of 1000 bytes give exactly the first 3000 bytes of text, so a fourth delivery or
  // a lost slice would be noticed.
  taken.stopAt = 3;
  EXPECT_EQ(vbz_inflate_into(u8(stream), stream.size(), text.size() + 1, nullptr, 0, slice.data(), slice.size(), take,
                             &taken),
            VBZ_STOPPED);
  EXPECT_EQ(taken.calls, 3);
  EXPECT_EQ(taken.bytes, text.substr(0, 3000));
}

TEST(Vbz, RawInflateYieldsPartialOutputButWholeRefusesIt) {
  std::string text = sampleText(20000);
  std::string raw = rawDeflated(text);
  std::string out(text.size(), '\0');
  auto* o = reinterpret_cast<uint8_t*>(out.data());
  EXPECT_EQ(vbz_inflate_raw(u8(raw), raw.size(), o, out.size()), static_cast<int64_t>(text.size()));
  EXPECT_EQ(out, text);
  // A raw stream has no trailer to prove completeness. This call returns the count of bytes
  // decoded so far, and those bytes must be a true prefix of the text.
  int64_t partial = vbz_inflate_raw(u8(raw), raw.size() / 2, o, out.size());
  EXPECT_GT(partial, 0);
  EXPECT_LT(partial, static_cast<int64_t>(text.size()));
  EXPECT_EQ(out.substr(0, partial), text.substr(0, partial));

  EXPECT_EQ(vbz_inflate_raw_whole(u8(raw), raw.size() / 2, o, out.size()), -3);
  EXPECT_EQ(vbz_inflate_raw_whole(u8(raw), raw.size(), o, out.size() - 1), -5);
  EXPECT_EQ(vbz_inflate_raw_whole(u8(raw), raw.size(), o, out.size()),
            static_cast<int64_t>(text.size()));
  // A size of 2^32 is one more than zlib's 32-bit counters can hold, so it is refused with its own
  // code instead of being truncated to 0.
  EXPECT_EQ(vbz_inflate_raw_whole(u8(raw), raw.size(), o, uint64_t{1} << 32), -4);
  // The claimed input is far larger than the real buffer, so this relies on the length being
  // refused before anything is read.
  EXPECT_EQ(vbz_inflate_gzip_whole(u8(raw), uint64_t{1} << 32, o, out.size()), -4);
}

TEST(Vbz, GzipWholeAcceptsGzipOnly) {
  std::string text = sampleText(5000);
  std::string gz = gzipped(text);
  std::string out(text.size(), '\0');
  auto* o = reinterpret_cast<uint8_t*>(out.data());
  EXPECT_EQ(vbz_inflate_gzip_whole(u8(gz), gz.size(), o, out.size()),
            static_cast<int64_t>(text.size()));
  EXPECT_EQ(out, text);
  std::string zl = deflated(text);
  // The same deflate data in a zlib wrapper is an error here; the wrapper is not detected
  // automatically.
  EXPECT_EQ(vbz_inflate_gzip_whole(u8(zl), zl.size(), o, out.size()), -3);
  std::string badTrailer = gz;
  // A gzip trailer is four CRC bytes followed by four length bytes, so the sixth byte from the end
  // falls inside the CRC.
  badTrailer[badTrailer.size() - 6] ^= 1;  // CRC-32 in the trailer
  EXPECT_EQ(vbz_inflate_gzip_whole(u8(badTrailer), badTrailer.size(), o, out.size()), -3);
}

TEST(Vbz, Bunzip2) {
  std::string text = sampleText(10000);
  std::string bz = bzipped(text);
  std::string out(text.size(), '\0');
  auto* o = reinterpret_cast<uint8_t*>(out.data());
  EXPECT_EQ(vbz_bunzip2(u8(bz), bz.size(), o, out.size()), static_cast<int64_t>(text.size()));
  EXPECT_EQ(out, text);
  // The numbers follow a different scheme from the inflate calls: -8 is a full output buffer here,
  // while -5, which means short output there, stands for input without the bzip2 signature.
  EXPECT_EQ(vbz_bunzip2(u8(bz), bz.size(), o, 100), -8);
  std::string notBz = "this is not bzip2 at all";
  EXPECT_EQ(vbz_bunzip2(u8(notBz), notBz.size(), o, out.size()), -5);
  EXPECT_EQ(vbz_bunzip2(u8(bz), bz.size(), o, uint64_t{1} << 32), -3);
}
