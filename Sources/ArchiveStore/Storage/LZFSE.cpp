#include "ArchiveStore/Storage/LZFSE.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "ArchiveStore/Storage/LZMatchFinder.h"
#include "ArchiveStore/Storage/LZVN.h"

namespace vb::LZFSE {
namespace {

constexpr std::uint32_t endMagic = 0x24787662;         // "bvx$"
constexpr std::uint32_t uncompressedMagic = 0x2d787662;  // "bvx-"
constexpr std::uint32_t lzvnMagic = 0x6e787662;        // "bvxn"
constexpr std::uint32_t v1Magic = 0x31787662;          // "bvx1"
constexpr std::uint32_t v2Magic = 0x32787662;          // "bvx2"

constexpr std::size_t lzvnThreshold = 4096;
constexpr std::size_t maxTriples = 10000;
constexpr std::size_t maxLiterals = 4 * maxTriples;
constexpr std::size_t v1HeaderSize = 772;
constexpr std::size_t v2FixedSize = 32;
constexpr std::size_t lmdPadding = 8;
// Longest match one search returns; a longer run continues with the next search.
constexpr std::size_t searchLengthLimit = 1 << 16;
constexpr std::size_t uncompressedBlockLimit = std::size_t{1} << 30;
// Literal runs: the search step grows by one every 2^skipShift searches without a match.
constexpr int skipShift = 5;
constexpr std::size_t maxSkip = 64;

constexpr int lSymbols = 20;
constexpr int mSymbols = 20;
constexpr int dSymbols = 64;
constexpr int literalSymbols = 256;
constexpr int lStates = 64;
constexpr int mStates = 64;
constexpr int dStates = 256;
constexpr int literalStates = 1024;
constexpr int frequencyCount = lSymbols + mSymbols + dSymbols + literalSymbols;

constexpr std::uint32_t maxL = 315;
constexpr std::uint32_t maxM = 2359;
constexpr std::uint32_t maxD = maxDistance;

constexpr std::array<std::uint8_t, lSymbols> lExtraBits{0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                        0, 0, 0, 0, 0, 0, 2, 3, 5, 8};
constexpr std::array<std::uint32_t, lSymbols> lBase{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                    10, 11, 12, 13, 14, 15, 16, 20, 28, 60};
constexpr std::array<std::uint8_t, mSymbols> mExtraBits{0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                        0, 0, 0, 0, 0, 0, 3, 5, 8, 11};
constexpr std::array<std::uint32_t, mSymbols> mBase{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                    10, 11, 12, 13, 14, 15, 16, 24, 56, 312};

constexpr std::array<std::uint8_t, dSymbols> dExtraBits = [] {
  std::array<std::uint8_t, dSymbols> bits{};
  for (int s = 0; s < dSymbols; ++s) bits[s] = static_cast<std::uint8_t>(s / 4);
  return bits;
}();
constexpr std::array<std::uint32_t, dSymbols> dBase = [] {
  std::array<std::uint32_t, dSymbols> base{};
  for (int s = 1; s < dSymbols; ++s) base[s] = base[s - 1] + (1u << dExtraBits[s - 1]);
  return base;
}();
static_assert(dBase[dSymbols - 1] + (1u << dExtraBits[dSymbols - 1]) - 1 == maxD);

std::uint32_t lowBits(std::uint64_t v, int n) {
  return static_cast<std::uint32_t>(v & ((std::uint64_t{1} << n) - 1));
}

// The symbol whose range holds value.
template <std::size_t N>
std::uint8_t symbolOf(const std::array<std::uint32_t, N>& base, std::uint32_t value) {
  return static_cast<std::uint8_t>(std::upper_bound(base.begin(), base.end(), value) - base.begin() - 1);
}

// Walks the states of a coder with the given frequencies in order: for each, its symbol,
// the number of bits it reads, and the base its next state adds those bits to. False
// when the frequencies need more states than there are.
template <class Visit>
bool forEachState(const std::uint16_t* freq, int symbols, int states, Visit visit) {
  int sum = 0;
  for (int s = 0; s < symbols; ++s) sum += freq[s];
  if (sum > states) return false;
  int state = 0;
  for (int s = 0; s < symbols; ++s) {
    const int f = freq[s];
    if (f == 0) continue;
    const int k = std::bit_width(static_cast<unsigned>(states)) - std::bit_width(static_cast<unsigned>(f));
    const int j0 = ((2 * states) >> k) - f;
    for (int j = 0; j < f; ++j, ++state) {
      if (j < j0)
        visit(state, s, k, ((f + j) << k) - states);
      else
        visit(state, s, k - 1, (j - j0) << (k - 1));
    }
  }
  return true;
}

struct LiteralEntry {
  std::uint8_t bits = 0;
  std::uint8_t symbol = 0;
  std::uint16_t next = 0;
};

struct ValueEntry {
  std::uint8_t totalBits = 0;  // state bits + extra value bits, read in one go
  std::uint8_t valueBits = 0;
  std::uint16_t next = 0;
  std::uint32_t valueBase = 0;
};

// Reads a bit stream backwards from its last byte; the most recently written bits come
// first. Reading more bits than the stream holds fails instead of inventing zeros.
class BackwardBitReader {
 public:
  // padding: minus the zero bits at the top of the last byte, in [-8, 0].
  bool start(ByteView payload, int padding) {
    begin_ = reinterpret_cast<const std::uint8_t*>(payload.data());
    pos_ = begin_ + payload.size();
    accum_ = 0;
    count_ = 0;
    if (padding < -8 || padding > 0) return false;
    if (padding < 0) {
      if (pos_ == begin_) return false;
      const int valid = 8 + padding;
      const std::uint8_t last = *--pos_;
      if ((last >> valid) != 0) return false;
      accum_ = last;
      count_ = valid;
    }
    return true;
  }

