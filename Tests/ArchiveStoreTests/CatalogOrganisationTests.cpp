// Tags, notes, smart folders with their cached counts, and legal holds, on a real catalog.
#include "CatalogQueryFixture.h"

namespace vb {
namespace {

using catalogquery::CatalogQueryTest;

using CatalogOrganisationTest = CatalogQueryTest;

TEST_F(CatalogOrganisationTest, TagsIgnoreLetterCaseAndCountUnerasedMessages) {
  std::int64_t legal = catalog->upsertTag("Legal", "red", Date{100});
  EXPECT_EQ(catalog->upsertTag("LEGAL", "blue", Date{200}), legal);
  std::int64_t alpha = catalog->upsertTag("alpha", "green", Date{300});

  std::int64_t kept = addMessage("kept"), erased = addMessage("erased");
  catalog->applyTag(legal, kept, "anna", Date{10});
  catalog->applyTag(legal, kept, "bob", Date{20});  // already there: first link stays
  catalog->applyTag(legal, erased, "anna", Date{10});
  catalog->applyTag(alpha, kept, "anna", Date{10});
  catalog->markErased(erased, std::nullopt);

  Row link = db().query("SELECT added_at, added_by FROM message_tag WHERE message_id = ? AND tag_id = ?",
                        {kept, legal}).at(0);
  EXPECT_EQ(link.date("added_at"), Date{10});
  EXPECT_EQ(link.string("added_by"), "anna");

  std::vector<ArchiveTag> all = catalog->tags();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name, "alpha");  // ordered ignoring case
  EXPECT_EQ(all[1], (ArchiveTag{legal, "Legal", "blue", Date{100}, 1}));

  std::vector<ArchiveTag> onErased = catalog->tags(erased);
  ASSERT_EQ(onErased.size(), 1u);
  EXPECT_EQ(onErased[0].messageCount, 0);
  EXPECT_EQ(catalog->tags(kept).size(), 2u);

  EXPECT_THROW(catalog->renameTag(alpha, "legal", "grey"), SQLiteError);  // taken, ignoring case
  catalog->renameTag(alpha, "ALPHA", "pink");
  EXPECT_EQ(catalog->tags(kept)[0].name, "ALPHA");

  catalog->removeTag(alpha, kept);
  EXPECT_EQ(catalog->tags(kept).size(), 1u);
  catalog->deleteTag(legal);
  EXPECT_TRUE(catalog->tags(kept).empty());
  EXPECT_EQ(catalog->tags().size(), 1u);
}

TEST_F(CatalogOrganisationTest, TagsOfManyMessagesAreReadInChunks) {
  EXPECT_TRUE(catalog->tags(std::vector<std::int64_t>{}).empty());
  std::int64_t b = catalog->upsertTag("b", "red", Date{1});
  std::int64_t a = catalog->upsertTag("A", "red", Date{1});
  std::int64_t first = addMessage("first"), last = addMessage("last"), bare = addMessage("bare");
  catalog->applyTag(b, first, "", Date{1});
  catalog->applyTag(b, last, "", Date{1});
  catalog->applyTag(a, last, "", Date{1});

  std::vector<std::int64_t> ids{first, bare};
  for (std::int64_t i = 0; i < 398; ++i) ids.push_back(500000 + i);
  ids.push_back(last);  // the 401st id, in a second statement
  auto map = catalog->tags(ids);
  ASSERT_EQ(map.size(), 2u);
  EXPECT_FALSE(map.contains(bare));
  ASSERT_EQ(map.at(last).size(), 2u);
  EXPECT_EQ(map.at(last)[0].name, "A");
  EXPECT_EQ(map.at(last)[1].name, "b");
  EXPECT_EQ(map.at(first)[0].messageCount, 0);
}

TEST_F(CatalogOrganisationTest, NotesKeepTheirCreationTime) {
  std::int64_t m = addMessage("m");
  std::int64_t first = catalog->addNote(m, "Call back", "anna", Date{1000});
  std::int64_t second = catalog->addNote(m, "Done", "bob", Date{900});
  EXPECT_GT(second, first);
  catalog->updateNote(first, "Called back", Date{1500});

  std::vector<MessageNote> notes = catalog->notes(m);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0], (MessageNote{second, m, "Done", "bob", Date{900}, Date{900}}));
  EXPECT_EQ(notes[1], (MessageNote{first, m, "Called back", "anna", Date{1000}, Date{1500}}));
  EXPECT_TRUE(notes[1].wasEdited());
  catalog->deleteNote(second);
  EXPECT_EQ(catalog->notes(m).size(), 1u);
}

