/*
 * Gives catalog tests a way to inspect a database's schema and a ready-made message to insert. The
 * two schema helpers only read, through the connection they are given. The sample message derives
 * its message ID from the hash passed in, so different hashes give distinct messages.
 */
#pragma once
// Scratch folders and small helpers shared by the catalog tests.
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "Support/ScratchFolder.h"

namespace vb::catalogtest {

using testing::ScratchFolder;

// Column names of a table in declared order.
inline std::vector<std::string> columnsOf(SQLiteDatabase& db, const std::string& table) {
  // A table that does not exist yields an empty list, not an error.
  std::vector<std::string> names;
  for (const Row& row : db.query("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table}))
    names.push_back(*row.string("name"));
  return names;
}

inline bool hasObject(SQLiteDatabase& db, const std::string& name) {
  // sqlite_master lists tables, indexes, views and triggers alike, so the name alone does not tell
  // the kind.
  return !db.query("SELECT 1 FROM sqlite_master WHERE name = ?", {name}).empty();
}

// A complete message insert with every field set to something recognisable.
inline Catalog::MessageInsert sampleInsert(const std::string& sha256) {
  // Designated initialisers must follow the order of the struct's members.
  return Catalog::MessageInsert{
      .sha256 = sha256,
      .messageID = "<m-" + sha256 + "@example.org>",
      .threadKey = "thread-1",
      .subject = "Re: Gr\xC3\xBC\xC3\x9F" "e",
      .subjectNormalized = "Gr\xC3\xBC\xC3\x9F" "e",
      .fromName = "Anna M\xC3\xBCller",
      .fromAddress = "anna@example.org",
      .fromDomain = "example.org",
      .toAddresses = "bob@example.com",
      .ccAddresses = "",
      .participants = "anna@example.org bob@example.com",
      .sentAt = Date{1700000000.25},
      .internalAt = Date{1700000100},
      .size = 4321,
      .storedSize = 1234,
      .attachmentCount = 2,
      .location = PackLocation{3, 16, 1234, 4321},
      .origin = MessageOrigin::reconstructed,
      .originSource = "pst",
      .recordFlags = 0x0023,
      .dictionaryID = 7,
      .retentionClass = "tax",
      .expiresAt = Date{2000000000},
      .inReplyTo = "<parent@example.org>",
      .references = "<root@example.org> <parent@example.org>",
      .snippet = "Hallo Bob",
  };
}

}  // namespace vb::catalogtest