  bool pull(int n, std::uint32_t& value) {
    while (count_ < n && pos_ > begin_) {
      accum_ = (accum_ << 8) | *--pos_;
      count_ += 8;
    }
    if (n > count_) return false;
    count_ -= n;
    value = lowBits(accum_ >> count_, n);
    accum_ &= (std::uint64_t{1} << count_) - 1;
    return true;
  }

 private:
  const std::uint8_t* begin_ = nullptr;
  const std::uint8_t* pos_ = nullptr;
  std::uint64_t accum_ = 0;
  int count_ = 0;
};

// Writes bits least significant first, four whole bytes at a time.
class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out_(out) {}
  // n at most 32; value below 2^n.
  void push(int n, std::uint32_t value) {
    accum_ |= std::uint64_t{value} << count_;
    count_ += n;
    if (count_ >= 32) {
      const char bytes[4] = {static_cast<char>(accum_ & 0xFF), static_cast<char>((accum_ >> 8) & 0xFF),
                             static_cast<char>((accum_ >> 16) & 0xFF), static_cast<char>((accum_ >> 24) & 0xFF)};
      out_.append(bytes, 4);
      accum_ >>= 32;
      count_ -= 32;
    }
  }
  // Pads the last byte with zeros; minus the number of padding bits.
  int finish() {
    while (count_ >= 8) {
      out_.push_back(static_cast<char>(accum_ & 0xFF));
      accum_ >>= 8;
      count_ -= 8;
    }
    if (count_ == 0) return 0;
    out_.push_back(static_cast<char>(accum_ & 0xFF));
    const int padding = 8 - count_;
    accum_ = 0;
    count_ = 0;
    return -padding;
  }

 private:
  Bytes& out_;
  std::uint64_t accum_ = 0;
  int count_ = 0;
};

struct BlockHeader {
  std::size_t headerSize = 0;
  std::uint32_t rawBytes = 0;
  std::uint32_t literalCount = 0;
  std::uint32_t tripleCount = 0;
  std::uint32_t literalPayload = 0;
  std::uint32_t lmdPayload = 0;
  int literalBits = 0;
  int lmdBits = 0;
  std::array<std::uint16_t, 4> literalState{};
  std::uint16_t lState = 0;
  std::uint16_t mState = 0;
  std::uint16_t dState = 0;
  // L, M, D, then literal frequencies.
  std::array<std::uint16_t, frequencyCount> freq{};

