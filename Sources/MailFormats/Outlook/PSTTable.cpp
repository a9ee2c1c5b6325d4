#include "MailFormats/Outlook/PSTTable.h"

#include <algorithm>

#include "MailFormats/Outlook/PSTFile.h"
#include "MailFormats/Outlook/PSTHeap.h"

namespace vb {

namespace {

PSTTable::Row decodeRow(ByteView row, const std::vector<PSTTable::Column>& columns, std::size_t cellsAt,
                        const PSTHeap& heap, const PSTProperties::SubnodeData& subnode) {
  PSTTable::Row values;
  for (const auto& column : columns) {
    const std::size_t bitmapByte = cellsAt + static_cast<std::size_t>(column.bit) / 8;
    if (bitmapByte >= row.size()) continue;
    if ((static_cast<std::uint8_t>(row[bitmapByte]) & (0x80 >> (column.bit % 8))) == 0) continue;
    if (column.offset + column.width > static_cast<std::int64_t>(row.size())) continue;
    const ByteView cell = row.substr(static_cast<std::size_t>(column.offset), static_cast<std::size_t>(column.width));
    const auto type = static_cast<std::uint16_t>(column.tag & 0xFFFF);
    const auto id = static_cast<std::uint16_t>(column.tag >> 16);
    std::optional<PSTProperties::Value> value;
    switch (type) {
      case 0x0002: case 0x0003: case 0x000B: case 0x0014: case 0x0040:
        value = PSTProperties::Value::decode(type, cell);
        break;
      case 0x0102: case 0x001E: case 0x001F:
        value = PSTProperties::Value::decode(
            type, PSTProperties::fetch(cell.size() >= 4 ? PSTFile::read32(cell, 0) : 0, heap, subnode));
        break;
      default:
        break;
    }
    if (value) values[id] = std::move(*value);
  }
  return values;
}

}  // namespace

PSTTable::PSTTable(const PSTHeap& heap, const SubnodeBlocks& subnodeBlocks, const PSTProperties::SubnodeData& subnode) {
  if (heap.clientSignature != 0x7C) throw PSTFile::Failure::damaged("not a table context");
  const Bytes header = heap.item(heap.userRoot);
  if (header.size() < 22 || static_cast<std::uint8_t>(header[0]) != 0x7C) {
    throw PSTFile::Failure::damaged("a table with no header");
  }
  const std::size_t columnCount = static_cast<std::uint8_t>(header[1]);
  const std::size_t cellsAt = PSTFile::read16(header, 6);
  const std::size_t rowSize = PSTFile::read16(header, 8);
  const std::uint32_t rowsAt = PSTFile::read32(header, 14);
  if (22 + 8 * columnCount > header.size() || rowSize == 0) {
    throw PSTFile::Failure::damaged("a table header claims " + std::to_string(columnCount) + " columns");
  }
  for (std::size_t i = 0; i < columnCount; ++i) {
    const auto at = static_cast<std::int64_t>(22 + 8 * i);
    columns.push_back(Column{PSTFile::read32(header, at), PSTFile::read16(header, at + 4),
                             static_cast<std::uint8_t>(header[static_cast<std::size_t>(at) + 6]),
                             static_cast<std::uint8_t>(header[static_cast<std::size_t>(at) + 7])});
  }
  std::vector<Bytes> rowBlocks;
  if (rowsAt != 0 && (rowsAt & 0x1F) == 0) {
    rowBlocks.push_back(heap.item(rowsAt));
  } else if (rowsAt != 0) {
    rowBlocks = subnodeBlocks(rowsAt);
  }
  for (const auto& block : rowBlocks) {
    const std::size_t count = std::max<std::size_t>(block.size() / rowSize, 1);
    for (std::size_t r = 0; r < count && (r + 1) * rowSize <= block.size(); ++r) {
      const ByteView row = ByteView(block).substr(r * rowSize, rowSize);
      if (PSTFile::read32(row, 0) == 0) continue;
      rows.push_back(decodeRow(row, columns, cellsAt, heap, subnode));
    }
  }
}

std::vector<PSTRecipient> PSTRecipient::read(const PSTTable& table) {
  std::vector<PSTRecipient> recipients;
  const auto textOf = [](const PSTTable::Row& row, std::uint16_t id) -> std::optional<std::string> {
    const auto found = row.find(id);
    return found == row.end() ? std::nullopt : found->second.textValue();
  };
  for (const auto& row : table.rows) {
    if (row.empty()) continue;
    Kind kind = Kind::to;
    if (const auto found = row.find(0x0C15); found != row.end() && found->second.integer()) {
      const std::int64_t type = *found->second.integer();
      kind = type == 3 ? Kind::bcc : type == 2 ? Kind::cc : Kind::to;
    }
    auto address = textOf(row, 0x39FE);
    if (!address) {
      address = textOf(row, 0x3003);
      if (address && address->find('@') == std::string::npos) address.reset();
    }
    auto name = textOf(row, 0x3001);
    if (!name && !address) continue;
    recipients.push_back(PSTRecipient{kind, std::move(name), std::move(address)});
  }
  return recipients;
}

}  // namespace vb
