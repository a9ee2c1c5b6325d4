#include "MailFormats/Outlook/PSTFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "CZlibShim/vbz.h"
#include "Foundation/GuardedCopy.h"
#include "MailFormats/Outlook/PSTCipher.h"

namespace vb {

// Where the structures of the two file generations keep their fields. Unicode stores use
// 64-bit block IDs and offsets, ANSI stores 32-bit ones; the heaps above are the same.
struct PSTFile::Layout {
  int nbtRootOffset;   // header: the file offset of the NBT's root page
  int bbtRootOffset;   // header: the file offset of the BBT's root page
  int cryptOffset;     // header: bCryptMethod
  int idWidth;         // bytes of a BID, a file offset and an NBT NID
  int subnodeStart;    // where the entries of an SLBLOCK or SIBLOCK begin
};

namespace {

constexpr PSTFile::Layout kUnicode{224, 240, 513, 8, 8};
constexpr PSTFile::Layout kANSI{188, 196, 461, 4, 4};

constexpr std::uint64_t kHeaderBytes = 565;
constexpr std::uint64_t kMinimumBlockCost = 64;  // the smallest block a store ever holds

struct PageLayout {
  int entryArea;
  int countOffset;
  int countWidth;
  int entrySizeOffset;
  int levelOffset;
};

PageLayout pageLayout(bool ansi, int pageSize) {
  if (ansi) return {496, 496, 1, 498, 499};
  if (pageSize == 4096) return {4056, 4056, 2, 4060, 4061};
  return {488, 488, 1, 490, 491};
}

std::string decimal(std::uint64_t value) { return std::to_string(value); }

}  // namespace

class PSTFile::Mapping {
 public:
  Mapping(void* address, std::size_t length) : address_(address), length_(length) {}
  ~Mapping() { ::munmap(address_, length_); }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  const char* bytes() const { return static_cast<const char*>(address_); }

 private:
  void* address_;
  std::size_t length_;
};

PSTFile::Failure PSTFile::Failure::unsupportedEncoding(std::uint8_t method) {
  Failure f(Kind::unsupportedEncoding,
            "the file uses encoding method " + decimal(method) + ", which is not one this reads");
  f.method = method;
  return f;
}

PSTFile::Failure PSTFile::Failure::damaged(const std::string& text) {
  Failure f(Kind::damaged, "damaged: " + text);
  f.detail = text;
  return f;
}

PSTFile::Failure PSTFile::Failure::outOfBound(const std::string& text) {
  Failure f(Kind::outOfBound, text);
  f.detail = text;
  return f;
}

PSTFile::Failure PSTFile::Failure::notAPST() { return Failure(Kind::notAPST, "not a PST or OST file"); }

PSTFile::PSTFile(Bytes data) : owned_(std::move(data)) {
  base_ = owned_.data();
  size_ = owned_.size();
  open();
}

PSTFile::PSTFile(const std::filesystem::path& path) {
  const auto cannotRead = [&] { return Failure::damaged("cannot read " + path.filename().string()); };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw cannotRead();
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    throw cannotRead();
  }
  size_ = static_cast<std::uint64_t>(status.st_size);
  if (size_ >= kHeaderBytes) {
    void* address = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) {
      ::close(fd);
      throw cannotRead();
    }
    ::madvise(address, size_, MADV_RANDOM);
    mapping_ = std::make_unique<Mapping>(address, size_);
    base_ = mapping_->bytes();
  }
  ::close(fd);
  open();
}

PSTFile::~PSTFile() = default;

bool PSTFile::fits(std::uint64_t offset, std::uint64_t length) const {
  return offset <= size_ && length <= size_ - offset;
}

Bytes PSTFile::copy(std::uint64_t offset, std::uint64_t length) const {
  Bytes out(length, '\0');
  if (length == 0) return out;
  if (!guardedCopy(out.data(), base_ + offset, length)) throw Failure::damaged("the file was cut short while being read");
  return out;
}