SmartFolder folder(std::string id, std::string name, std::int64_t position) {
  SmartFolder f;
  f.id = std::move(id);
  f.name = std::move(name);
  f.icon = "folder";
  f.filter = FilterNode::allOf({FilterCondition{UUID::random(), FilterField::from, FilterOperator::contains, "anna"}});
  f.sort = SearchQuery::Sort::sender;
  f.position = position;
  f.createdAt = Date{100};
  f.updatedAt = Date{100};
  return f;
}

TEST_F(CatalogOrganisationTest, SmartFoldersRoundTripInOrderAndSkipUnreadableRows) {
  catalog->saveSmartFolder(folder("c", "zeta", 1));
  catalog->saveSmartFolder(folder("b", "Beta", 2));
  catalog->saveSmartFolder(folder("a", "alpha", 2));
  SmartFolder changed = folder("c", "Zeta", 0);
  changed.createdAt = Date{999};
  changed.updatedAt = Date{200};
  catalog->saveSmartFolder(changed);
  db().run("INSERT INTO smart_folder(id, name, payload, position, created_at, updated_at) VALUES('x', 'x', '{', 0, 0, 0)");

  std::vector<SmartFolder> folders = catalog->smartFolders();
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_EQ(folders[0].id, "c");
  EXPECT_EQ(folders[0].filter, changed.filter);
  EXPECT_EQ(folders[0].sort, SearchQuery::Sort::sender);
  EXPECT_EQ(folders[0].updatedAt, Date{200});
  EXPECT_EQ(folders[1].name, "alpha");
  EXPECT_EQ(folders[2].name, "Beta");
  EXPECT_EQ(*db().scalar("SELECT created_at FROM smart_folder WHERE id = 'c'").doubleValue(), 100.0);

  SmartFolder broken = folder("y", "y", 0);
  broken.filter = FilterNode::allOf({FilterCondition{UUID::random(), FilterField::from, FilterOperator::contains, "\xFF"}});
  EXPECT_THROW(catalog->saveSmartFolder(broken), DecodingError);
}

TEST_F(CatalogOrganisationTest, CachedCountsFollowTheFingerprint) {
  catalog->saveSmartFolder(folder("s", "S", 0));
  EXPECT_EQ(catalog->cachedSmartFolderCount("s", "1:5"), std::nullopt);
  EXPECT_EQ(catalog->lastSmartFolderCount("s", "1:5"), std::nullopt);

  SmartFolderCount count{42, true, Date{77}, 0.25, false};
  catalog->storeSmartFolderCount("s", "1:5", count);
  EXPECT_EQ(catalog->cachedSmartFolderCount("s", "1:5"), count);
  EXPECT_EQ(catalog->cachedSmartFolderCount("s", "2:5"), std::nullopt);
  SmartFolderCount stale = count;
  stale.isStale = true;
  EXPECT_EQ(catalog->lastSmartFolderCount("s", "2:5"), stale);
  EXPECT_EQ(catalog->lastSmartFolderCount("s", "1:5"), count);

  catalog->invalidateSmartFolderCount("s");
  EXPECT_EQ(catalog->lastSmartFolderCount("s", "1:5"), std::nullopt);
  catalog->storeSmartFolderCount("s", "1:5", count);
  catalog->deleteSmartFolder("s");
  EXPECT_EQ(catalog->lastSmartFolderCount("s", "1:5"), std::nullopt);
  EXPECT_TRUE(catalog->smartFolders().empty());
}

LegalHold hold(std::string id, double created) {
  LegalHold h;
  h.id = std::move(id);
  h.name = "Case " + h.id;
  h.reason = "litigation";
  h.custodian = "legal@example.org";
  h.createdAt = Date{created};
  h.criteria.participants = {"anna@example.org"};
  return h;
}

