// Memberships of messages in mailboxes, pending fetches, forgetting UIDs and reconciliation
// against a server's UID list, on a real catalog.
#include "CatalogQueryFixture.h"

namespace vb {
namespace {

using catalogquery::CatalogQueryTest;

// Each test starts from one account, Work, whose INBOX has no members yet. Times passed in are
// small made-up dates, so a stored value shows which call wrote it.
class CatalogMembershipTest : public CatalogQueryTest {
 protected:
  void SetUp() override {
    CatalogQueryTest::SetUp();
    account = addAccount("Work");
    inbox = catalog->upsertFolder(account, "INBOX", "/");
  }
  // Returns the stored row whether the membership is current or removed, since nothing filters on
  // removed_at. The pair must have been linked before: without a row, at(0) fails.
  Row link(std::int64_t messageID, std::int64_t folderID) {
    return db()
        .query("SELECT * FROM message_folder WHERE message_id = ? AND folder_id = ?", {messageID, folderID})
        .at(0);
  }
  // Messages linked to folder under the given UIDs; gives their ids in the same order.
  std::vector<std::int64_t> fill(std::int64_t folder, std::int64_t firstUID, std::int64_t count) {
    // ids[i] is the message under UID firstUID + i, so fill(inbox, 1, 3) puts UID 3 at ids[2].
    // Folder and UID together make each message's name distinct.
    std::vector<std::int64_t> ids;
    catalog->inTransaction([&] {
      for (std::int64_t uid = firstUID; uid < firstUID + count; ++uid) {
        std::int64_t id = addMessage("f" + std::to_string(folder) + "-" + std::to_string(uid));
        catalog->linkMessage(id, folder, uid, {}, std::nullopt);
        ids.push_back(id);
      }
    });
    return ids;
  }
  std::int64_t removedCount(std::int64_t folder) {
    return *db().scalar("SELECT COUNT(*) FROM message_folder WHERE folder_id = ? AND removed_at IS NOT NULL", {folder})
                .intValue();
  }

  std::int64_t account = 0;
  std::int64_t inbox = 0;
};

TEST_F(CatalogMembershipTest, LinkingRecordsAndRefreshesAMembership) {
  EXPECT_EQ(Catalog::flagsText({}), "");
  EXPECT_EQ(Catalog::flagsText({MessageFlag::seen, MessageFlag::answered, MessageFlag::recent}),
            "\\Answered \\Recent \\Seen");

  std::int64_t m = addMessage("m", [](auto& insert) { insert.sentAt = Date{1234.5}; });
  catalog->linkMessage(m, inbox, 42, {MessageFlag::seen, MessageFlag::answered}, std::nullopt);
  Row first = link(m, inbox);
  EXPECT_EQ(first.string("flags"), "\\Answered \\Seen");
  EXPECT_EQ(first.integer("uid"), 42);
  EXPECT_EQ(first.date("sent_at"), Date{1234.5});  // copied from the message
  EXPECT_EQ(first.date("added_at"), first.date("last_seen_at"));

  // The list holds UID 7 but not 42, so the membership departs; the second link below can then
  // show that linking clears removed_at.
  catalog->reconcileMembership(inbox, {7}, Date{1});
  ASSERT_FALSE(link(m, inbox)["removed_at"].isNull());
  // Both links run within moments of each other, so a recognisable 5 replaces the first time;
  // otherwise a rewritten added_at could pass for a kept one.
  db().run("UPDATE message_folder SET added_at = 5 WHERE message_id = ?", {m});
  // An empty flag set overwrites the stored flags, while a missing UID leaves 42 in place.
  catalog->linkMessage(m, inbox, std::nullopt, {}, std::nullopt);
  Row again = link(m, inbox);
  EXPECT_EQ(again.string("flags"), "");
  EXPECT_EQ(again.integer("uid"), 42);         // no UID given: kept
  EXPECT_EQ(again.date("added_at"), Date{5});  // first link time kept
  EXPECT_TRUE(again["removed_at"].isNull());   // current again

  // A message without a date leaves the membership's sent time as it was.
  std::int64_t undated = addMessage("undated", [](auto& insert) { insert.sentAt.reset(); });
  catalog->linkMessage(undated, inbox, 1, {}, Date{99});
  catalog->linkMessage(undated, inbox, 1, {}, std::nullopt);
  EXPECT_EQ(link(undated, inbox).date("sent_at"), Date{99});
}

TEST_F(CatalogMembershipTest, MembershipListsCurrentFirst) {
  // The names separate the sort keys. Zeta comes before INBOX because account Alpha precedes Work,
  // so account outranks folder; Archive would precede INBOX by name but comes last because it is
  // removed.
  std::int64_t archive = catalog->upsertFolder(account, "Archive", "/");
  std::int64_t other = catalog->upsertFolder(addAccount("Alpha"), "Zeta", "/");
  std::int64_t m = addMessage("m");
  catalog->linkMessage(m, archive, 3, {MessageFlag::flagged}, std::nullopt);
  catalog->linkMessage(m, inbox, 4, {}, std::nullopt);
  catalog->linkMessage(m, other, std::nullopt, {}, std::nullopt);
  catalog->reconcileMembership(archive, {}, Date{77});

  std::vector<Catalog::Membership> all = catalog->membership(m, true);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].account, "Alpha");
  EXPECT_EQ(all[0].folder, "Zeta");
  EXPECT_EQ(all[0].uid, std::nullopt);
  EXPECT_EQ(all[1].folder, "INBOX");
  EXPECT_TRUE(all[1].isCurrent());
  EXPECT_EQ(all[2].folder, "Archive");
  EXPECT_EQ(all[2].flags, "\\Flagged");
  EXPECT_EQ(all[2].removedAt, Date{77});
  EXPECT_FALSE(all[2].isCurrent());