void PSTFile::open() {
  if (size_ < kHeaderBytes) throw Failure::notAPST();
  const Bytes header = copy(0, kHeaderBytes);
  if (header.compare(0, 4, "!BDN") != 0) throw Failure::notAPST();
  const std::uint16_t version = read16(header, 10);
  if (version < 14) throw Failure::notAPST();
  ansi_ = version < 23;
  layout_ = ansi_ ? &kANSI : &kUnicode;
  pageSize_ = version == 36 ? 4096 : 512;
  encoding_ = static_cast<std::uint8_t>(header[static_cast<std::size_t>(layout_->cryptOffset)]);
  if (encoding_ > 2) throw Failure::unsupportedEncoding(encoding_);
  const auto readOffset = [&](int at) { return ansi_ ? read32(header, at) : read64(header, at); };
  const std::uint64_t nbtRoot = readOffset(layout_->nbtRootOffset);
  const std::uint64_t bbtRoot = readOffset(layout_->bbtRootOffset);
  std::unordered_set<std::uint64_t> seenBlocks;
  walk(bbtRoot, seenBlocks, 0, false);
  std::unordered_set<std::uint64_t> seenNodes;
  walk(nbtRoot, seenNodes, 0, true);
}

void PSTFile::walk(std::uint64_t page, std::unordered_set<std::uint64_t>& seen, int depth, bool nodeTree) {
  if (depth > 15) throw Failure::damaged("a tree is deeper than any PST's");
  if (!seen.insert(page).second) return;
  if (page == 0 || !fits(page, static_cast<std::uint64_t>(pageSize_))) {
    throw Failure::damaged("a tree page lies outside the file");
  }
  const Bytes bytes = copy(page, static_cast<std::uint64_t>(pageSize_));
  const PageLayout shape = pageLayout(ansi_, pageSize_);
  const std::size_t count = shape.countWidth == 2 ? read16(bytes, shape.countOffset)
                                                  : static_cast<std::uint8_t>(bytes[shape.countOffset]);
  const std::size_t entrySize = static_cast<std::uint8_t>(bytes[shape.entrySizeOffset]);
  const int level = static_cast<std::uint8_t>(bytes[shape.levelOffset]);
  if (entrySize == 0 || count * entrySize > static_cast<std::size_t>(shape.entryArea)) {
    throw Failure::damaged("a tree page claims " + decimal(count) + " entries of " + decimal(entrySize) + " bytes");
  }
  const int w = layout_->idWidth;
  const auto readID = [w](ByteView entry, int at) { return w == 8 ? read64(entry, at) : read32(entry, at); };
  for (std::size_t i = 0; i < count; ++i) {
    const ByteView entry = ByteView(bytes).substr(i * entrySize, entrySize);
    if (level != 0) {
      walk(readID(entry, 2 * w), seen, depth + 1, nodeTree);
    } else if (nodeTree) {
      const Node node{read32(entry, 0), readID(entry, w), readID(entry, 2 * w), read32(entry, 3 * w)};
      nodes_[node.nid] = node;
    } else {
      blocks_[readID(entry, 0) & ~std::uint64_t{1}] = BlockRef{readID(entry, w), read16(entry, 2 * w)};
    }
  }
}

std::optional<std::int64_t> PSTFile::inflatedSize(const BlockRef& ref, std::uint64_t bid) const {
  if (pageSize_ != 4096 || ref.offset > size_) return std::nullopt;
  for (std::uint64_t alignment : {512u, 64u}) {
    const std::uint64_t rounded = (static_cast<std::uint64_t>(ref.length) + 24 + alignment - 1) / alignment * alignment;
    if (!fits(ref.offset, rounded)) continue;
    const Bytes trailer = copy(ref.offset + rounded - 24, 24);
    if (read16(trailer, 0) != ref.length || (read64(trailer, 8) ^ bid) >= 2) continue;
    const std::uint16_t inflated = read16(trailer, 18);
    if (inflated == 0 || inflated == ref.length) return std::nullopt;
    return inflated;
  }
  return std::nullopt;
}

Bytes PSTFile::decoded(Bytes raw, std::uint64_t bid) const {
  if ((bid & 2) != 0) return raw;
  if (encoding_ == 1) PSTCipher::permuteDecode(raw);
  if (encoding_ == 2) PSTCipher::cyclic(raw, static_cast<std::uint32_t>(bid));
  return raw;
}