  const std::uint16_t* lFreq() const { return freq.data(); }
  const std::uint16_t* mFreq() const { return freq.data() + lSymbols; }
  const std::uint16_t* dFreq() const { return freq.data() + lSymbols + mSymbols; }
  const std::uint16_t* literalFreq() const { return freq.data() + lSymbols + mSymbols + dSymbols; }
};

std::optional<BlockHeader> readV1Header(ByteView block) {
  if (block.size() < v1HeaderSize) return std::nullopt;
  const char* p = block.data();
  BlockHeader h;
  h.headerSize = v1HeaderSize;
  h.rawBytes = readLE32(p + 4);
  h.literalCount = readLE32(p + 12);
  h.tripleCount = readLE32(p + 16);
  h.literalPayload = readLE32(p + 20);
  h.lmdPayload = readLE32(p + 24);
  h.literalBits = static_cast<std::int32_t>(readLE32(p + 28));
  for (int c = 0; c < 4; ++c) h.literalState[c] = readLE16(p + 32 + 2 * c);
  h.lmdBits = static_cast<std::int32_t>(readLE32(p + 40));
  h.lState = readLE16(p + 44);
  h.mState = readLE16(p + 46);
  h.dState = readLE16(p + 48);
  for (int i = 0; i < frequencyCount; ++i) h.freq[i] = readLE16(p + 50 + 2 * i);
  return h;
}

std::optional<BlockHeader> readV2Header(ByteView block) {
  if (block.size() < v2FixedSize) return std::nullopt;
  const char* p = block.data();
  const std::uint64_t w0 = readLE64(p + 8);
  const std::uint64_t w1 = readLE64(p + 16);
  const std::uint64_t w2 = readLE64(p + 24);
  BlockHeader h;
  h.headerSize = static_cast<std::uint32_t>(w2);
  if (h.headerSize < v2FixedSize || h.headerSize > block.size()) return std::nullopt;
  h.rawBytes = readLE32(p + 4);
  h.literalCount = lowBits(w0, 20);
  h.literalPayload = lowBits(w0 >> 20, 20);
  h.tripleCount = lowBits(w0 >> 40, 20);
  h.literalBits = static_cast<int>(lowBits(w0 >> 60, 3)) - 7;
  for (int c = 0; c < 4; ++c) h.literalState[c] = static_cast<std::uint16_t>(lowBits(w1 >> (10 * c), 10));
  h.lmdPayload = lowBits(w1 >> 40, 20);
  h.lmdBits = static_cast<int>(lowBits(w1 >> 60, 3)) - 7;
  h.lState = static_cast<std::uint16_t>(lowBits(w2 >> 32, 10));
  h.mState = static_cast<std::uint16_t>(lowBits(w2 >> 42, 10));
  h.dState = static_cast<std::uint16_t>(lowBits(w2 >> 52, 10));
  if (h.headerSize == v2FixedSize) return h;  // no tables: all frequencies 0

  const auto* in = reinterpret_cast<const std::uint8_t*>(p);
  std::size_t pos = v2FixedSize;
  std::uint32_t accum = 0;
  int count = 0;
  for (int i = 0; i < frequencyCount; ++i) {
    while (count <= 24 && pos < h.headerSize) {
      accum |= std::uint32_t{in[pos++]} << count;
      count += 8;
    }
    int n;
    std::uint32_t value;
    if ((accum & 1) == 0) {
      n = 2, value = (accum >> 1) & 1;
    } else if ((accum & 2) == 0) {
      n = 3, value = 2 + ((accum >> 2) & 1);
    } else if ((accum & 4) == 0) {
      n = 5, value = 4 + ((accum >> 3) & 3);
    } else if ((accum & 8) == 0) {
      n = 8, value = 8 + ((accum >> 4) & 0xF);
    } else {
      n = 14, value = 24 + ((accum >> 4) & 0x3FF);
    }
    if (n > count) return std::nullopt;
    h.freq[i] = static_cast<std::uint16_t>(value);
    accum >>= n;
    count -= n;
  }
  if (pos != h.headerSize || count >= 8) return std::nullopt;
  return h;
}

bool decodeValue(const std::vector<ValueEntry>& table, std::uint16_t& state, BackwardBitReader& in,
                 std::uint32_t& value) {
  const ValueEntry& e = table[state];
  std::uint32_t bits;
  if (!in.pull(e.totalBits, bits)) return false;
  state = static_cast<std::uint16_t>(e.next + (bits >> e.valueBits));
  value = e.valueBase + lowBits(bits, e.valueBits);
  return true;
}

template <std::size_t N>
bool buildValueTable(const std::uint16_t* freq, int states, const std::array<std::uint8_t, N>& extraBits,
                     const std::array<std::uint32_t, N>& base, std::vector<ValueEntry>& table) {
  table.assign(static_cast<std::size_t>(states), ValueEntry{});
  return forEachState(freq, static_cast<int>(N), states, [&](int state, int symbol, int bits, int next) {
    table[state] = ValueEntry{static_cast<std::uint8_t>(bits + extraBits[symbol]), extraBits[symbol],
                              static_cast<std::uint16_t>(next), base[symbol]};
  });
}

bool decodeCompressedBlock(const BlockHeader& h, ByteView payload, LZOutput& out) {
  if (h.literalCount > maxLiterals || h.literalCount % 4 != 0 || h.tripleCount > maxTriples) return false;
  for (std::uint16_t s : h.literalState)
    if (s >= literalStates) return false;
  if (h.lState >= lStates || h.mState >= mStates || h.dState >= dStates) return false;
  if (h.rawBytes > out.limit() - out.size()) return false;

  std::vector<LiteralEntry> literalTable(literalStates);
  std::vector<ValueEntry> lTable, mTable, dTable;
  const bool tablesOK =
      forEachState(h.literalFreq(), literalSymbols, literalStates,
                   [&](int state, int symbol, int bits, int next) {
                     literalTable[state] = LiteralEntry{static_cast<std::uint8_t>(bits),
                                                        static_cast<std::uint8_t>(symbol),
                                                        static_cast<std::uint16_t>(next)};
                   }) &&
      buildValueTable(h.lFreq(), lStates, lExtraBits, lBase, lTable) &&
      buildValueTable(h.mFreq(), mStates, mExtraBits, mBase, mTable) &&
      buildValueTable(h.dFreq(), dStates, dExtraBits, dBase, dTable);
  if (!tablesOK) return false;

  std::vector<char> literals(h.literalCount);
  BackwardBitReader in;
  if (!in.start(payload.substr(0, h.literalPayload), h.literalBits)) return false;
  std::array<std::uint16_t, 4> state = h.literalState;
  for (std::size_t i = 0; i < literals.size(); i += 4) {
    for (int c = 0; c < 4; ++c) {
      const LiteralEntry& e = literalTable[state[c]];
      std::uint32_t bits;
      if (!in.pull(e.bits, bits)) return false;
      literals[i + c] = static_cast<char>(e.symbol);
      state[c] = static_cast<std::uint16_t>(e.next + bits);
    }
  }

  if (!in.start(payload.substr(h.literalPayload, h.lmdPayload), h.lmdBits)) return false;
  std::uint16_t lState = h.lState, mState = h.mState, dState = h.dState;
  const std::size_t blockStart = out.size();
  std::size_t literalPos = 0;
  std::size_t distance = 0;  // none yet
  for (std::uint32_t t = 0; t < h.tripleCount; ++t) {
    std::uint32_t L, M, D;
    if (!decodeValue(lTable, lState, in, L) || !decodeValue(mTable, mState, in, M) ||
        !decodeValue(dTable, dState, in, D))
      return false;
    if (D != 0) distance = D;
    if (L > literals.size() - literalPos) return false;
    if (std::size_t{L} + M > h.rawBytes - (out.size() - blockStart)) return false;
    out.appendLiteral(literals.data() + literalPos, L);
    literalPos += L;
    // Even a triple without a match must name a distance inside the output.
    if (distance == 0 || distance > out.size()) return false;
    if (M != 0 && !out.appendMatch(distance, M)) return false;
  }
  return out.size() - blockStart == h.rawBytes;
}

// --- Encoding ---------------------------------------------------------------------

// Frequencies summing to exactly states, every symbol that occurs at least 1.
void normalize(const std::uint32_t* counts, int symbols, int states, std::uint16_t* freq) {
  std::uint64_t total = 0;
  for (int s = 0; s < symbols; ++s) total += counts[s];
  std::fill(freq, freq + symbols, std::uint16_t{0});
  if (total == 0) return;
  int assigned = 0;
  int mostFrequent = 0;
  for (int s = 0; s < symbols; ++s) {
    if (counts[s] == 0) continue;
    const auto share = static_cast<int>(std::uint64_t{counts[s]} * static_cast<std::uint64_t>(states) / total);
    freq[s] = static_cast<std::uint16_t>(std::max(1, share));
    assigned += freq[s];
    if (counts[s] > counts[mostFrequent]) mostFrequent = s;
  }
  int excess = assigned - states;
  if (excess <= 0) {
    freq[mostFrequent] = static_cast<std::uint16_t>(freq[mostFrequent] - excess);
    return;
  }
  // Rounding rare symbols up to 1 overshot: take the surplus from the largest.
  while (excess > 0) {
    const int s = static_cast<int>(std::max_element(freq, freq + symbols) - freq);
    const int take = std::min(excess, freq[s] - 1);
    freq[s] = static_cast<std::uint16_t>(freq[s] - take);
    excess -= take;
  }
}

// The inverse of a decoding table: from the state the decoder moves to, the bits the
// decoder reads and the state it reads them in.
class SymbolEncoder {
 public:
  SymbolEncoder(const std::uint16_t* freq, int symbols, int states) : states_(states), symbols_(symbols) {
    int first = 0;
    for (int s = 0; s < symbols; ++s) {
      Entry& e = symbols_[s];
      e.freq = freq[s];
      e.first = first;
      first += e.freq;
      if (e.freq == 0) continue;
      e.k = std::bit_width(static_cast<unsigned>(states)) - std::bit_width(static_cast<unsigned>(e.freq));
      e.kLess = std::max(e.k - 1, 0);
      e.j0 = ((2 * states) >> e.k) - e.freq;
      e.s0 = (e.freq << e.k) - states;
    }
  }

