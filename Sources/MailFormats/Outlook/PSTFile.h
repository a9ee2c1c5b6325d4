#pragma once
// The node and block database of Outlook personal (PST) and offline (OST) stores: the
// header, the block B-tree (BBT: block ID to file offset and size) and the node B-tree
// (NBT: node ID to data and subnode block IDs), blocks with their encodings and, in the
// 4096-byte-page variant, zlib compression, data trees and subnode trees.
//
// Reads Unicode stores (header version 23 and up; 36 has 4096-byte pages) and ANSI stores
// (versions 14 to 22, 32-bit IDs and offsets, written by Outlook 2002 and earlier). Never writes. CRCs, signatures, page
// types and allocation maps are not checked; damage ends in a PSTFile::Failure or is
// passed over, never in a read outside the file or an endless walk.
//
// Opened from a path, the file is mapped read-only and blocks are copied out of the map
// on demand: memory stays small whatever the store's size, and a file cut short while it
// is read gives a Failure (the bus error is caught), not a crash.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/WorkMeter.h"

namespace vb {

class PSTFile {
 public:
  // The failure of every layer of the store reader (file, heap, property and table
  // contexts). what() is the description the import error carries.
  class Failure : public std::runtime_error {
   public:
    enum class Kind { unsupportedEncoding, damaged, outOfBound, notAPST };

    // "the file uses encoding method <n>, which is not one this reads"
    static Failure unsupportedEncoding(std::uint8_t method);
    // "damaged: <text>"
    static Failure damaged(const std::string& text);
    // The text as it stands: reading stopped at a bound of work or size, not at damage.
    static Failure outOfBound(const std::string& text);
    // "not a PST or OST file"
    static Failure notAPST();

    Kind kind;
    std::uint8_t method = 0;  // for unsupportedEncoding
    std::string detail;       // for damaged and outOfBound

   private:
    Failure(Kind kind, const std::string& description) : std::runtime_error(description), kind(kind) {}
  };

  struct Node {
    std::uint32_t nid = 0;
    std::uint64_t dataBID = 0;  // as stored, bit 0 not cleared; 0: no data
    std::uint64_t subBID = 0;   // 0: no subnodes
    std::uint32_t parentNID = 0;
  };

  struct BlockRef {
    std::uint64_t offset = 0;
    std::int64_t length = 0;  // stored size, without the trailer
  };

  struct SubnodeRef {
    std::uint64_t data = 0;
    std::uint64_t sub = 0;
  };
  // Ordered by subnode NID, the order in which attachments are taken.
  using SubnodeMap = std::map<std::uint32_t, SubnodeRef>;

  // The largest data tree that is assembled (one gibibyte).
  static constexpr std::uint64_t maximumTreeBytes = std::uint64_t{1} << 30;
  // The most that the reads charged to one budget may assemble together (one gibibyte,
  // as much as one data tree).
  static constexpr std::uint64_t maximumBudgetBytes = maximumTreeBytes;

  // What the reads for one message (its properties, recipients, attachments and embedded
  // messages) may still cost together. A block costs its stored size (at least a minimal
  // block) the first time the budget reads it, and the bytes it unpacks to each later
  // time; bytes handed out again from a cache are charged through spend(). An intact
  // store reads each block of a message once, so the message fits within the file's
  // size; one whose attachments, properties or trees share blocks pays for every copy,
  // and a small file cannot rebuild into a large message.
  class ReadBudget;
  class ReadBudget {
   public:
    // Throws Failure::damaged when the bytes exceed what is left.
    void spend(std::uint64_t bytes);

   private:
    friend class PSTFile;
    ReadBudget(std::uint64_t costLeft, WorkMeter* walk) : costLeft_(costLeft), walk_(walk) {}
    void charge(std::uint64_t cost, std::uint64_t bytes);

    std::uint64_t costLeft_;
    std::uint64_t bytes_ = 0;
    WorkMeter* walk_;
    std::unordered_set<std::uint64_t> blocksRead_;
  };
  // A budget of the file's size. The bytes are also charged to the meter of the whole walk
  // over the store when given (which must outlive it): each message's own budget starts
  // afresh, so messages that share blocks would otherwise rebuild a shared attachment
  // once per message that names it. Once the walk's meter is spent, every further read
  // charged to it fails.
  ReadBudget newBudget(WorkMeter* walk = nullptr) const { return ReadBudget(size_, walk); }

