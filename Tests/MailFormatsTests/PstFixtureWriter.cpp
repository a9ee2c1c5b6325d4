/*
 * Builds small PST stores in memory, byte by byte, from a plain description of folders and
 * messages. Property values are packed into heaps, either as property contexts or as tables, and
 * values too large for a heap move to subnodes. PstLayout collects the resulting blocks and nodes
 * and hands out their BIDs, so children are added before the blocks that name them. finish() comes
 * last: it places the blocks, the two B-trees, the maps and the header, each needing offsets or
 * sizes settled by the step before. StoreWriter drives all this by walking the folder tree, and
 * message properties recurse for embedded messages.
 */
#include "PstFixtureWriter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "MailFormats/Outlook/PSTCipher.h"

namespace vb::pstfixture {

namespace {

// A full block of 8176 bytes plus the 16-byte Unicode trailer fills exactly 8192 bytes. With the
// 12-byte ANSI trailer it rounds up to the same size.
constexpr std::size_t kMaximumBlockData = 8176;

// The put functions write little-endian over existing bytes, so the caller must have sized the
// buffer first: 0x1234 is stored as 34 12.
void put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v);
  b[at + 1] = static_cast<char>(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
void put64(Bytes& b, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
// The comma operator orders the two steps: b.size() is read after the append, so the value lands
// in the new bytes.
void append16(Bytes& b, std::uint16_t v) { b.append(2, '\0'), put16(b, b.size() - 2, v); }
void append32(Bytes& b, std::uint32_t v) { b.append(4, '\0'), put32(b, b.size() - 4, v); }
// IDs and file offsets take 4 bytes in ANSI stores and 8 in Unicode ones. With a width of 4 the
// upper half of v is dropped.
void appendID(Bytes& b, std::uint64_t v, int width) {
  b.append(static_cast<std::size_t>(width), '\0');
  for (int i = 0; i < width; ++i) b[b.size() - static_cast<std::size_t>(width) + i] = static_cast<char>(v >> (8 * i));
}

// The CRC of the store format: CRC-32 without the initial and final inversion.
std::uint32_t crc(ByteView bytes) {
  std::uint32_t value = 0;
  for (unsigned char c : bytes) {
    value ^= c;
    // 0u - (value & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
    for (int k = 0; k < 8; ++k) value = (value >> 1) ^ (0xEDB88320u & (0u - (value & 1)));
  }
  return value;
}

// Folds the low 32 bits of offset XOR BID into 16 bits, tying a block or page to its place in the
// file. Offset 0x4800 with BID 4 gives 0x4804.
std::uint16_t signature(std::uint64_t ib, std::uint64_t bid) {
  const std::uint64_t v = ib ^ bid;
  return static_cast<std::uint16_t>((v >> 16) ^ v);
}

// The types whose value sits directly in the 4-byte slot of a property record. The 8-byte types
// are left out: a property context puts them in the heap, while a table row holds them in place.
bool isFixed(std::uint16_t type) { return type == 0x0002 || type == 0x0003 || type == 0x000B; }

// The default covers 32-bit integers and also every variable-length type, whose cell holds a
// 4-byte heap ID instead of the value.
std::size_t cellWidth(std::uint16_t type) {
  switch (type) {
    case 0x000B: return 1;
    case 0x0002: return 2;
    case 0x0014: case 0x0040: return 8;
    default: return 4;
  }
}

}  // namespace

Property int32(std::int32_t value) {
  Bytes b(4, '\0');
  put32(b, 0, static_cast<std::uint32_t>(value));
  return {0x0003, b};
}
// Padded to the 4 bytes of a property record slot; tableContext cuts it back to one byte for a row
// cell.
Property boolean(bool value) { return {0x000B, Bytes{static_cast<char>(value ? 1 : 0), 0, 0, 0}}; }
// Converts UTF-8 to UTF-16LE without a terminator; the input has to be well formed. The lead byte
// gives the number of continuation bytes and its own payload bits: C3 A9 has one, so 0xC3 & 0x1F
// is 3, and 3 << 6 | 0x29 is U+00E9.
Property unicodeText(const std::string& utf8) {
  Bytes out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += 1 + static_cast<std::size_t>(extra);
    // Code points above the 16-bit range become a surrogate pair: U+1F600 less 0x10000 is 0xF600,
    // which splits into D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      append16(out, static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
      append16(out, static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      append16(out, static_cast<std::uint16_t>(cp));
    }
  }
  return {0x001F, out};
}
Property ansiText(const Bytes& bytes) { return {0x001E, bytes}; }
Property binary(Bytes bytes, bool inSubnode) { return {0x0102, std::move(bytes), inSubnode}; }
Property fileTime(std::uint64_t value) {
  Bytes b(8, '\0');
  put64(b, 0, value);
  return {0x0040, b};
}
// Unix seconds to 100-nanosecond ticks since 1601; the constant is the number of seconds between
// 1601 and 1970.
std::uint64_t fileTimeOf(std::int64_t seconds) {
  return static_cast<std::uint64_t>(seconds + 11644473600LL) * 10000000ULL;
}

// Lays out a heap in a single block: a 12-byte header, the allocations back to back, then a map of
// their offsets. Allocation n, counted from 1, is addressed as n << 5, so the userRoot 0x20 passed
// by the callers here means the first one.
Bytes heapBlock(std::uint8_t clientSignature, std::uint32_t userRoot, const std::vector<Bytes>& allocations) {
  Bytes b(12, '\0');
  // The map has one offset more than there are allocations, so a length is the difference of two
  // neighbours. Allocations of 8 and 16 bytes give 12, 20 and 36; an empty one repeats an offset.
  std::vector<std::uint16_t> offsets{12};
  for (const auto& a : allocations) {
    b += a;
    offsets.push_back(static_cast<std::uint16_t>(b.size()));
  }
  // The map starts at an even offset. The last end offset is already recorded, so the padding byte
  // belongs to no allocation.
  if (b.size() % 2) b += '\0';
  const auto map = static_cast<std::uint16_t>(b.size());
  append16(b, static_cast<std::uint16_t>(allocations.size()));
  append16(b, 0);
  for (auto o : offsets) append16(b, o);
  // The header is filled in last because the position of the map is known only after the
  // allocations are in place.
  put16(b, 0, map);
  b[2] = static_cast<char>(0xEC);
  b[3] = static_cast<char>(clientSignature);
  put32(b, 4, userRoot);
  if (b.size() > kMaximumBlockData) throw std::length_error("fixture heap larger than one block");
  return b;
}

// Writes one 8-byte record per property: ID, type, and either the value itself or a reference to
// it. Values that go to subnodes are appended to `subnodes`, so that list must be stored only
// after this call.
Bytes propertyContext(const PropertyMap& properties, SubnodeList& subnodes, std::uint32_t& nextSubnodeNID) {
  // The first two slots are reserved for the tree header (0x20) and the records (0x40). Values
  // then start at 0x60, and their IDs are final while the records are still being built.
  std::vector<Bytes> allocations(2);
  Bytes records;
  for (const auto& [id, p] : properties) {
    append16(records, id);
    append16(records, p.type);
    std::uint32_t hnid = 0;
    if (isFixed(p.type)) {
      Bytes field = p.bytes;
      field.resize(4, '\0');
      hnid = static_cast<std::uint32_t>(static_cast<unsigned char>(field[0])) |
             static_cast<std::uint32_t>(static_cast<unsigned char>(field[1])) << 8 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(field[2])) << 16 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(field[3])) << 24;
    } else if (p.bytes.empty()) {
      // An empty value keeps its record but gets reference 0 and no allocation.
      hnid = 0;
    } else if (p.inSubnode || p.bytes.size() > 3000) {
      // A reader tells the two kinds of reference apart by the low five bits: heap IDs have them
      // zero, while numbers counted from 0x1001F in steps of 0x20 keep them at 0x1F. A value of
      // 200,000 bytes becomes 25 blocks, the last of 3776 bytes.
      hnid = nextSubnodeNID;
      nextSubnodeNID += 0x20;
      Subnode node;
      for (std::size_t at = 0; at < p.bytes.size(); at += kMaximumBlockData) {
        node.dataBlocks.push_back(p.bytes.substr(at, kMaximumBlockData));
      }
      subnodes.emplace_back(hnid, std::move(node));
    } else {
      allocations.push_back(p.bytes);
      // The size is taken after the push because heap IDs count from 1: the third allocation is 3
      // << 5, or 0x60.
      hnid = static_cast<std::uint32_t>(allocations.size()) << 5;
    }
    append32(records, hnid);
  }
  // Header of a tree with 2-byte keys and 6 bytes of data per record, with no index levels. Its
  // root is the records allocation, or 0 when there are no properties.
  allocations[0] = Bytes{static_cast<char>(0xB5), 2, 6, 0, 0, 0, 0, 0};
  put32(allocations[0], 4, properties.empty() ? 0 : 0x40);
  allocations[1] = records;
  return heapBlock(0xBC, 0x20, allocations);
}