  // Passing false leaves out the removed Archive row; folderPaths below has no such switch and
  // lists it third, with its last flags and UID.
  EXPECT_EQ(catalog->membership(m, false).size(), 2u);
  std::vector<Catalog::FolderPath> paths = catalog->folderPaths(m);
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[2], (Catalog::FolderPath{"Archive", "Work", "\\Flagged", 3}));
  EXPECT_EQ(catalog->currentMembershipCount(archive), 0);
  EXPECT_EQ(catalog->currentMembershipCount(inbox), 1);
}

TEST_F(CatalogMembershipTest, PendingUIDsAreOfferedUntilTheAttemptLimit) {
  catalog->recordMissedUIDs({}, inbox, 5, Date{1});
  EXPECT_EQ(catalog->pendingCount(inbox), 0);

  // Each call adds one attempt per UID, so three rounds leave both at 3.
  for (int miss = 1; miss <= 3; ++miss) catalog->recordMissedUIDs({20, 10}, inbox, 5, Date{double(miss)});
  EXPECT_EQ(*db().scalar("SELECT attempts FROM pending_fetch WHERE uid = 10").intValue(), 3);
  EXPECT_EQ(catalog->pendingUIDs(inbox, 5), (std::vector<std::int64_t>{10, 20}));
  EXPECT_TRUE(catalog->pendingUIDs(inbox, 6).empty());                                   // another UIDVALIDITY
  EXPECT_EQ(catalog->pendingUIDs(inbox, std::nullopt), (std::vector<std::int64_t>{10, 20}));  // asked without one

  // Rounds 4 up to the maximum name UID 10 alone, which brings it to the limit while 20 stays at
  // 3. At the limit a UID is no longer offered but its row remains, so pendingCount still gives 2.
  for (int miss = 4; miss <= Catalog::maximumFetchAttempts; ++miss) catalog->recordMissedUIDs({10}, inbox, 5, Date{1});
  EXPECT_EQ(catalog->pendingUIDs(inbox, 5), (std::vector<std::int64_t>{20}));
  EXPECT_EQ(catalog->pendingCount(inbox), 2);

  catalog->recordMissedUIDs({30}, inbox, std::nullopt, Date{1});  // recorded without UIDVALIDITY: always offered
  EXPECT_EQ(catalog->pendingUIDs(inbox, 6), (std::vector<std::int64_t>{30}));

  // 999 was never recorded and is passed over. What remains is UID 10, whose used-up attempts do
  // not remove it.
  catalog->clearPendingUIDs({20, 30, 999}, inbox);
  EXPECT_EQ(catalog->pendingCount(inbox), 1);
  catalog->clearAllPendingUIDs(inbox);
  EXPECT_EQ(catalog->pendingCount(inbox), 0);
}

TEST_F(CatalogMembershipTest, ManyPendingUIDsComeBackLowestFirstAndClearInChunks) {
  std::set<std::int64_t> uids;
  for (std::int64_t uid = 1200; uid >= 1; --uid) uids.insert(uid);
  catalog->recordMissedUIDs(uids, inbox, 1, Date{1});
  // One call offers at most 500 UIDs, so of 1200 pending it returns 1 to 500.
  std::vector<std::int64_t> offered = catalog->pendingUIDs(inbox, 1);
  ASSERT_EQ(offered.size(), 500u);
  EXPECT_EQ(offered.front(), 1);
  EXPECT_EQ(offered.back(), 500);

  // std::set iterates in ascending order, so its first 1100 elements are UIDs 1 to 1100, and
  // clearing them leaves the 100 from 1101 to 1200.
  std::set<std::int64_t> most(uids.begin(), std::next(uids.begin(), 1100));
  catalog->clearPendingUIDs(most, inbox);
  EXPECT_EQ(catalog->pendingCount(inbox), 100);
  EXPECT_EQ(catalog->pendingUIDs(inbox, 1).front(), 1101);
}