  // Throws Failure: notAPST (shorter than a header, no "!BDN", a version below 14),
  // unsupportedEncoding (bCryptMethod above 2), damaged
  // (a B-tree page outside the file, too deep, or claiming more entries than it holds).
  explicit PSTFile(Bytes data);
  // Maps the file read-only. A file that cannot be opened or mapped: damaged("cannot read
  // <name>"); otherwise as above.
  explicit PSTFile(const std::filesystem::path& path);
  ~PSTFile();
  PSTFile(const PSTFile&) = delete;
  PSTFile& operator=(const PSTFile&) = delete;

  std::uint8_t encoding() const { return encoding_; }
  int pageSize() const { return pageSize_; }
  bool isANSI() const { return ansi_; }
  std::uint64_t size() const { return size_; }
  const std::unordered_map<std::uint32_t, Node>& nodes() const { return nodes_; }
  const std::unordered_map<std::uint64_t, BlockRef>& blocks() const { return blocks_; }

  // Every query throws Failure::damaged on damage and leaves the file usable. Those
  // without a budget charge a new one of their own.

  // A block's data, decoded and (4096-byte pages) inflated. Bit 0 of the BID is ignored.
  Bytes block(std::uint64_t bid) const;
  // The node's data tree assembled; empty when the node is unknown or has no data.
  Bytes nodeData(std::uint32_t nid) const;
  // The node's data blocks in order; empty when the node is unknown or has no data.
  std::vector<Bytes> nodeBlocks(std::uint32_t nid) const;
  // The node's subnode map; empty when the node is unknown or has none.
  SubnodeMap subnodes(std::uint32_t nid) const;
  // The data tree rooted at a BID, assembled; empty for 0.
  Bytes subnodeData(std::uint64_t bid) const;
  Bytes subnodeData(std::uint64_t bid, ReadBudget& budget) const;
  // The data blocks of the data tree rooted at a BID; empty for 0.
  std::vector<Bytes> subnodeBlocks(std::uint64_t bid) const;
  std::vector<Bytes> subnodeBlocks(std::uint64_t bid, ReadBudget& budget) const;
  // The subnode map of the subnode tree rooted at a BID; empty for 0.
  SubnodeMap subnodesOfBlock(std::uint64_t bid) const;
  SubnodeMap subnodesOfBlock(std::uint64_t bid, ReadBudget& budget) const;

  // Little-endian reads at an offset of a buffer; 0 when the value would reach past its end.
  static std::uint16_t read16(ByteView bytes, std::int64_t offset);
  static std::uint32_t read32(ByteView bytes, std::int64_t offset);
  static std::uint64_t read64(ByteView bytes, std::int64_t offset);

  // Inflates a zlib or raw deflate stream to exactly `size` bytes; nothing otherwise.
  static std::optional<Bytes> inflate(ByteView bytes, std::int64_t size);

 // Field positions of the Unicode or the ANSI generation.
  struct Layout;

 private:
  class Mapping;

  void open();
  Bytes copy(std::uint64_t offset, std::uint64_t length) const;
  bool fits(std::uint64_t offset, std::uint64_t length) const;
  void walk(std::uint64_t page, std::unordered_set<std::uint64_t>& seen, int depth, bool nodeTree);
  std::optional<std::int64_t> inflatedSize(const BlockRef& ref, std::uint64_t bid) const;
  Bytes decoded(Bytes raw, std::uint64_t bid) const;
  // A block read and charged to the budget.
  Bytes chargedBlock(std::uint64_t bid, ReadBudget& budget) const;
  void dataTree(std::uint64_t bid, int depth, ReadBudget& budget, std::uint64_t& treeBytes,
                const std::function<void(Bytes&&)>& add) const;
  void collectSubnodes(std::uint64_t bid, SubnodeMap& into, int depth, std::unordered_set<std::uint64_t>& seen,
                       ReadBudget& budget) const;

  Bytes owned_;
  std::unique_ptr<Mapping> mapping_;
  const char* base_ = nullptr;
  std::uint64_t size_ = 0;
  const Layout* layout_ = nullptr;
  bool ansi_ = false;
  std::uint8_t encoding_ = 0;
  int pageSize_ = 512;
  std::unordered_map<std::uint32_t, Node> nodes_;
  std::unordered_map<std::uint64_t, BlockRef> blocks_;
};

}  // namespace vb