Bytes tableContext(const std::vector<std::uint32_t>& columnTags,
                   const std::vector<std::pair<std::uint32_t, PropertyMap>>& rows) {
  // The row ID column first, the others by tag.
  std::vector<std::uint32_t> tags = columnTags;
  // The row ID column is dropped if the caller listed it, then put back in front of the sorted
  // rest, so it is always column 0.
  tags.erase(std::remove(tags.begin(), tags.end(), 0x67F20003u), tags.end());
  std::sort(tags.begin(), tags.end());
  tags.insert(tags.begin(), 0x67F20003u);
  // Cells by width, largest first, the row ID at offset 0.
  std::map<std::uint32_t, std::size_t> offsets{{0x67F20003u, 0}};
  // The folder table shows the layout: the name at 4 and the message count at 8 end the 4-byte
  // group at 12, no 2-byte cells leave that end at 12 too, and the boolean at 12 ends at 13. Four
  // columns need one bitmap byte, so a row takes 14 bytes.
  std::size_t at = 4;
  std::uint16_t groupEnds[3] = {0, 0, 0};
  for (std::size_t width : {8u, 4u, 2u, 1u}) {
    for (auto tag : tags) {
      if (tag == 0x67F20003u || cellWidth(static_cast<std::uint16_t>(tag)) != width) continue;
      offsets[tag] = at;
      at += width;
    }
    // The 8-byte and 4-byte cells share the first recorded end, so nothing is recorded after width
    // 8.
    if (width == 4) groupEnds[0] = static_cast<std::uint16_t>(at);
    if (width == 2) groupEnds[1] = static_cast<std::uint16_t>(at);
    if (width == 1) groupEnds[2] = static_cast<std::uint16_t>(at);
  }
  const std::size_t cellsAt = at;
  const std::size_t rowSize = cellsAt + (tags.size() + 7) / 8;

  // Fixed slots, as the info header names them by number: 0x20 the info, 0x40 the row index
  // header, 0x60 the index records, 0x80 the rows. Cell values follow from 0xA0.
  std::vector<Bytes> allocations(4);
  Bytes rowBytes;
  Bytes index;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& [rowID, cells] = rows[r];
    Bytes row(rowSize, '\0');
    put32(row, 0, rowID);
    for (std::size_t c = 0; c < tags.size(); ++c) {
      const auto tag = tags[c];
      const auto found = cells.find(static_cast<std::uint16_t>(tag >> 16));
      if (tag != 0x67F20003u && found == cells.end()) continue;
      // Marks the cell as present, highest bit first: column 0 is 0x80 of the first byte, column 9
      // is 0x40 of the second. A property missing from the row leaves its bit clear and its bytes
      // zero.
      row[cellsAt + c / 8] = static_cast<char>(static_cast<unsigned char>(row[cellsAt + c / 8]) | (0x80 >> (c % 8)));
      if (tag == 0x67F20003u) continue;
      // The column's tag decides how the cell is stored, not the property's own type, so the two
      // have to agree.
      const auto type = static_cast<std::uint16_t>(tag);
      Bytes cell = found->second.bytes;
      if (!isFixed(type) && type != 0x0014 && type != 0x0040) {
        std::uint32_t hid = 0;
        if (!cell.empty()) {
          allocations.push_back(cell);
          hid = static_cast<std::uint32_t>(allocations.size()) << 5;
        }
        cell = Bytes(4, '\0');
        put32(cell, 0, hid);
      }
      // Brings fixed values to the column width; a boolean shrinks here from 4 bytes to 1.
      cell.resize(cellWidth(type), '\0');
      row.replace(offsets[tag], cell.size(), cell);
    }
    rowBytes += row;
    // The index maps a row ID to the row's position. Rows are not sorted here, so callers pass
    // them by ascending ID.
    append32(index, rowID);
    append32(index, static_cast<std::uint32_t>(r));
  }
  Bytes info{0x7C, static_cast<char>(tags.size())};
  append16(info, groupEnds[0]);
  append16(info, groupEnds[1]);
  append16(info, groupEnds[2]);
  append16(info, static_cast<std::uint16_t>(rowSize));
  append32(info, 0x40);                        // the row index BTH
  append32(info, rows.empty() ? 0 : 0x80);     // the rows
  append32(info, 0);
  for (std::size_t c = 0; c < tags.size(); ++c) {
    append32(info, tags[c]);
    append16(info, static_cast<std::uint16_t>(offsets[tags[c]]));
    info += static_cast<char>(cellWidth(static_cast<std::uint16_t>(tags[c])));
    // The column's bit number in the presence bitmap, which has to match the order used when the
    // rows were filled.
    info += static_cast<char>(c);
  }
  allocations[0] = info;
  allocations[1] = Bytes{static_cast<char>(0xB5), 4, 4, 0, 0, 0, 0, 0};
  // With no rows the root is 0, as is the rows reference in the info header, though both slots
  // stay in the heap as empty allocations.
  put32(allocations[1], 4, rows.empty() ? 0 : 0x60);
  allocations[2] = index;
  allocations[3] = rowBytes;
  return heapBlock(0x7C, 0x20, allocations);
}

