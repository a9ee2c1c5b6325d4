#pragma once
// Lays out small but valid Outlook stores for the tests: the header, the block and node
// B-trees, blocks with their trailers (and CRCs) in either encoding, heaps-on-node with
// property and table contexts, data trees of several blocks and subnode trees. Two levels
// of API: PstLayout places raw nodes and blocks (for damaged stores), writePstStore()
// builds a whole store from a description of folders and messages.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb::pstfixture {

enum class Format { unicode, ansi };

// One property of a property context, or one cell of a table: the MAPI type and the
// value's bytes (the 4-byte field for 16- and 32-bit and Boolean values; the bytes kept
// in the heap, or in a subnode when `inSubnode` is set, for the others).
struct Property {
  std::uint16_t type = 0;
  Bytes bytes;
  bool inSubnode = false;
};
using PropertyMap = std::map<std::uint16_t, Property>;

Property int32(std::int32_t value);
Property boolean(bool value);
Property unicodeText(const std::string& utf8);
Property ansiText(const Bytes& bytes);
Property binary(Bytes bytes, bool inSubnode = false);
Property fileTime(std::uint64_t fileTime);
// A FILETIME for whole seconds since 1970.
std::uint64_t fileTimeOf(std::int64_t secondsSince1970);

// A struct of its own, not a std::pair: clang 14 cannot instantiate a pair that holds the
// still incomplete Subnode.
struct SubnodeEntry;
using SubnodeList = std::vector<SubnodeEntry>;
struct Subnode {
  std::vector<Bytes> dataBlocks;  // one block, or several behind an XBLOCK
  SubnodeList children;           // its own subnode tree
};
struct SubnodeEntry {
  SubnodeEntry(std::uint32_t nid, Subnode node) : nid(nid), node(std::move(node)) {}
  std::uint32_t nid;
  Subnode node;
};

// The raw layer: blocks, nodes and their trees placed into a file.
class PstLayout {
 public:
  PstLayout(Format format, std::uint8_t encoding, int headerVersion = 0);

  // A block of external (encoded) or internal data; returns its BID.
  std::uint64_t addBlock(const Bytes& data, bool internal = false);
  // The data tree of some blocks: the block itself, or an XBLOCK above them.
  std::uint64_t addDataTree(const std::vector<Bytes>& blocks);
  // An SLBLOCK over the subnodes (recursively placed); 0 when there are none.
  std::uint64_t addSubnodeTree(const SubnodeList& subnodes);
  void addNode(std::uint32_t nid, std::uint64_t dataBID, std::uint64_t subBID, std::uint32_t parentNID);
  // A node with one heap block and an optional subnode tree.
  void addHeapNode(std::uint32_t nid, std::uint32_t parentNID, const Bytes& heapBlock, const SubnodeList& subnodes);

  // Entries per B-tree leaf page: small values force index pages.
  int leafCapacity = 0;
  Bytes finish();

  int idWidth() const { return format_ == Format::ansi ? 4 : 8; }
  Format format() const { return format_; }

 private:
  struct Block {
    std::uint64_t bid;
    Bytes data;  // as stored (encoded)
  };
  Bytes page(const std::vector<Bytes>& entries, int entrySize, int level, std::uint8_t type, std::uint64_t bid,
             std::uint64_t ib) const;
  std::uint64_t writeTree(Bytes& file, std::vector<Bytes> leafEntries, int entrySize, std::uint8_t type);

  Format format_;
  std::uint8_t encoding_;
  int version_;
  std::uint64_t nextBID_ = 4;
  std::uint64_t nextPageBID_ = 0x10000;
  std::vector<Block> blocks_;
  std::map<std::uint32_t, std::tuple<std::uint64_t, std::uint64_t, std::uint32_t>> nodes_;
};

// A heap-on-node block holding a property context; values that do not fit into 4 bytes
// go into heap allocations, or into subnodes appended to `subnodes`.
Bytes propertyContext(const PropertyMap& properties, SubnodeList& subnodes, std::uint32_t& nextSubnodeNID);
// A heap-on-node block holding a table context: the columns by property tag, one row per
// (row ID, cells) pair.
Bytes tableContext(const std::vector<std::uint32_t>& columnTags,
                   const std::vector<std::pair<std::uint32_t, PropertyMap>>& rows);
// The smallest heap: allocations 1, 2, ... with the given client signature and root.
Bytes heapBlock(std::uint8_t clientSignature, std::uint32_t userRoot, const std::vector<Bytes>& allocations);

// The description layer.
struct Recipient {
  int type = 1;  // 1 To, 2 Cc, 3 Bcc
  std::string name;
  std::string address;
};

struct Message;
struct Attachment {
  std::string filename;
  std::string mimeType;
  Bytes data;
  std::optional<std::string> contentID;
  int method = 1;  // 1 by value, 5 embedded message, 2 by reference, 6 OLE
  std::shared_ptr<Message> embedded;
  bool dataInSubnode = false;
};

struct Message {
  std::string subject;
  std::string body;
  std::string senderName;
  std::string senderAddress;
  std::string messageID;
  std::string transportHeaders;
  std::optional<std::int64_t> delivered;  // seconds since 1970
  bool read = false;
  std::vector<Recipient> recipients;
  std::vector<Attachment> attachments;
  Bytes rtfCompressed;  // PidTagRtfCompressed when not empty
};

struct Folder {
  std::string name;
  std::vector<Message> messages;
  std::vector<Folder> children;
};

struct Store {
  Format format = Format::unicode;
  std::uint8_t encoding = 1;
  std::string displayName = "Personal Folders";
  std::vector<Folder> folders;  // below the top of the visible tree
  int leafCapacity = 0;
};

Bytes writePstStore(const Store& store);

}  // namespace vb::pstfixture