Bytes PSTFile::block(std::uint64_t bid) const {
  const auto found = blocks_.find(bid & ~std::uint64_t{1});
  if (found == blocks_.end()) throw Failure::damaged("block " + decimal(bid) + " is not in the block tree");
  const BlockRef& ref = found->second;
  if (ref.length < 0 || !fits(ref.offset, static_cast<std::uint64_t>(ref.length))) {
    throw Failure::damaged("block " + decimal(bid) + " lies outside the file");
  }
  Bytes raw = copy(ref.offset, static_cast<std::uint64_t>(ref.length));
  const auto size = inflatedSize(ref, bid);
  if (!size) return decoded(std::move(raw), bid);
  const bool plain = (bid & 2) != 0 || encoding_ == 0;
  // Writers differ in whether they encode before or after compressing: try both orders,
  // and take a block that inflates in neither as stored.
  if (auto inflated = inflate(raw, *size)) return plain ? std::move(*inflated) : decoded(std::move(*inflated), bid);
  if (!plain) {
    if (auto inflated = inflate(decoded(raw, bid), *size)) return std::move(*inflated);
  }
  return decoded(std::move(raw), bid);
}

std::optional<Bytes> PSTFile::inflate(ByteView bytes, std::int64_t size) {
  if (bytes.size() < 2 || size < 1 || static_cast<std::uint64_t>(size) > 0xFFFF) return std::nullopt;
  const auto b0 = static_cast<std::uint8_t>(bytes[0]);
  const auto b1 = static_cast<std::uint8_t>(bytes[1]);
  const bool zlibHeader = (b0 & 0x0F) == 8 && (b0 * 256 + b1) % 31 == 0;
  Bytes out(static_cast<std::size_t>(size), '\0');
  const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
  auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
  const std::int64_t produced = zlibHeader ? vbz_inflate(in, bytes.size(), dst, out.size(), nullptr, 0)
                                           : vbz_inflate_raw(in, bytes.size(), dst, out.size());
  if (produced != size) return std::nullopt;
  return out;
}

void PSTFile::ReadBudget::charge(std::uint64_t cost, std::uint64_t bytes) {
  if (cost > costLeft_) throw Failure::damaged("more blocks are read than the file holds");
  if (bytes > maximumBudgetBytes - bytes_)
    throw Failure::outOfBound("the data read for one message come to more than 1 GB");
  if (walk_) {
    try {
      walk_->charge(bytes);
    } catch (const WorkMeter::Exhausted& spent) {
      throw Failure::outOfBound(spent.what());
    }
  }
  costLeft_ -= cost;
  bytes_ += bytes;
}

void PSTFile::ReadBudget::spend(std::uint64_t bytes) { charge(std::max(bytes, kMinimumBlockCost), bytes); }

Bytes PSTFile::chargedBlock(std::uint64_t bid, ReadBudget& budget) const {
  Bytes bytes = block(bid);
  const std::uint64_t id = bid & ~std::uint64_t{1};
  const auto stored = static_cast<std::uint64_t>(blocks_.at(id).length);
  const bool first = budget.blocksRead_.insert(id).second;
  budget.charge(std::max(first ? stored : bytes.size(), kMinimumBlockCost), bytes.size());
  return bytes;
}

void PSTFile::dataTree(std::uint64_t bid, int depth, ReadBudget& budget, std::uint64_t& treeBytes,
                       const std::function<void(Bytes&&)>& add) const {
  const auto addData = [&](Bytes&& bytes) {
    if (treeBytes + bytes.size() > maximumTreeBytes) throw Failure::damaged("a data tree comes to more than a gigabyte");
    treeBytes += bytes.size();
    add(std::move(bytes));
  };
  Bytes bytes = chargedBlock(bid, budget);
  if ((bid & 2) == 0 || bytes.size() < 8 || bytes[0] != 0x01) {
    addData(std::move(bytes));
    return;
  }
  const int level = static_cast<std::uint8_t>(bytes[1]);
  if (depth == 0 ? (level != 1 && level != 2) : level != 1) {
    throw Failure::damaged("a data tree nests deeper than two levels");
  }
  const std::size_t count = read16(bytes, 2);
  const int w = layout_->idWidth;
  if (8 + count * static_cast<std::size_t>(w) > bytes.size()) {
    throw Failure::damaged("a data tree claims " + decimal(count) + " children it does not have");
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t at = 8 + static_cast<std::int64_t>(i) * w;
    const std::uint64_t child = w == 8 ? read64(bytes, at) : read32(bytes, at);
    if (level == 2) {
      dataTree(child, depth + 1, budget, treeBytes, add);
    } else {
      addData(chargedBlock(child, budget));
    }
  }
}

Bytes PSTFile::subnodeData(std::uint64_t bid) const {
  ReadBudget budget = newBudget();
  return subnodeData(bid, budget);
}