PstLayout::PstLayout(Format format, std::uint8_t encoding, int headerVersion)
    : format_(format), encoding_(encoding), version_(headerVersion ? headerVersion : format == Format::ansi ? 14 : 23) {}

// Bit 1 of the BID marks internal blocks, those that list other blocks, and steps of 4 leave it
// undisturbed. Internal blocks are stored as they are; only data blocks are encoded.
std::uint64_t PstLayout::addBlock(const Bytes& data, bool internal) {
  const std::uint64_t bid = nextBID_ | (internal ? 2 : 0);
  nextBID_ += 4;
  Bytes stored = data;
  if (!internal && encoding_ == 1) {
    // The index goes through unsigned char because a plain char of 0x80 or more may be negative.
    for (auto& c : stored) c = static_cast<char>(PSTCipher::table[static_cast<unsigned char>(c)]);
  }
  // The cyclic encoding is keyed by the low 32 bits of the BID, so the BID must be assigned before
  // the data is encoded.
  if (!internal && encoding_ == 2) PSTCipher::cyclic(stored, static_cast<std::uint32_t>(bid));
  blocks_.push_back({bid, stored});
  return bid;
}

std::uint64_t PstLayout::addDataTree(const std::vector<Bytes>& blocks) {
  // A single block needs no list above it, so its own BID stands for the whole data.
  if (blocks.size() == 1) return addBlock(blocks[0]);
  Bytes x{0x01, 0x01};
  append16(x, static_cast<std::uint16_t>(blocks.size()));
  std::uint32_t total = 0;
  for (const auto& b : blocks) total += static_cast<std::uint32_t>(b.size());
  append32(x, total);
  // The data blocks are added while the list is being built, so each gets its BID before the list
  // block that names it.
  for (const auto& b : blocks) appendID(x, addBlock(b), idWidth());
  return addBlock(x, true);
}

