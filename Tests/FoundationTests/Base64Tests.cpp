#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Foundation/Base64.h"
#include "Foundation/StrictBase64.h"

using namespace vb;

namespace {

// The lenient rules one character at a time, as plainly as they can be written: what
// the group-at-a-time decoder must agree with.
Bytes referenceDecode(ByteView text, bool urlSafe) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Bytes out;
  std::uint32_t acc = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    int v = static_cast<int>(alphabet.find(c));
    if (urlSafe && c == '-') v = 62;
    if (urlSafe && c == '_') v = 63;
    if (v < 0) continue;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    if (++count == 4) {
      out += static_cast<char>(acc >> 16);
      out += static_cast<char>(acc >> 8);
      out += static_cast<char>(acc);
      acc = 0;
      count = 0;
    }
  }
  if (count == 2) out += static_cast<char>(acc >> 4);
  if (count == 3) {
    out += static_cast<char>(acc >> 10);
    out += static_cast<char>(acc >> 2);
  }
  return out;
}

Bytes wrapped(const std::string& b64, std::size_t lineLength, std::string_view eol) {
  Bytes out;
  for (std::size_t i = 0; i < b64.size(); i += lineLength) {
    out += b64.substr(i, lineLength);
    out += eol;
  }
  return out;
}

Bytes randomBytes(std::size_t n, std::mt19937& rng) {
  Bytes b(n, '\0');
  for (char& c : b) c = static_cast<char>(rng());
  return b;
}

}  // namespace

TEST(Base64, EncodesTheStandardVectors) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFF\xFE", "//4="},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(base64::encodedLength(plain.size()), encoded.size());
    std::string out(encoded.size(), '?');
    base64::encodeInto(plain, out.data());
    EXPECT_EQ(out, encoded);
    EXPECT_EQ(strictbase64::encode(plain), encoded);
  }
}

// Mail bodies as they come: line lengths and ends, padding or none, stray characters,
// text after the padding, lengths around the decoder's internal buffer.
TEST(Base64, LenientDecodingMatchesTheCharacterRules) {
  std::mt19937 rng(27);
  std::vector<Bytes> bodies;
  for (std::size_t size : {0, 1, 2, 3, 4, 5, 57, 58, 2303, 2304, 2305, 3072, 4100, 20000}) {
    const Bytes data = randomBytes(size, rng);
    const std::string b64 = strictbase64::encode(data);
    for (std::size_t lineLength : {4, 64, 76, 998})
      for (std::string_view eol : {"\r\n", "\n"}) {
        const Bytes body = wrapped(b64, lineLength, eol);
        bodies.push_back(body);
        EXPECT_EQ(base64::decodeLenient(body, base64::Alphabet::standard), data) << size << " " << lineLength;
      }
    std::string unpadded = b64;
    while (!unpadded.empty() && unpadded.back() == '=') unpadded.pop_back();
    bodies.push_back(unpadded);
    bodies.push_back(unpadded + "Q");                        // a single left-over character
    bodies.push_back(b64 + "\r\n--boundary--\r\n");          // text after the padding
    bodies.push_back(b64 + "=QUJD");
    bodies.push_back("\r\n" + b64.substr(0, b64.size() / 2) + "=" + b64.substr(b64.size() / 2));
    Bytes stray = wrapped(b64, 76, "\r\n");
    for (std::size_t i = 0; i < stray.size(); i += 1 + rng() % 50)
      stray.insert(i, 1, " .\t\x80\xFF-_!"[rng() % 9]);
    bodies.push_back(stray);
  }
  for (const Bytes& body : bodies) {
    EXPECT_EQ(base64::decodeLenient(body, base64::Alphabet::standard), referenceDecode(body, false));
    EXPECT_EQ(base64::decodeLenient(body, base64::Alphabet::standardAndURLSafe), referenceDecode(body, true));
  }
  // Bytes of every value, anywhere.
  for (int i = 0; i < 300; ++i) {
    const Bytes noise = randomBytes(rng() % 9000, rng);
    EXPECT_EQ(base64::decodeLenient(noise, base64::Alphabet::standard), referenceDecode(noise, false));
    EXPECT_EQ(base64::decodeLenient(noise, base64::Alphabet::standardAndURLSafe), referenceDecode(noise, true));
  }
}
