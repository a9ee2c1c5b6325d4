// Totals, footprints, duplicate attachments, contact summaries and expiry counts, on a
// real catalog.
#include "CatalogQueryFixture.h"

namespace vb {
namespace {

using catalogquery::CatalogQueryTest;

// Checks the figures a catalog computes over its messages, folder links, blobs and attachments
// against exact expected values. The blob helper inserts a blob into pack 1 and raises its
// reference count, while attach adds rows that point at a blob or carry only a content hash. The
// two are independent: attaching does not change a reference count, so a test sets both to suit
// its case. A message from addMessage brings 1000 original and 400 stored bytes unless the test
// changes them, and the expected sums rest on that.
class CatalogStatsTest : public CatalogQueryTest {
 protected:
  std::int64_t blob(const std::string& hash, std::int64_t stored, std::int64_t refcount) {
    // Registering a pack that already exists changes nothing, so a test may call this helper
    // repeatedly.
    catalog->registerPack(1);
    std::int64_t id = catalog->insertBlob(hash, hash, PackLocation{1, 1000, stored, stored * 2}, 0, 0,
                                          std::nullopt, stored * 2);
    // A new blob starts with no references, so this loop alone decides its count.
    for (std::int64_t i = 0; i < refcount; ++i) catalog->retainBlob(id);
    return id;
  }
  void attach(std::int64_t message, std::optional<std::int64_t> blobID, const std::string& contentHash,
              std::int64_t size, const std::string& name = "file.pdf") {
    catalog->insertAttachment(message, blobID, name, "application/pdf", "2", size, size, contentHash, false,
                              "base64");
  }
};

TEST_F(CatalogStatsTest, AnEmptyCatalogHasZeroTotals) {
  Catalog::Stats stats = catalog->stats();
  EXPECT_EQ(stats, Catalog::Stats{});
  // With no original bytes the ratio is defined as 1.0, which avoids dividing zero by zero.
  EXPECT_EQ(stats.ratio(), 1.0);
  EXPECT_EQ(stats.savedBytes(), 0);
  EXPECT_EQ(stats.totalStored(), 0);
  EXPECT_EQ(catalog->deduplicatedMessageCount(), 0);
  EXPECT_EQ(catalog->storedFootprint(1), Catalog::StoredFootprint{});
  EXPECT_TRUE(catalog->duplicateAttachments(2, 200).empty());
  Catalog::ContactSummary nobody = catalog->contactSummary("Nobody@Example.org");
  // The address is returned in lower case even when no message matches it.
  EXPECT_EQ(nobody.address, "nobody@example.org");
  EXPECT_EQ(nobody.total, 0);
  EXPECT_EQ(nobody.displayName, std::nullopt);
  EXPECT_EQ(nobody.firstSeen, std::nullopt);
  EXPECT_TRUE(nobody.domains.empty());
}

TEST_F(CatalogStatsTest, TotalsIncludeErasedMessagesAndBlobs) {
  // No attachment rows are inserted in this test: the 2 in stats.attachments is the sum of the
  // messages' own attachmentCount.
  addMessage("a", [](auto& m) { m.sentAt = Date{500}; m.attachmentCount = 2; });
  std::int64_t b = addMessage("b", [](auto& m) { m.sentAt = Date{100}; });
  // An undated message must not disturb oldest or newest. Its sizes bring the sums to 1000 + 1000
  // + 10 = 2010 and 400 + 400 + 30 = 830.
  addMessage("c", [](auto& m) { m.sentAt.reset(); m.size = 10; m.storedSize = 30; });
  catalog->markErased(b, "request");
  blob("blob-1", 200, 1);

  Catalog::Stats stats = catalog->stats();
  EXPECT_EQ(stats.messages, 3);
  EXPECT_EQ(stats.erased, 1);
  EXPECT_EQ(stats.attachments, 2);
  EXPECT_EQ(stats.originalBytes, 2010);
  EXPECT_EQ(stats.storedBytes, 830);
  EXPECT_EQ(stats.blobs, 1);
  EXPECT_EQ(stats.blobStoredBytes, 200);
  EXPECT_EQ(stats.blobOriginalBytes, 400);
  EXPECT_EQ(stats.packs, 1);
  // The oldest date comes from b, which is erased but still counted.
  EXPECT_EQ(stats.oldest, Date{100});
  EXPECT_EQ(stats.newest, Date{500});
  // Messages and blobs add up to 830 + 200 = 1030 stored bytes, and 2010 - 1030 leaves 980 saved.
  // blobOriginalBytes takes no part in either figure.
  EXPECT_EQ(stats.totalStored(), 1030);
  EXPECT_EQ(stats.savedBytes(), 980);
  EXPECT_DOUBLE_EQ(stats.ratio(), 1030.0 / 2010.0);

  // When storage outgrows the originals, here 90 + 30 against 100, the saving stops at 0 instead
  // of going negative, while the ratio still shows 1.2.
  Catalog::Stats bloated;
  bloated.originalBytes = 100;
  bloated.storedBytes = 90;
  bloated.blobStoredBytes = 30;
  EXPECT_EQ(bloated.savedBytes(), 0);
  EXPECT_GT(bloated.ratio(), 1.0);
}

TEST_F(CatalogStatsTest, DeduplicatedCopiesCountEveryLinkBeyondTheFirst) {
  std::int64_t account = addAccount("Work");
  std::int64_t f1 = catalog->upsertFolder(account, "A", "/"), f2 = catalog->upsertFolder(account, "B", "/"),
               f3 = catalog->upsertFolder(account, "C", "/");
  std::int64_t three = addMessage("three"), one = addMessage("one");
  for (std::int64_t f : {f1, f2, f3}) catalog->linkMessage(three, f, 1, {}, std::nullopt);
  catalog->linkMessage(one, f1, 2, {}, std::nullopt);
  catalog->reconcileMembership(f3, {}, Date{1});  // removed links still count
  // Message three has three links and adds 2; message one has a single link and adds nothing.
  EXPECT_EQ(catalog->deduplicatedMessageCount(), 2);
  // stats() leaves this field at 0 even though copies exist, so callers must ask
  // deduplicatedMessageCount() for the number.
  EXPECT_EQ(catalog->stats().deduplicatedMessages, 0);
}

TEST_F(CatalogStatsTest, FootprintCountsDistinctBlobsAndSharedBytes) {
  std::int64_t plain = addMessage("plain", [](auto& m) { m.storedSize = 321; });
  EXPECT_EQ(catalog->storedFootprint(plain), (Catalog::StoredFootprint{321, 0, 0, 0, 0}));
  EXPECT_EQ(catalog->storedFootprint(plain).uniqueToThisMessage(), 321);

  std::int64_t m = addMessage("m", [](auto& m) { m.storedSize = 100; });
  // Only one attachment row will point at shared, yet it has two references: a blob counts as
  // shared by its reference count, not by looking for other messages.
  std::int64_t own = blob("own", 50, 1), shared = blob("shared", 70, 2);
  attach(m, own, "own", 10);
  attach(m, own, "own", 10);  // the same blob twice counts once
  attach(m, shared, "shared", 10);
  attach(m, std::nullopt, "none", 10);
  Catalog::StoredFootprint footprint = catalog->storedFootprint(m);
  // Blobs add 50 + 70 = 120 bytes in 2 distinct blobs, 1 of them shared with 70 bytes; the row
  // without a blob adds nothing. The total is 100 + 120 = 220, and 220 - 70 = 150 belongs to this
  // message alone.
  EXPECT_EQ(footprint, (Catalog::StoredFootprint{100, 120, 2, 1, 70}));
  EXPECT_EQ(footprint.total(), 220);
  EXPECT_EQ(footprint.uniqueToThisMessage(), 150);
}

TEST_F(CatalogStatsTest, DuplicateAttachmentsAreOrderedBySavedBytes) {
  std::int64_t a = addMessage("a"), b = addMessage("b"), c = addMessage("c"), erased = addMessage("e");
  for (std::int64_t m : {a, b, c}) attach(m, std::nullopt, "report", 1000, m == b ? "z-report.pdf" : "report.pdf");
  attach(a, std::nullopt, "small", 5000);
  attach(erased, std::nullopt, "small", 5000);
  attach(a, std::nullopt, "twice", 10);
  attach(a, std::nullopt, "twice", 10);  // twice in one message only
  attach(b, std::nullopt, "big", 3000);
  attach(c, std::nullopt, "big", 3000);
  catalog->markErased(erased, std::nullopt);

  // The first argument is the least number of messages a content must appear in, the second caps
  // the result. "small" drops out because one of its two messages is erased, "twice" because both
  // rows sit in one message.
  std::vector<Catalog::DuplicateFile> files = catalog->duplicateAttachments(2, 200);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].contentHash, "big");
  EXPECT_EQ(files[0].savedBytes(), 3000);
  // Three copies of 1000 bytes save 2 * 1000, less than the 3000 of "big", hence second place.
  // Where names differ, one is reported, here the last in alphabetical order.
  EXPECT_EQ(files[1], (Catalog::DuplicateFile{"report", "z-report.pdf", "application/pdf", 1000, 3}));
  EXPECT_EQ(files[1].savedBytes(), 2000);
  EXPECT_EQ(catalog->duplicateAttachments(2, 1).size(), 1u);
  // With a minimum of 1 the contents "report", "small", "twice" and "big" are all listed.
  EXPECT_EQ(catalog->duplicateAttachments(1, 200).size(), 4u);
  // A count of 0 must not give a saving of -10.
  EXPECT_EQ((Catalog::DuplicateFile{"x", std::nullopt, "a/b", 10, 0}).savedBytes(), 0);
}

