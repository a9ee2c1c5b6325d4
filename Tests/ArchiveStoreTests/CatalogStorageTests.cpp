/*
 * Exercises the catalog's storage tables on a database in a scratch folder: the current pack
 * number, the pack list, compression dictionaries and blobs. The tests go through the Catalog
 * methods, and use raw SQL on the same connection to plant rows those methods would not write or
 * to read columns they do not return. Refused arguments must throw CatalogError, and several tests
 * check afterwards that the stored state is unchanged.
 */
#include <gtest/gtest.h>

#include "ArchiveStore/Catalog/Catalog.h"
#include "CatalogTestSupport.h"

using namespace vb;
using namespace vb::catalogtest;

namespace {

class CatalogStorageTest : public ::testing::Test {
 protected:
  // Must be declared before catalog, whose initialiser asks it for the path; members are also
  // destroyed in reverse, so the catalog goes first.
  ScratchFolder scratch;
  Catalog catalog{scratch.file("catalog.sqlite"), false};
};

}  // namespace

TEST_F(CatalogStorageTest, CurrentPackReadsOnlyDecimalNumbers) {
  // Pack 1 is the answer when nothing has been stored yet.
  EXPECT_EQ(catalog.currentPackID(), 1);
  struct Case {
    const char* stored;
    std::int64_t expected;
  };
  // Text that is not entirely one decimal number falls back to 1: blanks, a hex prefix and a
  // second sign are refused, and the twenty nines exceed 64 bits. A single leading plus is
  // accepted.
  const Case cases[] = {{"7", 7},     {"+7", 7},  {"abc", 1},  {"", 1}, {"99999999999999999999", 1},
                        {" 7", 1},    {"7 ", 1},  {"0x10", 1}, {"+-7", 1}};
  for (const Case& c : cases) {
    catalog.setMeta("current_pack", c.stored);
    EXPECT_EQ(catalog.currentPackID(), c.expected) << c.stored;
  }
  catalog.setCurrentPack(12);
  EXPECT_EQ(catalog.metaValue("current_pack"), "12");
  EXPECT_EQ(catalog.currentPackID(), 12);
  // Pack numbers start at 1; a refused 0 leaves the stored 12 in place.
  EXPECT_THROW(catalog.setCurrentPack(0), CatalogError);
  EXPECT_EQ(catalog.currentPackID(), 12);
}

TEST_F(CatalogStorageTest, PacksAreRegisteredOnceAndSealed) {
  EXPECT_TRUE(catalog.packs().empty());
  EXPECT_EQ(Catalog::packFileName(1), "00000001.pack");
  // Names are padded to eight digits, and a longer number keeps all its digits.
  EXPECT_EQ(Catalog::packFileName(123456789), "123456789.pack");
  EXPECT_EQ(catalog.registerPack(3), 3);
  double firstCreated = *catalog.db().scalar("SELECT created_at FROM pack WHERE id = 3").doubleValue();
  // The planted 5 shows that registering pack 3 again leaves its row alone; a replaced row would
  // carry the current time.
  catalog.db().execute("UPDATE pack SET created_at = 5 WHERE id = 3");
  catalog.registerPack(3);
  EXPECT_EQ(catalog.db().scalar("SELECT created_at FROM pack WHERE id = 3").doubleValue(), 5.0);
  // Unix time in seconds passed 1.6e9 in September 2020, so a time counted from a later epoch
  // would fail here.
  EXPECT_GT(firstCreated, 1.6e9);
  catalog.registerPack(1);

  Date before = Date::now();
  catalog.markPackSealed(3, "ab12", 4096, true);
  catalog.markPackSealed(99, "ff", 1, false);  // not registered: nothing changes
  std::vector<Catalog::PackEntry> packs = catalog.packs();
  ASSERT_EQ(packs.size(), 2u);
  // Pack 1 was registered after pack 3 but is listed first, since entries are ordered by number.
  // An unsealed pack has no hash, no sealing time and 0 bytes.
  EXPECT_EQ(packs[0], (Catalog::PackEntry{1, "00000001.pack", std::nullopt, 0, std::nullopt, false}));
  EXPECT_EQ(packs[1].name, "00000003.pack");
  EXPECT_EQ(packs[1].sha256, "ab12");
  EXPECT_EQ(packs[1].bytes, 4096);
  EXPECT_TRUE(packs[1].immutable);
  ASSERT_TRUE(packs[1].sealed);
  EXPECT_GE(*packs[1].sealed, before);

  EXPECT_THROW(catalog.registerPack(0), CatalogError);
  EXPECT_THROW(catalog.markPackSealed(3, "x", -1, false), CatalogError);
}