std::uint64_t PstLayout::addSubnodeTree(const SubnodeList& subnodes) {
  // BID 0 means no subnodes; it also ends the recursion below.
  if (subnodes.empty()) return 0;
  SubnodeList sorted = subnodes;
  // Entries have to ascend by NID, but callers add them as they arise: a message adds its
  // recipient table 0x692 first, then attachments from 0x25, then the attachment table 0x671.
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.nid < b.nid; });
  Bytes sl{0x02, 0x00};
  append16(sl, static_cast<std::uint16_t>(sorted.size()));
  if (format_ == Format::unicode) append32(sl, 0);
  for (const auto& [nid, node] : sorted) {
    // The node's data and its own subnodes are written first, since the entry holds their BIDs.
    const std::uint64_t data = addDataTree(node.dataBlocks);
    const std::uint64_t sub = addSubnodeTree(node.children);
    appendID(sl, nid, idWidth());
    appendID(sl, data, idWidth());
    appendID(sl, sub, idWidth());
  }
  return addBlock(sl, true);
}

void PstLayout::addNode(std::uint32_t nid, std::uint64_t dataBID, std::uint64_t subBID, std::uint32_t parentNID) {
  // A second call with the same NID replaces the first entry. Several nodes may name the same BIDs
  // and so share blocks.
  nodes_[nid] = {dataBID, subBID, parentNID};
}

void PstLayout::addHeapNode(std::uint32_t nid, std::uint32_t parentNID, const Bytes& heap, const SubnodeList& subnodes) {
  // C++ does not fix which of the two arguments is evaluated first, so either the heap or the
  // subnodes may get the lower BIDs. Only the returned values link them.
  addNode(nid, addBlock(heap), addSubnodeTree(subnodes), parentNID);
}

// A B-tree page with its trailer: type, signature, CRC and the page's own BID.
Bytes PstLayout::page(const std::vector<Bytes>& entries, int entrySize, int level, std::uint8_t type,
                      std::uint64_t bid, std::uint64_t ib) const {
  Bytes p(512, '\0');
  std::size_t at = 0;
  for (const auto& e : entries) p.replace(at, e.size(), e), at += e.size();
  const bool ansi = format_ == Format::ansi;
  const std::size_t meta = ansi ? 496 : 488;
  p[meta] = static_cast<char>(entries.size());
  // The number of entries the page has room for: 488 / 32 is 15 for Unicode nodes, 496 / 12 is 41
  // for ANSI blocks.
  p[meta + 1] = static_cast<char>(meta / static_cast<std::size_t>(entrySize));
  p[meta + 2] = static_cast<char>(entrySize);
  p[meta + 3] = static_cast<char>(level);
  const std::size_t trailer = ansi ? 500 : 496;
  p[trailer] = p[trailer + 1] = static_cast<char>(type);
  put16(p, trailer + 2, signature(ib, bid));
  // The two formats store BID and CRC in opposite order. The CRC covers everything before the
  // trailer, so it is computed after the entries and counts are in.
  if (ansi) {
    put32(p, 504, static_cast<std::uint32_t>(bid));
    put32(p, 508, crc(ByteView(p).substr(0, 500)));
  } else {
    put32(p, 500, crc(ByteView(p).substr(0, 496)));
    put64(p, 504, bid);
  }
  return p;
}

