/*
 * Holds the growing output buffer that decoding writes into, and turns bytes into LZVN
 * instructions and back. The encoder walks the input once, takes matches from LZMatchFinder and
 * writes the bytes between two matches as literals. The decoder replays those instructions onto an
 * LZOutput, where a match copies from what is already there. Both sides carry the last distance
 * from one instruction to the next, starting at 0, so the order of instructions matters. Failures
 * in decoding come back as false, and may leave part of the payload's output appended.
 */
#include "ArchiveStore/Storage/LZVN.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ArchiveStore/Storage/LZMatchFinder.h"

namespace vb {

// size_ counts the bytes produced, while bytes_.size() is the storage opened so far. size_ never
// passes limit_, so the subtraction cannot wrap, whereas size_ + count could for a huge count.
bool LZOutput::makeRoom(std::size_t count) {
  if (count > limit_ - size_) return false;
  const std::size_t needed = size_ + count;
  if (needed > bytes_.size()) {
    // Growing by as much as there is, up to a megabyte, keeps appends cheap (beyond the
    // room kept the string doubles its own); the limit caps what a damaged stream can claim.
    constexpr std::size_t growthSlice = std::size_t{1} << 20;
    const std::size_t next =
        std::max<std::size_t>({needed, bytes_.size() + std::min(bytes_.size(), growthSlice), 1 << 16});
    bytes_.resize(std::min(next, limit_));
  }
  return true;
}

bool LZOutput::appendLiteral(const char* bytes, std::size_t count) {
  if (!makeRoom(count)) return false;
  if (count != 0) std::memcpy(bytes_.data() + size_, bytes, count);
  size_ += count;
  return true;
}

// Room is made before the pointers are taken, because the resize may move the storage.
bool LZOutput::appendMatch(std::size_t distance, std::size_t count) {
  if (distance == 0 || distance > size_ || !makeRoom(count)) return false;
  char* out = bytes_.data() + size_;
  const char* from = out - distance;
  // With distance 1 and count 4 after "a", only the forward byte loop gives "aaaa".
  if (distance >= count) {
    std::memcpy(out, from, count);
  } else {
    // Overlapping: each byte may be one this match has just written.
    for (std::size_t i = 0; i < count; ++i) out[i] = from[i];
  }
  size_ += count;
  return true;
}

// Drops the storage that was opened but not filled.
Bytes LZOutput::take() && {
  bytes_.resize(size_);
  return std::move(bytes_);
}

namespace LZVN {
namespace {

constexpr std::size_t maxDistance = 0xFFFF;
constexpr std::size_t smallDistanceLimit = 6 * 256;     // LLMMMDDD with DDD 0..5
constexpr std::size_t mediumDistanceLimit = 1 << 14;    // 101LLMMM
constexpr std::size_t mediumMatchLimit = 34;
constexpr std::uint8_t endOpcode = 0x06;
constexpr std::size_t endInstructionSize = 8;

void put(Bytes& out, unsigned byte) { out.push_back(static_cast<char>(byte)); }

// Literal-only and match-only runs share one layout: the length in the opcode for 1–15,
// or a length byte biased by 16 for up to 271. literals is null for a match run.
void emitRuns(unsigned opcode, std::size_t length, const char* literals, Bytes& out) {
  while (length > 0) {
    // 271 is 255 + 16, the most a length byte can say. A run of 300 becomes 271 and then 29, whose
    // length byte is 13.
    const std::size_t n = std::min<std::size_t>(length, 271);
    if (n >= 16) {
      put(out, opcode);
      put(out, static_cast<unsigned>(n - 16));
    } else {
      put(out, opcode | static_cast<unsigned>(n));
    }
    if (literals) {
      out.append(literals, n);
      literals += n;
    }
    length -= n;
  }
}

// literals (any count), then a match of length >= 3 at distance.
void emitMatch(const char* literals, std::size_t literalCount, std::size_t length, std::size_t distance,
               std::size_t previousDistance, Bytes& out) {
  // Up to 3 literal bytes ride along with the match instruction; longer runs go first.
  const std::size_t attached = literalCount > 3 ? 0 : literalCount;
  emitRuns(0xE0, literalCount - attached, literals, out);
  literals += literalCount - attached;
  const auto L = static_cast<unsigned>(attached);
  // Without literals the short form for a repeated distance is not available: its opcodes with LL
  // = 0 mean the end, no operation or nothing valid.
  if (distance == previousDistance && L == 0) {
    emitRuns(0xF0, length, nullptr, out);
    return;
  }
  // The cap keeps MMM out of opcodes with another meaning: with L = 3, a length of 5 would give
  // 0xD0 or above, which is invalid.
  std::size_t first = std::min<std::size_t>(length, 10 - 2 * L);
  if (distance == previousDistance) {
    put(out, (L << 6) | static_cast<unsigned>((first - 3) << 3) | 6);
  } else if (distance < smallDistanceLimit) {
    put(out, (L << 6) | static_cast<unsigned>((first - 3) << 3) | static_cast<unsigned>(distance >> 8));
    put(out, static_cast<unsigned>(distance & 0xFF));
  } else if (distance < mediumDistanceLimit && length <= mediumMatchLimit) {
    // This form holds the whole match, so no run follows. Distance 2000 and length 20 give m = 17
    // and x = 8001, which decode as 8001 >> 2 = 2000 and 16 + 1 + 3 = 20.
    first = length;
    const auto m = static_cast<unsigned>(length - 3);
    put(out, 0xA0 | (L << 3) | (m >> 2));
    const auto x = static_cast<unsigned>((distance << 2) | (m & 3));
    put(out, x & 0xFF);
    put(out, x >> 8);
  } else {
    put(out, (L << 6) | static_cast<unsigned>((first - 3) << 3) | 7);
    put(out, static_cast<unsigned>(distance & 0xFF));
    put(out, static_cast<unsigned>(distance >> 8));
  }
  out.append(literals, attached);
  // The rest of a long match repeats the distance just written.
  emitRuns(0xF0, length - first, nullptr, out);
}

}  // namespace

void encode(ByteView input, Bytes& out) {
  LZMatchFinder finder(input, maxDistance, 8);
  std::size_t pos = 0;
  std::size_t literalStart = 0;
  std::size_t previousDistance = 0;
  while (pos < input.size()) {
    const LZMatchFinder::Match match = finder.findAndInsert(pos, input.size() - pos);
    if (match.length == 0) {
      ++pos;
      continue;
    }
    emitMatch(input.data() + literalStart, pos - literalStart, match.length, match.distance,
              previousDistance, out);
    previousDistance = match.distance;
    // Positions inside the match are recorded too, so that later matches can start there.
    for (std::size_t i = pos + 1; i < pos + match.length; ++i) finder.insert(i);
    pos += match.length;
    literalStart = pos;
  }
  emitRuns(0xE0, input.size() - literalStart, input.data() + literalStart, out);
  put(out, endOpcode);
  out.append(endInstructionSize - 1, '\0');
}

bool decode(ByteView payload, std::size_t rawBytes, LZOutput& out) {
  // Checked before the addition, so end cannot overflow or pass the output's limit.
  if (rawBytes > out.limit() - out.size()) return false;
  const std::size_t end = out.size() + rawBytes;
  const auto* p = reinterpret_cast<const std::uint8_t*>(payload.data());
  const std::size_t n = payload.size();
  std::size_t i = 0;
  std::size_t distance = 0;  // none yet: a match that reuses it fails
  while (i < n) {
    const unsigned op = p[i];
    std::size_t size = 1;  // opcode and its operand bytes
    std::size_t L = 0;
    std::size_t M = 0;
    // Must be tested before the general form below, which would reject this opcode as a reused
    // distance without literals.
    if (op == endOpcode) return i + endInstructionSize == n && out.size() == end;
    if (op == 0x0E || op == 0x16) {
      ++i;
      continue;
    }
    if (op >= 0xF0) {
      M = op & 0x0F;
      if (op == 0xF0) {
        if (i + 1 >= n) return false;
        M = p[i + 1] + 16u;
        size = 2;
      }
    } else if (op >= 0xE0) {
      L = op & 0x0F;
      if (op == 0xE0) {
        if (i + 1 >= n) return false;
        L = p[i + 1] + 16u;
        size = 2;
      }
    } else if (op >= 0xA0 && op < 0xC0) {
      if (i + 2 >= n) return false;
      const unsigned x = p[i + 1] | (p[i + 2] << 8);
      L = (op >> 3) & 3;
      M = (((op & 7u) << 2) | (x & 3u)) + 3;
      distance = x >> 2;
      size = 3;
    } else if ((op >= 0x70 && op < 0x80) || op >= 0xD0) {
      return false;
    } else {
      L = op >> 6;
      M = ((op >> 3) & 7u) + 3;
      const unsigned low = op & 7u;
      if (low == 6) {
        if (L == 0) return false;  // 0x1E … 0x3E
      } else if (low == 7) {
        if (i + 2 >= n) return false;
        distance = p[i + 1] | (p[i + 2] << 8);
        size = 3;
      } else {
        if (i + 1 >= n) return false;
        distance = (low << 8) | p[i + 1];
        size = 2;
      }
    }
    // The operand checks above keep i + size within n, and out.size() never passes end, so neither
    // subtraction wraps. Passing here also means appendLiteral has room, so its result is not
    // needed.
    if (L > n - i - size || L + M > end - out.size()) return false;
    out.appendLiteral(payload.data() + i + size, L);
    i += size + L;
    // Literals go first because the match may reach into them. A literal-only instruction skips
    // the call, which would fail while distance is still 0.
    if (M != 0 && !out.appendMatch(distance, M)) return false;
  }
  return false;  // no end instruction
}

}  // namespace LZVN
}  // namespace vb