TEST_F(CatalogStorageTest, DictionariesAreNumberedWithoutWrapping) {
  EXPECT_EQ(catalog.dictionaryCount(), 0);
  EXPECT_EQ(catalog.storeDictionary(Bytes("dict-one"), 2000), 1);
  EXPECT_EQ(catalog.dictionary(1), Bytes("dict-one"));
  EXPECT_EQ(catalog.dictionary(0), std::nullopt);
  EXPECT_EQ(catalog.dictionary(2), std::nullopt);
  // A gap below the largest number is not filled.
  catalog.db().execute("INSERT INTO dictionary(id, created_at, bytes) VALUES(3, 0, x'00')");
  // The new number is the largest one plus 1, so 3 gives 4 although 2 is free. 32768 bytes is the
  // largest size accepted.
  EXPECT_EQ(catalog.storeDictionary(Bytes(32768, 'd'), 10), 4);
  EXPECT_EQ(catalog.dictionary(4)->size(), 32768u);
  // Rows 1, 3 and 4 exist; the unused number 2 is not counted.
  EXPECT_EQ(catalog.dictionaryCount(), 3);
  // An empty dictionary comes back as empty bytes, a row without bytes as nothing.
  catalog.db().execute("INSERT INTO dictionary(id, created_at, bytes) VALUES(5, 0, x''), (6, 0, 'text')");
  EXPECT_EQ(catalog.dictionary(5), Bytes());
  EXPECT_EQ(catalog.dictionary(6), std::nullopt);

  EXPECT_THROW(catalog.storeDictionary(Bytes(32769, 'd'), 1), CatalogError);
  EXPECT_THROW(catalog.storeDictionary(Bytes("x"), -1), CatalogError);

  // Number 65535 is the last a record can name; the next store is refused, not wrapped to 0.
  catalog.db().execute("INSERT INTO dictionary(id, created_at, bytes) VALUES(65534, 0, x'00')");
  EXPECT_EQ(catalog.storeDictionary(Bytes("last"), 1), 65535);
  // EXPECT_THROW would check only the type, so the exception is caught to examine its kind;
  // ADD_FAILURE covers the case that nothing is thrown.
  try {
    catalog.storeDictionary(Bytes("one too many"), 1);
    ADD_FAILURE();
  } catch (const CatalogError& e) {
    EXPECT_EQ(e.kind, CatalogError::Kind::dictionaryNumbersExhausted);
  }
  EXPECT_EQ(catalog.db().scalar("SELECT MAX(id) FROM dictionary").intValue(), 65535);
}

TEST_F(CatalogStorageTest, BlobsAreFoundAndCounted) {
  EXPECT_EQ(catalog.blob("h1"), std::nullopt);
  std::int64_t id = catalog.insertBlob("h1", "content", PackLocation{2, 16, 120, 300}, 0x0005, 3,
                                       R"({"lineLength":76})", 400);
  auto found = catalog.blob("h1");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (Catalog::BlobEntry{id, PackLocation{2, 16, 120, 300}, 0x0005, 3, R"({"lineLength":76})"}));
  // Reference count and encoded size are not part of BlobEntry, so they are read from the table.
  EXPECT_EQ(catalog.db().scalar("SELECT refcount FROM blob WHERE id = ?", {id}).intValue(), 0);
  EXPECT_EQ(catalog.db().scalar("SELECT encoded_size FROM blob WHERE id = ?", {id}).intValue(), 400);
  // The location is valid, so it is the repeated hash that fails, and it surfaces as the
  // database's own SQLiteError.
  EXPECT_THROW(catalog.insertBlob("h1", std::nullopt, PackLocation{2, 16, 1, 1}, 4, 0, std::nullopt, 0), SQLiteError);

  // Flags keep their low 16 bits; a NULL recipe reads as none.
  catalog.db().execute(
      "INSERT INTO blob(hash, pack_id, pack_offset, stored_size, orig_size, record_flags) "
      "VALUES('h2', 1, 16, 20, 0, 65541)");
  auto second = catalog.blob("h2");
  ASSERT_TRUE(second);
  // 65541 is 0x10005; dropping the bits above the low 16 leaves 0x0005.
  EXPECT_EQ(second->flags, 0x0005);
  EXPECT_EQ(second->recipe, std::nullopt);

  auto refcount = [&] { return *catalog.db().scalar("SELECT refcount FROM blob WHERE id = ?", {id}).intValue(); };
  // Releasing a blob without references keeps the count at 0, so a later retain still counts from
  // there.
  catalog.releaseBlob(id);
  EXPECT_EQ(refcount(), 0);
  catalog.retainBlob(id);
  catalog.retainBlob(id);
  EXPECT_EQ(refcount(), 2);
  catalog.releaseBlob(id);
  EXPECT_EQ(refcount(), 1);

  // Each location breaks one rule: pack number below 1, then a negative offset, stored size and
  // original size.
  const PackLocation bad[] = {{0, 16, 1, 1}, {1, -1, 1, 1}, {1, 16, -1, 1}, {1, 16, 1, -1}};
  for (const PackLocation& location : bad)
    EXPECT_THROW(catalog.insertBlob("bad", std::nullopt, location, 4, 0, std::nullopt, 0), CatalogError);
  EXPECT_THROW(catalog.insertBlob("bad", std::nullopt, PackLocation{1, 16, 1, 1}, 4, 0, std::nullopt, -5),
               CatalogError);
  // None of the refused inserts left a row behind.
  EXPECT_EQ(catalog.blob("bad"), std::nullopt);
}