// Builds the tree from the leaves up: each pass writes one level and collects an index entry per
// page for the next, until a level fits in one page. With a capacity of 2, five entries give 3
// leaves, 2 index pages and a root. The file must already end on a 512-byte boundary.
std::uint64_t PstLayout::writeTree(Bytes& file, std::vector<Bytes> entries, int entrySize, std::uint8_t type) {
  const int maximum = (format_ == Format::ansi ? 496 : 488) / entrySize;
  // The limit applies to index pages as well, whose entries are never larger than the leaf entries
  // it was computed from. A leafCapacity other than 0 has to be at least 2, because the loop ends
  // only once a level shrinks to a single page.
  const int perPage = leafCapacity > 0 ? std::min(leafCapacity, maximum) : maximum;
  int level = 0;
  for (;;) {
    std::vector<Bytes> parents;
    const int indexSize = format_ == Format::ansi ? 12 : 24;
    // The maximum with 1 makes an empty tree still get one empty leaf, so the header has a root to
    // point to.
    for (std::size_t start = 0; start < std::max<std::size_t>(entries.size(), 1); start += static_cast<std::size_t>(perPage)) {
      const std::vector<Bytes> chunk(entries.begin() + static_cast<std::ptrdiff_t>(std::min(start, entries.size())),
                                     entries.begin() + static_cast<std::ptrdiff_t>(std::min(start + static_cast<std::size_t>(perPage), entries.size())));
      const std::uint64_t bid = nextPageBID_;
      nextPageBID_ += 4;
      const std::uint64_t ib = file.size();
      file += page(chunk, level == 0 ? entrySize : indexSize, level, type, bid, ib);
      // Entries of every level begin with their key, so the first bytes of a page's first entry
      // serve as its key one level up.
      Bytes index = chunk.empty() ? Bytes(static_cast<std::size_t>(idWidth()), '\0') : chunk[0].substr(0, static_cast<std::size_t>(idWidth()));
      appendID(index, bid, idWidth());
      appendID(index, ib, idWidth());
      parents.push_back(index);
    }
    // The page just written is the only one of its level, so it is the root and lies in the last
    // 512 bytes.
    if (parents.size() == 1) return file.size() - 512;
    entries = parents;
    ++level;
  }
}

