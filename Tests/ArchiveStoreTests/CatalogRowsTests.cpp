#include <gtest/gtest.h>

#include <unordered_set>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "Foundation/SQLiteDatabase.h"

using namespace vb;

namespace {

Row makeRow(std::vector<std::pair<std::string, SQLValue>> cells) {
  std::vector<std::string> columns;
  std::vector<SQLValue> values;
  for (auto& [name, value] : cells) {
    columns.push_back(name);
    values.push_back(value);
  }
  return Row(columns, values);
}

}  // namespace

TEST(CatalogRows, MessageRowDefaultsAndDerivedValues) {
  MessageRow empty{makeRow({})};
  EXPECT_EQ(empty.retentionClass, "business");
  EXPECT_EQ(empty.ingestedAt, Date{0});
  EXPECT_EQ(empty.origin, MessageOrigin::received);
  EXPECT_EQ(empty.displayFrom(), "(unknown sender)");
  EXPECT_EQ(empty.location(), std::nullopt);

  MessageRow row{makeRow({{"id", SQLValue::integer(9)},
                          {"record_flags", SQLValue::integer(65537)},
                          {"dictionary_id", SQLValue::integer(65536 + 4)},
                          {"origin", SQLValue::text("reconstructed")},
                          {"from_name", SQLValue::text("")},
                          {"from_addr", SQLValue::text("a@b.c")},
                          {"pack_id", SQLValue::integer(2)},
                          {"pack_offset", SQLValue::null()},
                          {"size", SQLValue::integer(100)},
                          {"ingested_at", SQLValue::integer(12)},
                          {"erased", SQLValue::integer(1)}})};
  EXPECT_EQ(row.id, 9);
  EXPECT_EQ(row.recordFlags, 1);
  EXPECT_EQ(row.dictionaryID, 4);
  EXPECT_EQ(row.origin, MessageOrigin::reconstructed);
  EXPECT_EQ(row.displayFrom(), "a@b.c");
  EXPECT_EQ(row.location(), std::nullopt);
  EXPECT_EQ(row.ingestedAt, Date{12});
  EXPECT_TRUE(row.erased);
  for (const char* other : {"Reconstructed", "received", "x"})
    EXPECT_EQ(MessageRow(makeRow({{"origin", SQLValue::text(other)}})).origin, MessageOrigin::received) << other;

  MessageRow located{makeRow({{"pack_id", SQLValue::integer(2)},
                              {"pack_offset", SQLValue::integer(16)},
                              {"stored_size", SQLValue::integer(40)},
                              {"size", SQLValue::integer(100)},
                              {"from_addr", SQLValue::text("")}})};
  EXPECT_EQ(located.location(), (PackLocation{2, 16, 40, 100}));
  EXPECT_EQ(located.displayFrom(), "");
  MessageRow named{makeRow({{"from_name", SQLValue::text("Anna")}, {"from_addr", SQLValue::text("a@b")}})};
  EXPECT_EQ(named.displayFrom(), "Anna");
  EXPECT_NE(named, located);

  // Equal rows hash equally, so rows can key sets and maps.
  MessageRow copy = located;
  EXPECT_EQ(std::hash<MessageRow>{}(copy), std::hash<MessageRow>{}(located));
  std::unordered_set<MessageRow> set{located, copy, named};
  EXPECT_EQ(set.size(), 2u);
}