TEST_F(CatalogStatsTest, ContactSummaryMatchesTheAddressLiterally) {
  auto from = [](std::string address, std::string name, std::string domain, double sent) {
    return [=](Catalog::MessageInsert& m) {
      m.fromAddress = address;
      m.fromName = name;
      m.fromDomain = domain;
      // When the sender is a_b too, the address stands here twice, but the message still counts
      // once.
      m.participants = address + " a_b@example.org";
      m.sentAt = Date{sent};
    };
  };
  std::int64_t m1 = addMessage("1", from("a_b@example.org", "Anna B", "example.org", 300));
  std::int64_t m2 = addMessage("2", from("a_b@example.org", "Anna", "example.org", 100));
  std::int64_t m3 = addMessage("3", [&](auto& m) {
    from("zed@other.net", "Zed", "other.net", 200)(m);
    m.attachmentCount = 1;
  });
  std::int64_t m4 = addMessage("4", [](auto& m) { m.participants = "axb@example.org"; m.fromAddress.reset(); });  // "_" is no wildcard
  // Its name, domain and date of 1 occur nowhere else, so counting this erased message would show
  // in firstSeen and domains.
  std::int64_t erased = addMessage("5", from("a_b@example.org", "Zz", "erased.org", 1));
  catalog->markErased(erased, std::nullopt);

  Catalog::ContactSummary summary = catalog->contactSummary("A_B@Example.ORG");
  EXPECT_EQ(summary.address, "a_b@example.org");
  EXPECT_EQ(summary.total, 3);
  EXPECT_EQ(summary.fromThem, 2);
  EXPECT_EQ(summary.toThem, 1);
  EXPECT_EQ(summary.withAttachments, 1);
  // Three matching messages of 1000 bytes each: m1, m2 and m3.
  EXPECT_EQ(summary.bytes, 3000);
  EXPECT_EQ(summary.displayName, "Anna B");
  EXPECT_EQ(summary.firstSeen, Date{100});
  EXPECT_EQ(summary.lastSeen, Date{300});
  EXPECT_EQ(summary.domains, (std::vector<std::string>{"example.org", "other.net"}));
  EXPECT_EQ(catalog->contactSummary("a%b@example.org").total, 0);

  std::int64_t account = addAccount("Work");
  std::int64_t inbox = catalog->upsertFolder(account, "INBOX", "/");
  std::int64_t other = catalog->upsertFolder(addAccount("Home"), "INBOX", "/");
  std::int64_t sent = catalog->upsertFolder(account, "Sent", "/");
  catalog->linkMessage(m1, inbox, 1, {}, std::nullopt);
  catalog->linkMessage(m2, other, 1, {}, std::nullopt);
  catalog->linkMessage(m3, sent, 1, {}, std::nullopt);
  catalog->linkMessage(m4, sent, 2, {}, std::nullopt);
  catalog->linkMessage(erased, sent, 3, {}, std::nullopt);
  std::vector<Catalog::FolderCount> folders = catalog->contactFolders("a_b@example.org", 12);
  ASSERT_EQ(folders.size(), 2u);
  // Folders are grouped by name across accounts, so the INBOX of Work and that of Home give one
  // entry with 2 messages.
  EXPECT_EQ(folders[0], (Catalog::FolderCount{"INBOX", 2}));
  // Sent holds three links, but m4 does not involve the address and the third message is erased.
  EXPECT_EQ(folders[1], (Catalog::FolderCount{"Sent", 1}));
  EXPECT_EQ(catalog->contactFolders("a_b@example.org", 1).size(), 1u);
}