Bytes PstLayout::finish() {
  const bool ansi = format_ == Format::ansi;
  const int w = idWidth();
  // Room for the header and for the two map pages at 0x4400 and 0x4600, which are filled in once
  // the file has its final size.
  Bytes file(0x4800, '\0');
  std::vector<Bytes> bbt;
  std::sort(blocks_.begin(), blocks_.end(), [](const Block& a, const Block& b) { return a.bid < b.bid; });
  const std::size_t trailerSize = ansi ? 12 : 16;
  for (const auto& block : blocks_) {
    const std::uint64_t ib = file.size();
    // Data and trailer are rounded up to 64 bytes with the trailer at the very end. In a Unicode
    // store 100 bytes take 128, with the trailer at 112; the size field still says 100, which
    // tells data from padding.
    const std::size_t total = (block.data.size() + trailerSize + 63) / 64 * 64;
    Bytes b(total, '\0');
    b.replace(0, block.data.size(), block.data);
    const std::size_t t = total - trailerSize;
    put16(b, t, static_cast<std::uint16_t>(block.data.size()));
    put16(b, t + 2, signature(ib, block.bid));
    if (ansi) {
      put32(b, t + 4, static_cast<std::uint32_t>(block.bid));
      put32(b, t + 8, crc(block.data));
    } else {
      // The checksum is over the bytes as stored, after encoding and without the padding.
      put32(b, t + 4, crc(block.data));
      put64(b, t + 8, block.bid);
    }
    file += b;
    Bytes entry;
    appendID(entry, block.bid, w);
    appendID(entry, ib, w);
    append16(entry, static_cast<std::uint16_t>(block.data.size()));
    append16(entry, 2);
    if (!ansi) append32(entry, 0);
    bbt.push_back(entry);
  }
  std::vector<Bytes> nbt;
  for (const auto& [nid, node] : nodes_) {
    Bytes entry;
    appendID(entry, nid, w);
    appendID(entry, std::get<0>(node), w);
    appendID(entry, std::get<1>(node), w);
    append32(entry, std::get<2>(node));
    if (!ansi) append32(entry, 0);
    nbt.push_back(entry);
  }
  // Pages have to start on a 512-byte boundary, while blocks end on 64-byte ones.
  file.resize((file.size() + 511) / 512 * 512, '\0');
  const std::uint64_t bbtRoot = writeTree(file, bbt, ansi ? 12 : 24, 0x80);
  const std::uint64_t nbtRoot = writeTree(file, nbt, ansi ? 16 : 32, 0x81);

  // One allocation map (0x4400, 64-byte units) and one page map (0x4600, 512-byte units)
  // marking the whole file as used; readers that recover deleted items read them.
  const std::size_t mapBits = ansi ? 4 : 0;
  // One map page has 496 bytes of bits, enough for 3968 units or 253,952 bytes past 0x4400. Beyond
  // that the bits would run into the page's trailer.
  if ((file.size() - 0x4400) / 64 > 496 * 8) throw std::length_error("fixture store larger than one allocation map");
  for (const auto& [at, unit, type] : {std::tuple{0x4400u, 64u, 0x84}, std::tuple{0x4600u, 512u, 0x83}}) {
    // One bit per unit, rounded up to whole bytes: 0x4000 bytes past 0x4400 are 256 units and 32
    // bytes in the first map, 32 units and 4 bytes in the second.
    for (std::size_t i = 0; i < ((file.size() - 0x4400) / unit + 7) / 8; ++i) file[at + mapBits + i] = static_cast<char>(0xFF);
    const std::size_t trailer = at + (ansi ? 500 : 496);
    file[trailer] = file[trailer + 1] = static_cast<char>(type);
    if (ansi) {
      // A map page uses its own offset as BID. Offset XOR BID is then 0, so the signature bytes
      // can stay zero.
      put32(file, trailer + 4, at);
      put32(file, trailer + 8, crc(ByteView(file).substr(at, 500)));
    } else {
      put32(file, trailer + 4, crc(ByteView(file).substr(at, 496)));
      put64(file, trailer + 8, at);
    }
  }

  std::memcpy(file.data(), "!BDN", 4);
  put16(file, 8, 0x4D53);  // "SM"
  put16(file, 10, static_cast<std::uint16_t>(version_));
  put16(file, 12, 19);
  file[14] = file[15] = 1;
  if (ansi) {
    // The counters record the next unused IDs, so they are written after both trees have taken
    // their page BIDs.
    put32(file, 24, static_cast<std::uint32_t>(nextBID_));
    put32(file, 28, static_cast<std::uint32_t>(nextPageBID_));
    put32(file, 168, static_cast<std::uint32_t>(file.size()));
    put32(file, 172, 0x4400);
    file[200] = 2;
    // writeTree returns only the offset, so the root's BID is read back from its trailer, where it
    // sits at 504 in both formats.
    put32(file, 184, readLE32(file.data() + nbtRoot + 504));
    put32(file, 188, static_cast<std::uint32_t>(nbtRoot));
    put32(file, 192, readLE32(file.data() + bbtRoot + 504));
    put32(file, 196, static_cast<std::uint32_t>(bbtRoot));
    file[460] = static_cast<char>(0x80);
    file[461] = static_cast<char>(encoding_);
    put32(file, 4, crc(ByteView(file).substr(8, 471)));
  } else {
    put64(file, 32, nextPageBID_);
    put64(file, 184, file.size());
    put64(file, 192, 0x4400);
    file[248] = 2;
    put64(file, 216, readLE64(file.data() + nbtRoot + 504));
    put64(file, 224, nbtRoot);
    put64(file, 232, readLE64(file.data() + bbtRoot + 504));
    put64(file, 240, bbtRoot);
    file[512] = static_cast<char>(0x80);
    file[513] = static_cast<char>(encoding_);
    put64(file, 516, nextBID_);
    // The first checksum covers bytes 8 to 478, the second bytes 8 to 523, which takes in the
    // encoding and the next BID. Both come after all fields in their range are set.
    put32(file, 4, crc(ByteView(file).substr(8, 471)));
    put32(file, 524, crc(ByteView(file).substr(8, 516)));
  }
  return file;
}

namespace {

// Builds the property contexts and tables of a store from its description.
class StoreWriter {
 public:
  explicit StoreWriter(const Store& store) : store_(store), layout_(store.format, store.encoding) {
    layout_.leafCapacity = store.leafCapacity;
  }

  Bytes write() {
    // Has to equal the first value of nextFolder_, since the entry ID points at this number and
    // the first folder numbered below the root receives it.
    const std::uint32_t top = 0x8022;
    Bytes entryID(24, '\0');
    for (int i = 0; i < 16; ++i) entryID[4 + static_cast<std::size_t>(i)] = static_cast<char>(0x10 + i);
    put32(entryID, 20, top);
    writeNode(0x21, 0, {{0x3001, text(store_.displayName)}, {0x35E0, binary(entryID)},
                           {0x0FF9, binary(entryID.substr(4, 16))}});
    // The root folder is its own parent. Its single child holds the folders of the description.
    writeFolder(0x122, 0x122, "", {Folder{"Top of Personal Folders", {}, store_.folders}}, {});
    return layout_.finish();
  }