TEST_F(CatalogOrganisationTest, HoldsAreActiveUntilReleased) {
  LegalHold older = hold("h1", 100), newer = hold("h2", 200);
  catalog->saveHold(newer);
  catalog->saveHold(older);
  std::int64_t both = addMessage("both"), single = addMessage("single"), free = addMessage("free");
  catalog->applyHold("h1", {both, single});
  catalog->applyHold("h2", {both});
  catalog->applyHold("h2", {both});  // already linked: no error

  EXPECT_EQ(catalog->holds(true), (std::vector<LegalHold>{older, newer}));
  EXPECT_EQ(catalog->heldMessageCount(), 2);  // "both" counts once
  EXPECT_TRUE(catalog->isOnHold(single));
  EXPECT_FALSE(catalog->isOnHold(free));

  older.releasedAt = Date{300};
  catalog->saveHold(older);
  EXPECT_EQ(catalog->holds(true), (std::vector<LegalHold>{newer}));
  EXPECT_EQ(catalog->holds(false), (std::vector<LegalHold>{older, newer}));
  EXPECT_FALSE(catalog->isOnHold(single));
  EXPECT_EQ(catalog->holdIDs(single), (std::vector<std::string>{"h1"}));  // until the links are cleared
  EXPECT_EQ(catalog->heldMessageCount(), 1);
  EXPECT_TRUE(catalog->isOnHold(both));

  catalog->clearHold("h1");
  EXPECT_TRUE(catalog->holdIDs(single).empty());
  EXPECT_EQ(catalog->holdIDs(both), (std::vector<std::string>{"h2"}));

  // Holds that link each message many times over are counted message by message: the
  // same number.
  for (const char* id : {"h3", "h4"}) {
    catalog->saveHold(hold(id, 400));
    catalog->applyHold(id, {both, single});
  }
  EXPECT_EQ(catalog->heldMessageCount(), 2);
  for (const char* id : {"h2", "h3", "h4"}) {
    LegalHold released = hold(id, 400);
    released.releasedAt = Date{500};
    catalog->saveHold(released);
  }
  EXPECT_EQ(catalog->heldMessageCount(), 0);
}

TEST_F(CatalogOrganisationTest, AnUnreadableHoldIsLeftOutOfTheListButNeverLost) {
  catalog->saveHold(hold("good", 100));
  db().run("INSERT INTO hold(id, payload, created_at) VALUES('bad', '{\"id\":', 200)");
  std::int64_t m = addMessage("m");
  catalog->applyHold("bad", {m});

  EXPECT_EQ(catalog->holds(true).size(), 1u);
  EXPECT_TRUE(catalog->isOnHold(m));  // decided by the row, not by its payload
  HoldSet set = HoldSet::read(catalog->storedHolds(), JSONDateForm::secondsSince1970);
  EXPECT_EQ(set.readable().size(), 1u);
  ASSERT_EQ(set.unreadable().size(), 1u);
  EXPECT_EQ(set.unreadable()[0].id, "bad");
}

// The operations open no transaction: what ran before a failure stays until the caller's
// transaction undoes it.
TEST_F(CatalogOrganisationTest, AFailurePartWayLeavesWhatRanForTheCallersTransaction) {
  catalog->saveHold(hold("h", 1));
  std::int64_t m = addMessage("m");
  // The second id names no message: the foreign key refuses it.
  EXPECT_THROW(db().transaction([&] { catalog->applyHold("h", {m, 987654}); }), SQLiteError);
  EXPECT_TRUE(catalog->holdIDs(m).empty());
  EXPECT_THROW(catalog->applyHold("h", {m, 987654}), SQLiteError);
  EXPECT_EQ(catalog->holdIDs(m), std::vector<std::string>{"h"});

  // A tag whose own row cannot be deleted keeps it, without its links.
  std::int64_t tag = catalog->upsertTag("kept", "grey", Date{1});
  catalog->applyTag(tag, m, "anna", Date{1});
  db().execute("CREATE TEMP TRIGGER refuse BEFORE DELETE ON tag BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_THROW(catalog->deleteTag(tag), SQLiteError);
  EXPECT_EQ(catalog->tags().size(), 1u);
  EXPECT_TRUE(catalog->tags(m).empty());
}

}  // namespace
}  // namespace vb