Bytes PSTFile::subnodeData(std::uint64_t bid, ReadBudget& budget) const {
  Bytes out;
  if (bid == 0) return out;
  std::uint64_t treeBytes = 0;
  dataTree(bid, 0, budget, treeBytes, [&](Bytes&& bytes) { out += bytes; });
  return out;
}

std::vector<Bytes> PSTFile::subnodeBlocks(std::uint64_t bid) const {
  ReadBudget budget = newBudget();
  return subnodeBlocks(bid, budget);
}

std::vector<Bytes> PSTFile::subnodeBlocks(std::uint64_t bid, ReadBudget& budget) const {
  std::vector<Bytes> out;
  if (bid == 0) return out;
  std::uint64_t treeBytes = 0;
  dataTree(bid, 0, budget, treeBytes, [&](Bytes&& bytes) { out.push_back(std::move(bytes)); });
  return out;
}

Bytes PSTFile::nodeData(std::uint32_t nid) const {
  const auto found = nodes_.find(nid);
  return found == nodes_.end() ? Bytes() : subnodeData(found->second.dataBID);
}

std::vector<Bytes> PSTFile::nodeBlocks(std::uint32_t nid) const {
  const auto found = nodes_.find(nid);
  return found == nodes_.end() ? std::vector<Bytes>() : subnodeBlocks(found->second.dataBID);
}

PSTFile::SubnodeMap PSTFile::subnodes(std::uint32_t nid) const {
  const auto found = nodes_.find(nid);
  return found == nodes_.end() ? SubnodeMap() : subnodesOfBlock(found->second.subBID);
}

PSTFile::SubnodeMap PSTFile::subnodesOfBlock(std::uint64_t bid) const {
  ReadBudget budget = newBudget();
  return subnodesOfBlock(bid, budget);
}

PSTFile::SubnodeMap PSTFile::subnodesOfBlock(std::uint64_t bid, ReadBudget& budget) const {
  SubnodeMap map;
  if (bid == 0) return map;
  std::unordered_set<std::uint64_t> seen;
  collectSubnodes(bid, map, 0, seen, budget);
  return map;
}

void PSTFile::collectSubnodes(std::uint64_t bid, SubnodeMap& into, int depth,
                              std::unordered_set<std::uint64_t>& seen, ReadBudget& budget) const {
  if (depth > 7) return;
  if (!seen.insert(bid & ~std::uint64_t{1}).second) return;
  const Bytes bytes = chargedBlock(bid, budget);
  const int w = layout_->idWidth;
  const auto start = static_cast<std::size_t>(layout_->subnodeStart);
  if (bytes.size() < start || bytes.size() < 4 || bytes[0] != 0x02) return;
  const int level = static_cast<std::uint8_t>(bytes[1]);
  const std::size_t count = read16(bytes, 2);
  const auto readID = [&](std::size_t at) {
    return w == 8 ? read64(bytes, static_cast<std::int64_t>(at)) : read32(bytes, static_cast<std::int64_t>(at));
  };
  if (level == 0) {
    const std::size_t entry = 3 * static_cast<std::size_t>(w);
    if (start + entry * count > bytes.size()) {
      throw Failure::damaged("a subnode block claims " + decimal(count) + " entries it does not have");
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = start + entry * i;
      into[read32(bytes, static_cast<std::int64_t>(at))] = SubnodeRef{readID(at + w), readID(at + 2 * w)};
    }
    return;
  }
  const std::size_t entry = 2 * static_cast<std::size_t>(w);
  if (start + entry * count > bytes.size()) {
    throw Failure::damaged("a subnode index claims " + decimal(count) + " entries it does not have");
  }
  for (std::size_t i = 0; i < count; ++i) collectSubnodes(readID(start + entry * i + w), into, depth + 1, seen, budget);
}

std::uint16_t PSTFile::read16(ByteView bytes, std::int64_t offset) {
  if (offset < 0 || static_cast<std::uint64_t>(offset) + 2 > bytes.size()) return 0;
  return static_cast<std::uint16_t>(readLE16(bytes.data() + offset));
}

std::uint32_t PSTFile::read32(ByteView bytes, std::int64_t offset) {
  if (offset < 0 || static_cast<std::uint64_t>(offset) + 4 > bytes.size()) return 0;
  return readLE32(bytes.data() + offset);
}

std::uint64_t PSTFile::read64(ByteView bytes, std::int64_t offset) {
  if (offset < 0 || static_cast<std::uint64_t>(offset) + 8 > bytes.size()) return 0;
  return readLE64(bytes.data() + offset);
}

}  // namespace vb