  void encode(std::uint16_t& state, int symbol, BitWriter& out) const {
    const Entry& e = symbols_[symbol];
    const int x = state;
    // Both ways are worked out and one is picked, since which applies is as good as
    // random: a branch on it would be mispredicted about every other literal.
    const bool upper = x >= e.s0;
    const int n = upper ? e.k : e.kLess;
    const int upperJ = ((x + states_) >> e.k) - e.freq;
    const int lowerJ = e.j0 + (x >> e.kLess);
    out.push(n, lowBits(static_cast<std::uint32_t>(x), n));
    state = static_cast<std::uint16_t>(e.first + (upper ? upperJ : lowerJ));
  }

 private:
  struct Entry {
    int freq = 0;
    int first = 0;
    int k = 0;
    int kLess = 0;  // k − 1, the bits of the lower states (none when k is 0)
    int j0 = 0;
    int s0 = 0;
  };
  int states_;
  std::vector<Entry> symbols_;
};

void pushFrequency(BitWriter& out, std::uint32_t value) {
  if (value < 2) {
    out.push(2, value << 1);
  } else if (value < 4) {
    out.push(3, 1 | ((value - 2) << 2));
  } else if (value < 8) {
    out.push(5, 3 | ((value - 4) << 3));
  } else if (value < 24) {
    out.push(8, 7 | ((value - 8) << 4));
  } else {
    out.push(14, 15 | ((value - 24) << 4));
  }
}

struct Triple {
  std::uint32_t L = 0;
  std::uint32_t M = 0;
  std::uint32_t D = 0;
};

// Appends one "bvx2" block for the triples, whose literal bytes are literals; both are
// changed on the way (distances, literal padding).
void encodeBlock(std::vector<Triple>& triples, Bytes& literals, std::uint32_t rawBytes, Bytes& block) {
  literals.resize((literals.size() + 3) / 4 * 4, '\0');
  std::uint32_t previous = 0;
  for (Triple& t : triples) {
    if (t.D == previous)
      t.D = 0;
    else
      previous = t.D;
  }

  std::array<std::uint32_t, frequencyCount> counts{};
  std::uint32_t* lCounts = counts.data();
  std::uint32_t* mCounts = lCounts + lSymbols;
  std::uint32_t* dCounts = mCounts + mSymbols;
  std::uint32_t* literalCounts = dCounts + dSymbols;
  for (const Triple& t : triples) {
    ++lCounts[symbolOf(lBase, t.L)];
    ++mCounts[symbolOf(mBase, t.M)];
    ++dCounts[symbolOf(dBase, t.D)];
  }
  for (char c : literals) ++literalCounts[static_cast<std::uint8_t>(c)];
  std::array<std::uint16_t, frequencyCount> freq{};
  normalize(lCounts, lSymbols, lStates, freq.data());
  normalize(mCounts, mSymbols, mStates, freq.data() + lSymbols);
  normalize(dCounts, dSymbols, dStates, freq.data() + lSymbols + mSymbols);
  normalize(literalCounts, literalSymbols, literalStates, freq.data() + lSymbols + mSymbols + dSymbols);

  const std::size_t blockStart = block.size();
  appendLE32(block, v2Magic);
  appendLE32(block, rawBytes);
  block.append(24, '\0');  // the three packed words, filled in below
  BitWriter tableBits(block);
  for (std::uint16_t f : freq) pushFrequency(tableBits, f);
  tableBits.finish();
  const std::size_t headerSize = block.size() - blockStart;

  const SymbolEncoder literalEncoder(freq.data() + lSymbols + mSymbols + dSymbols, literalSymbols, literalStates);
  std::array<std::uint16_t, 4> literalState{};
  BitWriter literalBits(block);
  // Written last to first, so that the decoder, reading backwards, starts at literal 0.
  // The four states stay in locals: kept in the array, each step would wait on a store.
  {
    std::uint16_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(literals.data());
    for (std::size_t i = literals.size(); i > 0;) {
      i -= 4;
      literalEncoder.encode(s3, bytes[i + 3], literalBits);
      literalEncoder.encode(s2, bytes[i + 2], literalBits);
      literalEncoder.encode(s1, bytes[i + 1], literalBits);
      literalEncoder.encode(s0, bytes[i], literalBits);
    }
    literalState = {s0, s1, s2, s3};
  }
  const int literalPadding = literalBits.finish();
  const std::size_t literalPayload = block.size() - blockStart - headerSize;

  const SymbolEncoder lEncoder(freq.data(), lSymbols, lStates);
  const SymbolEncoder mEncoder(freq.data() + lSymbols, mSymbols, mStates);
  const SymbolEncoder dEncoder(freq.data() + lSymbols + mSymbols, dSymbols, dStates);
  std::uint16_t lState = 0, mState = 0, dState = 0;
  block.append(lmdPadding, '\0');
  BitWriter lmdBits(block);
  for (auto t = triples.rbegin(); t != triples.rend(); ++t) {
    const std::uint8_t d = symbolOf(dBase, t->D);
    lmdBits.push(dExtraBits[d], t->D - dBase[d]);
    dEncoder.encode(dState, d, lmdBits);
    const std::uint8_t m = symbolOf(mBase, t->M);
    lmdBits.push(mExtraBits[m], t->M - mBase[m]);
    mEncoder.encode(mState, m, lmdBits);
    const std::uint8_t l = symbolOf(lBase, t->L);
    lmdBits.push(lExtraBits[l], t->L - lBase[l]);
    lEncoder.encode(lState, l, lmdBits);
  }
  const int lmdPaddingBits = lmdBits.finish();
  const std::size_t lmdPayload = block.size() - blockStart - headerSize - literalPayload;

  const std::uint64_t w0 = literals.size() | (std::uint64_t{literalPayload} << 20) |
                           (std::uint64_t{triples.size()} << 40) |
                           (static_cast<std::uint64_t>(literalPadding + 7) << 60);
  std::uint64_t w1 = (std::uint64_t{lmdPayload} << 40) | (static_cast<std::uint64_t>(lmdPaddingBits + 7) << 60);
  for (int c = 0; c < 4; ++c) w1 |= std::uint64_t{literalState[c]} << (10 * c);
  const std::uint64_t w2 = headerSize | (std::uint64_t{lState} << 32) | (std::uint64_t{mState} << 42) |
                           (std::uint64_t{dState} << 52);
  Bytes words;
  appendLE64(words, w0);
  appendLE64(words, w1);
  appendLE64(words, w2);
  block.replace(blockStart + 8, 24, words);
}

void appendUncompressed(ByteView raw, Bytes& out) {
  while (!raw.empty()) {
    const std::size_t n = std::min(raw.size(), uncompressedBlockLimit);
    appendLE32(out, uncompressedMagic);
    appendLE32(out, static_cast<std::uint32_t>(n));
    out.append(raw.substr(0, n));
    raw.remove_prefix(n);
  }
}

void appendLZVNBlock(ByteView input, Bytes& out) {
  Bytes payload;
  LZVN::encode(input, payload);
  if (payload.size() + 12 >= input.size() + 8) {
    appendUncompressed(input, out);
    return;
  }
  appendLE32(out, lzvnMagic);
  appendLE32(out, static_cast<std::uint32_t>(input.size()));
  appendLE32(out, static_cast<std::uint32_t>(payload.size()));
  out += payload;
}

// The caller's room for the stream, filled block by block. A block that does not fit
// leaves it full: the stream would be longer than the caller keeps, so the encoding stops.
class Room {
 public:
  explicit Room(std::span<char> room) : room_(room) {}
  void append(ByteView block) {
    if (full_ || block.size() > room_.size() - used_) {
      full_ = true;
      return;
    }
    std::copy(block.begin(), block.end(), room_.begin() + static_cast<std::ptrdiff_t>(used_));
    used_ += block.size();
  }
  bool full() const { return full_; }
  std::size_t used() const { return used_; }