 private:
  Property text(const std::string& utf8) const {
    if (store_.format == Format::unicode) return unicodeText(utf8);
    Bytes latin;  // ANSI stores hold Windows-1252; the fixtures use its Latin-1 part
    for (char32_t c : decode(utf8)) latin += static_cast<char>(c < 0x100 ? c : '?');
    return ansiText(latin);
  }
  // Yields UTF-16 units, not whole code points, so a character outside the 16-bit range becomes
  // two question marks in an ANSI store.
  static std::u32string decode(const std::string& utf8) {
    std::u32string out;
    const Bytes units = unicodeText(utf8).bytes;
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
      out += static_cast<char32_t>(static_cast<unsigned char>(units[i]) | static_cast<unsigned char>(units[i + 1]) << 8);
    }
    return out;
  }
  // The type half of the tag has to match what text() produces for the same format: 0x3001 becomes
  // 0x3001001F or 0x3001001E.
  std::uint32_t textTag(std::uint16_t id) const {
    return static_cast<std::uint32_t>(id) << 16 | (store_.format == Format::unicode ? 0x001F : 0x001E);
  }

  void writeNode(std::uint32_t nid, std::uint32_t parent, const PropertyMap& properties, SubnodeList subnodes = {}) {
    // Subnode numbers are local to their node, so counting restarts for each one.
    std::uint32_t next = 0x1001F;
    const Bytes heap = propertyContext(properties, subnodes, next);
    layout_.addHeapNode(nid, parent, heap, subnodes);
  }

  void writeTable(std::uint32_t nid, std::uint32_t parent, const std::vector<std::uint32_t>& tags,
                  const std::vector<std::pair<std::uint32_t, PropertyMap>>& rows) {
    layout_.addHeapNode(nid, parent, tableContext(tags, rows), {});
  }

  // A folder with its tables; `children` are its subfolders, `messages` its contents.
  void writeFolder(std::uint32_t nid, std::uint32_t parent, const std::string& name, const std::vector<Folder>& children,
                   const std::vector<Message>& messages) {
    std::vector<std::pair<std::uint32_t, PropertyMap>> folderRows;
    std::vector<std::uint32_t> childNIDs;
    for (const auto& child : children) {
      // Children are numbered before any of them is written, so that the rows of this folder's
      // table and the nodes written later use the same NIDs.
      const std::uint32_t childNID = nextFolder_;
      nextFolder_ += 0x20;
      childNIDs.push_back(childNID);
      folderRows.push_back({childNID, {{0x3001, text(child.name)}, {0x3602, int32(static_cast<int>(child.messages.size()))},
                                       {0x360A, boolean(!child.children.empty())}}});
    }
    std::vector<std::pair<std::uint32_t, PropertyMap>> messageRows;
    std::vector<std::uint32_t> messageNIDs;
    for (const auto& message : messages) {
      const std::uint32_t messageNID = nextMessage_;
      nextMessage_ += 0x20;
      messageNIDs.push_back(messageNID);
      messageRows.push_back({messageNID, {{0x0037, text(message.subject)}, {0x001A, text("IPM.Note")}}});
    }
    writeNode(nid, parent, {{0x3001, text(name)}, {0x3602, int32(static_cast<int>(messages.size()))},
                            {0x3603, int32(0)}, {0x360A, boolean(!children.empty())},
                            {0x3613, text("IPF.Note")}});
    // The low five bits of a NID give its kind and the rest is shared by a folder and its tables:
    // folder 0x8022 has tables 0x802D, 0x802E and 0x802F.
    const std::uint32_t base = nid & ~0x1Fu;
    writeTable(base | 0x0D, 0, {textTag(0x3001), 0x36020003, 0x360A000B}, folderRows);
    writeTable(base | 0x0E, 0, {textTag(0x0037), textTag(0x001A)}, messageRows);
    writeTable(base | 0x0F, 0, {textTag(0x001A)}, {});
    for (std::size_t i = 0; i < children.size(); ++i) {
      writeFolder(childNIDs[i], nid, children[i].name, children[i].children, children[i].messages);
    }
    for (std::size_t i = 0; i < messages.size(); ++i) {
      SubnodeList subnodes;
      std::uint32_t next = 0x1001F;
      // Fills `subnodes` with the recipient and attachment tables and the attachments;
      // propertyContext then adds the large values. Both must run before the node is stored.
      const PropertyMap properties = messageProperties(messages[i], subnodes);
      const Bytes heap = propertyContext(properties, subnodes, next);
      layout_.addHeapNode(messageNIDs[i], nid, heap, subnodes);
    }
  }