TEST(CatalogRows, AttachmentRowBlobLocation) {
  AttachmentRow none{makeRow({{"section", SQLValue::text("2")}})};
  EXPECT_EQ(none.blobLocation, std::nullopt);
  EXPECT_EQ(none.mimeType, "application/octet-stream");
  EXPECT_EQ(none.transferEncoding, "base64");
  EXPECT_EQ(none.displayName(), "part-2.bin");
  EXPECT_EQ(AttachmentRow(makeRow({})).displayName(), "part-.bin");
  EXPECT_EQ(AttachmentRow(makeRow({{"filename", SQLValue::text("")}})).displayName(), "");

  AttachmentRow half{makeRow({{"blob_pack", SQLValue::integer(1)}, {"blob_offset", SQLValue::null()}})};
  EXPECT_EQ(half.blobLocation, std::nullopt);
  AttachmentRow whole{makeRow({{"blob_pack", SQLValue::integer(1)},
                               {"blob_offset", SQLValue::integer(16)},
                               {"blob_stored", SQLValue::null()},
                               {"blob_orig", SQLValue::integer(50)},
                               {"blob_flags", SQLValue::integer(0x10004)},
                               {"filename", SQLValue::text("a.pdf")}})};
  EXPECT_EQ(whole.blobLocation, (PackLocation{1, 16, 0, 50}));
  EXPECT_EQ(whole.blobFlags, 4);
  EXPECT_EQ(whole.displayName(), "a.pdf");
}

TEST(CatalogRows, FolderNamesAndDepth) {
  struct Case {
    const char* path;
    const char* delimiter;
    const char* name;
    std::int64_t depth;
  };
  const Case cases[] = {
      {"INBOX.Archive.2024", ".", "2024", 2}, {"INBOX", "", "INBOX", 0},  {"/", "/", "/", 0},
      {"a/b//c/", "/", "c", 2},               {"a.b/c", "./", "b/c", 1},  {"", "/", "", 0},
      {"Posteingang\xE2\x80\xA2" "Alt", "\xE2\x80\xA2", "Alt", 1},
  };
  for (const Case& c : cases) {
    FolderRow folder;
    folder.path = c.path;
    folder.delimiter = c.delimiter;
    EXPECT_EQ(folder.displayName(), c.name) << c.path;
    EXPECT_EQ(folder.depth(), c.depth) << c.path;
  }
}

TEST(CatalogRows, NotesAndTagsAsJSON) {
  MessageNote note{1, 2, "text", "me", Date{100}, Date{100}};
  EXPECT_FALSE(note.wasEdited());
  note.updatedAt = Date{101};
  EXPECT_FALSE(note.wasEdited());
  note.updatedAt = Date{101.5};
  EXPECT_TRUE(note.wasEdited());

  std::string json = note.toJSON(JSONDateForm::secondsSince1970);
  EXPECT_EQ(json, R"({"id":1,"messageID":2,"body":"text","author":"me","createdAt":100.0,"updatedAt":101.5})");
  EXPECT_EQ(MessageNote::fromJSON(json, JSONDateForm::secondsSince1970), note);

  ArchiveTag tag{5, "Steuer", "red", Date{1700000000}, 3};
  for (JSONDateForm form : {JSONDateForm::secondsSince1970, JSONDateForm::secondsSinceReferenceDate,
                            JSONDateForm::iso8601})
    EXPECT_EQ(ArchiveTag::fromJSON(tag.toJSON(form), form), tag);
  EXPECT_EQ(ArchiveTag::fromJSON(R"({"id":5,"name":"Steuer","colour":"red","createdAt":1700000000,"messageCount":3,)"
                                 R"("extra":true})",
                                 JSONDateForm::secondsSince1970),
            tag);
  const char* broken[] = {
      R"({"id":5,"name":"Steuer","colour":"red","createdAt":1700000000})",                     // no messageCount
      R"({"id":"5","name":"Steuer","colour":"red","createdAt":1700000000,"messageCount":3})",  // wrong kind
      R"({"id":5,"name":null,"colour":"red","createdAt":1700000000,"messageCount":3})",
      R"([1])",
      R"({"id":5)",
  };
  for (const char* text : broken) EXPECT_THROW(ArchiveTag::fromJSON(text, JSONDateForm::secondsSince1970), DecodingError) << text;
  EXPECT_EQ(ArchiveTag::colours.size(), 8u);
  EXPECT_EQ(ArchiveTag::colours.front(), "grey");
  EXPECT_EQ(ArchiveTag::colours.back(), "pink");
}
