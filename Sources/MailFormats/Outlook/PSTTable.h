#pragma once
// A table context of an Outlook store (column descriptions and fixed-size rows on a
// heap-on-node, each row's cells decoded like property values), and the recipients a
// message's recipient table yields.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MailFormats/Outlook/PSTProperties.h"

namespace vb {

struct PSTHeap;

struct PSTTable {
  struct Column {
    std::uint32_t tag = 0;  // type in the low 16 bits, ID in the high 16 bits
    std::int64_t offset = 0;
    std::int64_t width = 0;
    std::int64_t bit = 0;  // the cell's bit in the cell existence bitmap
  };
  using Row = std::map<std::uint16_t, PSTProperties::Value>;
  // Returns the data blocks of a subnode of the table's node; empty when it has none.
  using SubnodeBlocks = std::function<std::vector<Bytes>(std::uint32_t)>;

  std::vector<Column> columns;
  std::vector<Row> rows;  // in stored order; rows whose row ID is 0 are left out

  // Throws PSTFile::Failure::damaged: "not a table context", "a table with no header",
  // "a table header claims <n> columns"; passes on what the heap and callbacks throw.
  PSTTable(const PSTHeap& heap, const SubnodeBlocks& subnodeBlocks, const PSTProperties::SubnodeData& subnode);
};

struct PSTRecipient {
  // MAPI's recipient types.
  enum class Kind { to = 1, cc = 2, bcc = 3 };

  Kind kind = Kind::to;
  std::optional<std::string> name;
  std::optional<std::string> address;

  // One recipient per row that names someone, in row order. Never fails.
  static std::vector<PSTRecipient> read(const PSTTable& table);
  friend bool operator==(const PSTRecipient&, const PSTRecipient&) = default;
};

}  // namespace vb