  PropertyMap messageProperties(const Message& m, SubnodeList& subnodes) {
    PropertyMap p{{0x001A, text("IPM.Note")},
                  {0x0E07, int32((m.read ? 1 : 0) | (m.attachments.empty() ? 0 : 0x10))},
                  {0x0E1B, boolean(!m.attachments.empty())}};
    // An empty string leaves the property out altogether instead of storing it with no value.
    const auto setText = [&](std::uint16_t id, const std::string& value) {
      if (!value.empty()) p[id] = text(value);
    };
    setText(0x0037, m.subject);
    setText(0x1000, m.body);
    setText(0x0C1A, m.senderName);
    setText(0x0042, m.senderName);
    setText(0x5D01, m.senderAddress);
    setText(0x0C1F, m.senderAddress);
    setText(0x1035, m.messageID);
    setText(0x007D, m.transportHeaders);
    if (!m.rtfCompressed.empty()) p[0x1009] = binary(m.rtfCompressed);
    if (m.delivered) {
      p[0x0E06] = fileTime(fileTimeOf(*m.delivered));
      p[0x0039] = fileTime(fileTimeOf(*m.delivered));
    }
    std::string displayTo;
    std::vector<std::pair<std::uint32_t, PropertyMap>> recipientRows;
    for (std::size_t i = 0; i < m.recipients.size(); ++i) {
      const auto& r = m.recipients[i];
      if (r.type == 1) displayTo += (displayTo.empty() ? "" : "; ") + r.name;
      recipientRows.push_back({static_cast<std::uint32_t>(i + 1),
                               {{0x0C15, int32(r.type)}, {0x3001, text(r.name)}, {0x3003, text(r.address)},
                                {0x3002, text("SMTP")}, {0x39FE, text(r.address)}}});
    }
    setText(0x0E04, displayTo);
    // The recipient table is written even without recipients, whereas the attachment table below
    // appears only when there are attachments.
    subnodes.emplace_back(0x692, Subnode{{tableContext({0x0C150003, textTag(0x3001), textTag(0x3003), textTag(0x3002),
                                                        textTag(0x39FE)},
                                                       recipientRows)},
                                         {}});
    std::vector<std::pair<std::uint32_t, PropertyMap>> attachmentRows;
    for (std::size_t i = 0; i < m.attachments.size(); ++i) {
      const auto& a = m.attachments[i];
      // Attachments are numbered 0x25, 0x45 and so on. The table row and the subnode must carry
      // the same number, as that is what links them.
      const auto nid = static_cast<std::uint32_t>(((i + 1) << 5) | 5);
      attachmentRows.push_back({nid, {{0x0E20, int32(static_cast<int>(a.data.size()))}, {0x3704, text(a.filename)},
                                      {0x3705, int32(a.method)}, {0x370B, int32(-1)}}});
      PropertyMap ap{{0x3705, int32(a.method)}, {0x0E20, int32(static_cast<int>(a.data.size()))}, {0x370B, int32(-1)}};
      if (!a.filename.empty()) {
        ap[0x3707] = text(a.filename);
        ap[0x3704] = text(a.filename);
      }
      if (!a.mimeType.empty()) ap[0x370E] = text(a.mimeType);
      if (a.contentID) ap[0x3712] = text(*a.contentID);
      SubnodeList attachmentSubnodes;
      std::uint32_t attachmentNext = 0x1001F;
      if (a.method == 5 && a.embedded) {
        const std::uint32_t embeddedNID = 0x2004 + static_cast<std::uint32_t>(i) * 0x20;
        Bytes object(8, '\0');
        // The object value is 8 bytes: the NID of the subnode holding the embedded message, then
        // zeros. Its type is not a fixed one, so propertyContext places it in the heap.
        put32(object, 0, embeddedNID);
        ap[0x3701] = Property{0x000D, object};
        SubnodeList inner;
        std::uint32_t innerNext = 0x1001F;
        // The embedded message is built like a top-level one, with its own subnode list and
        // numbering, and becomes a subnode of the attachment.
        const PropertyMap ep = messageProperties(*a.embedded, inner);
        const Bytes heap = propertyContext(ep, inner, innerNext);
        attachmentSubnodes.emplace_back(embeddedNID, Subnode{{heap}, inner});
      } else if (!a.data.empty()) {
        ap[0x3701] = binary(a.data, a.dataInSubnode);
      }
      const Bytes heap = propertyContext(ap, attachmentSubnodes, attachmentNext);
      subnodes.emplace_back(nid, Subnode{{heap}, attachmentSubnodes});
    }
    if (!m.attachments.empty()) {
      subnodes.emplace_back(0x671, Subnode{{tableContext({0x0E200003, textTag(0x3704), 0x37050003, 0x370B0003},
                                                         attachmentRows)},
                                           {}});
    }
    return p;
  }

  // Held by reference, so the description must outlive the writer.
  const Store& store_;
  PstLayout layout_;
  std::uint32_t nextFolder_ = 0x8022;
  std::uint32_t nextMessage_ = 0x200004;
};

}  // namespace

Bytes writePstStore(const Store& store) { return StoreWriter(store).write(); }

}  // namespace vb::pstfixture