 private:
  std::span<char> room_;
  std::size_t used_ = 0;
  bool full_ = false;
};

// Gathers triples into blocks as the match search produces them.
class BlockWriter {
 public:
  BlockWriter(ByteView input, Room& out) : input_(input), out_(out) {}

  // The literals from the cursor up to matchStart, then a match there.
  void add(std::size_t matchStart, std::size_t length, std::uint32_t distance) {
    std::size_t L = matchStart - cursor_;
    while (L > maxL) {
      addTriple(maxL, 0, 1);  // literals only; distance 1 is the cheapest to name
      L -= maxL;
    }
    while (length > maxM) {
      addTriple(static_cast<std::uint32_t>(L), maxM, distance);
      L = 0;
      length -= maxM;
    }
    addTriple(static_cast<std::uint32_t>(L), static_cast<std::uint32_t>(length), distance);
  }

  void finish() {
    const std::size_t L = input_.size() - cursor_;
    if (L > 0) add(input_.size(), 0, 1);
    flush();
  }

 private:
  void addTriple(std::uint32_t L, std::uint32_t M, std::uint32_t D) {
    if (L == 0 && M == 0) return;
    if (triples_.size() == maxTriples || literals_.size() + L > maxLiterals) flush();
    triples_.push_back({L, M, D});
    literals_.append(input_.substr(cursor_, L));
    cursor_ += L + M;
  }