TEST_F(CatalogStatsTest, AtMostTenDomainsInOrder) {
  // Twelve messages go in from "l" down to "a", so a result in insertion order would fail the
  // checks below.
  for (char c = 'l'; c >= 'a'; --c)
    addMessage(std::string(1, c), [c](auto& m) {
      m.fromDomain = std::string(1, c) + ".example";
      m.participants = "x\\y@example.org";
    });
  // The address contains one backslash, a common escape character in LIKE patterns, and must still
  // match literally.
  Catalog::ContactSummary summary = catalog->contactSummary("x\\y@example.org");
  EXPECT_EQ(summary.total, 12);
  ASSERT_EQ(summary.domains.size(), 10u);
  EXPECT_EQ(summary.domains.front(), "a.example");
  // Each domain has one message, so the names decide the order, and the limit of ten cuts off "k"
  // and "l".
  EXPECT_EQ(summary.domains.back(), "j.example");
}

TEST_F(CatalogStatsTest, ExpiredMessagesIgnoreErasedAndUndated) {
  addMessage("due", [](auto& m) { m.expiresAt = Date{1000}; });
  addMessage("past", [](auto& m) { m.expiresAt = Date{10}; });
  addMessage("later", [](auto& m) { m.expiresAt = Date{1001}; });
  addMessage("never");
  std::int64_t erased = addMessage("erased", [](auto& m) { m.expiresAt = Date{10}; });
  catalog->markErased(erased, std::nullopt);
  // The limit is inclusive: "due" at exactly 1000 counts along with "past", while "later" at 1001
  // does not.
  EXPECT_EQ(catalog->expiredMessageCount(Date{1000}), 2);
  EXPECT_EQ(catalog->expiredMessageCount(Date{5}), 0);
}

}  // namespace
}  // namespace vb