TEST_F(CatalogMembershipTest, ForgettingUIDsClearsEveryUIDAndThePendingList) {
  std::vector<std::int64_t> ids = fill(inbox, 1, 3);
  catalog->reconcileMembership(inbox, {1, 2}, Date{10});  // UID 3 departs
  catalog->recordMissedUIDs({9}, inbox, 1, Date{1});
  catalog->forgetUIDs(inbox);
  // There is no filter on removed_at here: the departed membership must lose its UID along with
  // the two current ones. It stays departed, as the count of 1 below shows.
  EXPECT_EQ(*db().scalar("SELECT COUNT(*) FROM message_folder WHERE uid IS NOT NULL").intValue(), 0);
  EXPECT_EQ(catalog->pendingCount(inbox), 0);
  EXPECT_EQ(catalog->highestUID(inbox), std::nullopt);
  EXPECT_EQ(removedCount(inbox), 1);

  // Without UIDs the memberships take no part: nothing departs, nothing returns.
  EXPECT_EQ(catalog->reconcileMembership(inbox, {3}, Date{20}), Catalog::MembershipReconciliation{});
  EXPECT_EQ(removedCount(inbox), 1);
  // Current memberships without a UID still get stamped.
  EXPECT_EQ(link(ids[0], inbox).date("last_seen_at"), Date{20});
}

TEST_F(CatalogMembershipTest, ReconciliationMarksDepartedAndReturnedMemberships) {
  std::vector<std::int64_t> ids = fill(inbox, 1, 3);
  catalog->reconcileMembership(inbox, {1, 3}, Date{5});  // UID 2 now removed
  ASSERT_EQ(removedCount(inbox), 1);

  // UID 3 is missing from the list and departs, UID 2 is listed again and returns, UID 1 stays:
  // one of each. The returned and the staying membership both take the new time 100.
  Catalog::MembershipReconciliation outcome = catalog->reconcileMembership(inbox, {1, 2}, Date{100});
  EXPECT_EQ(outcome, (Catalog::MembershipReconciliation{1, 1, 1}));
  EXPECT_EQ(link(ids[2], inbox).date("removed_at"), Date{100});
  EXPECT_EQ(link(ids[2], inbox).date("last_seen_at"), Date{5});  // a departure keeps its times
  EXPECT_TRUE(link(ids[1], inbox)["removed_at"].isNull());
  EXPECT_EQ(link(ids[0], inbox).date("last_seen_at"), Date{100});
  EXPECT_EQ(link(ids[1], inbox).date("last_seen_at"), Date{100});

  // Same list again: nothing moves.
  EXPECT_EQ(catalog->reconcileMembership(inbox, {1, 2}, Date{100}), (Catalog::MembershipReconciliation{0, 0, 2}));

  // An empty list: every current membership departs and nothing is stamped.
  EXPECT_EQ(catalog->reconcileMembership(inbox, {}, Date{200}), (Catalog::MembershipReconciliation{2, 0, 0}));
  EXPECT_EQ(link(ids[0], inbox).date("last_seen_at"), Date{100});
  EXPECT_EQ(link(ids[2], inbox).date("removed_at"), Date{100});  // first removal time kept
}

TEST_F(CatalogMembershipTest, ReconciliationIsOneUnitOnlyInItsCallersTransaction) {
  std::int64_t big = catalog->upsertFolder(account, "Big", "/");
  // 1001 members make two full chunks of 500 and a third holding just ids[1000], the row the
  // trigger refuses.
  std::vector<std::int64_t> ids = fill(big, 1, 1001);

  // The third chunk of departures fails. In the caller's transaction nothing stays marked;
  // alone, the two chunks before it do.
  db().execute(
      "CREATE TEMP TRIGGER refuse BEFORE UPDATE OF removed_at ON message_folder "
      "WHEN NEW.message_id = " + std::to_string(ids[1000]) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_THROW(db().transaction([&] { catalog->reconcileMembership(big, {}, Date{1}); }), SQLiteError);
  EXPECT_EQ(removedCount(big), 0);
  EXPECT_THROW(catalog->reconcileMembership(big, {}, Date{1}), SQLiteError);
  EXPECT_EQ(removedCount(big), 1000);
  // The trigger has to go first: resetting removed_at is itself an update of that column and would
  // be refused for ids[1000].
  db().execute("DROP TRIGGER refuse");
  db().run("UPDATE message_folder SET removed_at = NULL WHERE folder_id = ?", {big});

  // Inside a caller's transaction and inside a batch the operation joins it.
  db().transaction([&] { EXPECT_EQ(catalog->reconcileMembership(big, {1}, Date{2}).departed, 1000); });
  EXPECT_EQ(removedCount(big), 1000);
  // UID 1 is the last current member, so one departs. Rolling back the batch undoes that mark too,
  // and the count is 1000 again, not 1001.
  catalog->beginBatch();
  EXPECT_EQ(catalog->reconcileMembership(big, {}, Date{3}).departed, 1);
  catalog->rollbackBatch();
  EXPECT_EQ(removedCount(big), 1000);
}

}  // namespace
}  // namespace vb