  void flush() {
    if (triples_.empty()) return;
    const ByteView raw = input_.substr(blockStart_, cursor_ - blockStart_);
    // Coded, and replaced by the bytes themselves when that does not pay. The decoded
    // bytes are the same either way, so later matches may still reach in.
    block_.clear();
    encodeBlock(triples_, literals_, static_cast<std::uint32_t>(raw.size()), block_);
    if (block_.size() >= raw.size() + 8) {
      block_.clear();
      appendUncompressed(raw, block_);
    }
    out_.append(block_);
    triples_.clear();
    literals_.clear();
    blockStart_ = cursor_;
  }

  ByteView input_;
  Room& out_;
  Bytes block_;
  std::size_t cursor_ = 0;
  std::size_t blockStart_ = 0;
  std::vector<Triple> triples_;
  Bytes literals_;
};

void appendLZFSEBlocks(ByteView input, Room& out) {
  LZMatchFinder finder(input, maxD, 16);
  BlockWriter blocks(input, out);
  const char* data = input.data();
  std::size_t pos = 0;
  std::size_t matchedUpTo = 0;  // end of the last match
  std::size_t misses = 0;       // searches since it that found nothing
  while (pos < input.size() && !out.full()) {
    LZMatchFinder::Match match = finder.findAndInsert(pos, std::min(input.size() - pos, searchLengthLimit));
    if (match.length == 0) {
      // The longer nothing has matched, the further the next search steps ahead, so that
      // incompressible data (photos, archives) costs a fraction of a search per byte.
      // Every position is still recorded, and a match found after a step is extended
      // backwards, so a repeat longer than the step is found wherever it starts.
      const std::size_t step = std::min(std::size_t{1} + (misses++ >> skipShift), maxSkip);
      const std::size_t next = std::min(pos + step, input.size());
      for (std::size_t i = pos + 1; i < next; ++i) finder.insert(i);
      pos = next;
      continue;
    }
    misses = 0;
    std::size_t start = pos;
    while (start > matchedUpTo && start > match.distance && data[start - 1] == data[start - 1 - match.distance]) {
      --start;
      ++match.length;
    }
    blocks.add(start, match.length, static_cast<std::uint32_t>(match.distance));
    for (std::size_t i = pos + 1; i < start + match.length; ++i) finder.insert(i);
    pos = start + match.length;
    matchedUpTo = pos;
  }
  if (!out.full()) blocks.finish();
}

}  // namespace

std::optional<std::size_t> encode(ByteView input, std::span<char> room) {
  Room out(room);
  if (input.size() < lzvnThreshold) {
    Bytes block;
    appendLZVNBlock(input, block);
    out.append(block);
  } else {
    appendLZFSEBlocks(input, out);
  }
  Bytes end;
  appendLE32(end, endMagic);
  out.append(end);
  if (out.full()) return std::nullopt;
  return out.used();
}

std::optional<Bytes> decode(ByteView stream, std::size_t expectedSize, const CancellationToken& cancel) {
  LZOutput out(expectedSize);
  // Room for what the stream can plausibly make (as much as deflate at its best); a
  // damaged size beyond that costs no large allocation.
  out.reserve(stream.size() * 1032 + 1024);
  std::size_t pos = 0;
  for (;;) {
    cancel.throwIfCancelled();
    const ByteView rest = stream.substr(pos);
    if (rest.size() < 4) return std::nullopt;
    const std::uint32_t magic = readLE32(rest.data());
    if (magic == endMagic) {
      if (rest.size() != 4 || out.size() != expectedSize) return std::nullopt;
      return std::move(out).take();
    }
    if (magic == uncompressedMagic) {
      if (rest.size() < 8) return std::nullopt;
      const std::uint32_t n = readLE32(rest.data() + 4);
      if (n > rest.size() - 8 || !out.appendLiteral(rest.data() + 8, n)) return std::nullopt;
      pos += 8 + std::size_t{n};
    } else if (magic == lzvnMagic) {
      if (rest.size() < 12) return std::nullopt;
      const std::uint32_t rawBytes = readLE32(rest.data() + 4);
      const std::uint32_t payload = readLE32(rest.data() + 8);
      if (payload > rest.size() - 12 || !LZVN::decode(rest.substr(12, payload), rawBytes, out))
        return std::nullopt;
      pos += 12 + std::size_t{payload};
    } else if (magic == v1Magic || magic == v2Magic) {
      const std::optional<BlockHeader> header = magic == v1Magic ? readV1Header(rest) : readV2Header(rest);
      if (!header) return std::nullopt;
      const std::size_t payload = std::size_t{header->literalPayload} + header->lmdPayload;
      if (payload > rest.size() - header->headerSize ||
          !decodeCompressedBlock(*header, rest.substr(header->headerSize, payload), out))
        return std::nullopt;
      pos += header->headerSize + payload;
    } else {
      return std::nullopt;
    }
  }
}

}  // namespace vb::LZFSE
