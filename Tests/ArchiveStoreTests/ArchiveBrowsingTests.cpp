/*
 * Checks ArchiveBrowsing on a small archive built from real messages: mailbox pages,
 * conversations, senders, years and the rebuilding of the search index. The fixture stores the
 * messages and remembers the id of each under a short name, so results can be compared as lists of
 * names. The rebuild tests damage or drop the index in the catalog file, reopen the archive,
 * rebuild, and then search to see which words are found again. The journal is read as well, since
 * a completed rebuild leaves an entry there and a cancelled one does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ArchiveStore/Search/ArchiveBrowsing.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "MailArchiveTestSupport.h"

using namespace vb;
using namespace vb::archivetest;

namespace {

using Names = std::vector<std::string>;

// Builds the raw message with CRLF line ends and the empty line that closes the headers. The name
// becomes the Message-ID, "root" giving <root@test>, and a reply refers to its parent by the same
// rule, which ties the conversation together. An absent date leaves the header out altogether. The
// padding makes the body longer, for the tests that sort by size.
std::string mail(const std::string& name, const std::string& from, const std::optional<std::string>& date,
                 const std::string& body, const std::string& replyTo = "", std::int64_t padding = 0) {
  std::string text = "From: " + from + "\r\nTo: bob@example.com\r\nSubject: About " + name + "\r\n";
  if (date) text += "Date: " + *date + "\r\n";
  text += "Message-ID: <" + name + "@test>\r\n";
  if (!replyTo.empty()) text += "In-Reply-To: <" + replyTo + "@test>\r\nReferences: <" + replyTo + "@test>\r\n";
  return text + "\r\n" + body + std::string(static_cast<std::size_t>(padding), 'x') + "\r\n";
}

// A small real archive: a conversation of four messages (one undated, one erased), two
// unrelated messages, one of them filed in a second mailbox.
class ArchiveBrowsingTest : public ::testing::Test {
 protected:
  // The erasure and the departure are applied after all six messages are stored, since add() needs
  // each of them to be ingested normally first. What remains is five unerased messages, three of
  // them current in INBOX.
  void SetUp() override {
    archive = createArchive(folder.archive());
    inbox = makeFolder(*archive, "INBOX");
    other = makeFolder(*archive, "Projects");
    add("root", inbox, "Anna <anna@example.org>", "Mon, 01 Jan 2024 00:30:00 +0100", "kickoff zebrafish");
    add("reply", inbox, "Bob <bob@example.com>", "Tue, 02 Jan 2024 09:00:00 +0000", "agreed", "root", 500);
    add("undated", inbox, "Anna Muster <anna@example.org>", std::nullopt, "late note", "root");
    add("gone", inbox, "Anna <anna@example.org>", "Wed, 03 Jan 2024 09:00:00 +0000", "secret okapi", "root");
    add("solo", other, "Carl <carl@example.net>", "Fri, 05 Jul 2019 12:00:00 +0000", "unrelated narwhal");
    // With 2000 bytes of padding this is the largest message in INBOX. It would head the size
    // order if a message that has left the mailbox were still listed.
    add("left", inbox, "Carl <carl@example.net>", "Sat, 06 Jul 2019 12:00:00 +0000", "moved away", "", 2000);
    changeCatalogFile(archive->folder(), [&](Catalog& catalog) {
      catalog.inTransaction([&] { catalog.markErased(ids.at("gone"), "request"); });
      catalog.db().run("UPDATE message_folder SET removed_at = 1700000000 WHERE message_id = ? AND folder_id = ?",
                       {ids.at("left"), inbox});
    });
  }

  // Accepts newly stored messages only, not duplicates, so every name stands for an id of its own.
  // A failed ASSERT leaves just this function, and the name is then missing from ids.
  void add(const std::string& name, std::int64_t folderID, const std::string& from,
           const std::optional<std::string>& date, const std::string& body, const std::string& replyTo = "",
           std::int64_t padding = 0) {
    SourceMessage message(mail(name, from, date, body, replyTo, padding), "INBOX", {}, std::nullopt, std::nullopt,
                          std::nullopt, MessageOrigin::received, std::nullopt);
    IngestOutcome outcome = archive->ingest(message, folderID);
    ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    ids[name] = outcome.id;
  }

  // Keeps the order of the rows, which is what the sorting tests compare. A row whose id was not
  // recorded under a name adds nothing to the result.
  Names names(const std::vector<MessageRow>& rows) const {
    Names result;
    for (const MessageRow& row : rows)
      for (const auto& [name, id] : ids)
        if (id == row.id) result.push_back(name);
    return result;
  }

  // The hits of a search through the full-text index.
  Names found(const std::string& text) {
    // Sorted by date so that the expected list does not depend on ranking. The check on
    // usedFullText keeps a search that went round the index from passing as proof that the index
    // works.
    const SearchResult result = ArchiveSearch(*archive).search(text, 50, 0, SearchQuery::Sort::dateAscending);
    EXPECT_TRUE(result.usedFullText) << text;
    Names names;
    for (const SearchHit& hit : result.hits)
      for (const auto& [name, id] : ids)
        if (id == hit.id()) names.push_back(name);
    return names;
  }

  // The archive is declared after its folder and so is destroyed before it.
  ScratchFolder folder;
  std::unique_ptr<MailArchive> archive;
  std::int64_t inbox = 0, other = 0;
  std::map<std::string, std::int64_t> ids;
};

TEST_F(ArchiveBrowsingTest, AMailboxPageListsOnlyCurrentUnerasedMessagesInTheChosenOrder) {
  ArchiveBrowsing browsing(*archive);
  using Sort = SearchQuery::Sort;
  // "gone" was erased and "left" is no longer in the mailbox, so neither appears. The undated
  // message comes last here, and also in ascending order below.
  const Names newestFirst{"reply", "root", "undated"};
  // Orders that have no separate meaning within one mailbox page give the same result as newest
  // first.
  for (Sort sort : {Sort::dateDescending, Sort::relevance, Sort::mailbox, Sort::attachmentCount})
    EXPECT_EQ(names(browsing.messages(inbox, 10, 0, sort)), newestFirst);
  EXPECT_EQ(names(browsing.messages(inbox, 10, 0, Sort::dateAscending)), (Names{"root", "reply", "undated"}));
  // "reply" has 500 bytes of padding, more than the other current messages. Only the first name is
  // checked, so the order of the small ones is left open.
  EXPECT_EQ(names(browsing.messages(inbox, 10, 0, Sort::sizeDescending)).front(), "reply");
  // A limit of 1 and an offset of 1 give the second entry of the newest-first list, which is
  // "root".
  EXPECT_EQ(names(browsing.messages(inbox, 1, 1, Sort::dateDescending)), Names{"root"});
  EXPECT_EQ(names(browsing.messages(other, 10, 0, Sort::sender)), Names{"solo"});
}

TEST_F(ArchiveBrowsingTest, AThreadRunsOldestFirstWithUndatedMessagesLastAndNoErasedOnes) {
  ArchiveBrowsing browsing(*archive);
  const MessageRow reply = *archive->catalog().message(ids.at("reply"));
  EXPECT_EQ(names(browsing.thread(reply, 10)), (Names{"root", "reply", "undated"}));
  // The limit is applied after sorting: of root, reply and undated, the first two remain.
  EXPECT_EQ(names(browsing.thread(reply, 2)), (Names{"root", "reply"}));

  // Without a thread key the message is its own conversation, even when erased.
  MessageRow loose = *archive->catalog().message(ids.at("gone"));
  // Only the copy in memory loses its key; the catalog is not changed.
  loose.threadKey.reset();
  EXPECT_EQ(browsing.thread(loose, 10), std::vector<MessageRow>{loose});
}

TEST_F(ArchiveBrowsingTest, SendersAndYearsCountUnerasedMessagesOnly) {
  ArchiveBrowsing browsing(*archive);
  const auto senders = browsing.topSenders(10);
  // Anna, Bob and Carl. Carl's count of 2 includes "left": having left its mailbox does not take a
  // message out of these figures, only erasure does.
  ASSERT_EQ(senders.size(), 3u);
  // Two of Anna's messages are left, under two names: the one that sorts last is shown.
  const auto anna = std::find_if(senders.begin(), senders.end(),
                                 [](const auto& s) { return s.address == "anna@example.org"; });
  ASSERT_NE(anna, senders.end());
  EXPECT_EQ(anna->count, 2);
  EXPECT_EQ(anna->name, "Anna Muster");
  // Anna and Carl tie at 2, so the test checks the leading count and not whose it is. That is also
  // why Anna was looked up by address.
  EXPECT_EQ(senders.front().count, 2);
  const MessageRow root = *archive->catalog().message(ids.at("root"));
  const MessageRow undated = *archive->catalog().message(ids.at("undated"));
  // The bytes are the sum of the sizes of the two messages that were counted.
  EXPECT_EQ(anna->bytes, root.size + undated.size);
  EXPECT_EQ(browsing.topSenders(1).size(), 1u);

  // 00:30 on New Year's Day at UTC+1 is still the old year in UTC; undated messages are
  // left out and so is the erased one.
  EXPECT_EQ(browsing.timeline(),
            (std::vector<ArchiveBrowsing::YearCount>{{2019, 2}, {2023, 1}, {2024, 1}}));
}

TEST_F(ArchiveBrowsingTest, RebuildingBringsSearchBackAfterTheIndexWasUnusableAndDiscarded) {
  // Shows that the word can be found before the index is spoiled, so the later loss is due to the
  // change below.
  EXPECT_EQ(found("zebrafish"), Names{"root"});
  // An index written by a newer SQLite that this one cannot open: search goes without it.
  reopenAfter(archive, [](const std::filesystem::path& path) {
    changeCatalogFile(path, [](Catalog& catalog) {
      // SQLite refuses ordinary writes to sqlite_master unless this is on. The stored definition
      // then gets an option FTS5 does not know, so the table cannot be opened. Inside the quoted
      // SQL text, four quotes stand for the two of content=''.
      catalog.db().execute("PRAGMA writable_schema=ON");
      catalog.db().execute(
          "UPDATE sqlite_master SET sql = 'CREATE VIRTUAL TABLE message_fts USING fts5(subject, participants, body, "
          "attachments, content='''', contentless_delete=1, option_of_a_later_sqlite=1)' WHERE name = 'message_fts'");
      catalog.db().execute("PRAGMA writable_schema=OFF");
    });
  });
  ASSERT_TRUE(archive->catalog().searchIndexUnusable());
  // Search still answers without the index and says so in its result, instead of failing.
  EXPECT_FALSE(ArchiveSearch(*archive).search("zebrafish", 50, 0, SearchQuery::Sort::dateAscending).usedFullText);

  std::vector<std::pair<std::int64_t, std::int64_t>> steps;
  const std::int64_t processed =
      ArchiveBrowsing(*archive).rebuildSearchIndex([&](std::int64_t done, std::int64_t all) { steps.emplace_back(done, all); });
  // Six messages were stored and one erased, so five are indexed. Progress is reported once per
  // message and ends at 5 of 5.
  EXPECT_EQ(processed, 5);
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps.back(), (std::pair<std::int64_t, std::int64_t>{5, 5}));
  EXPECT_TRUE(archive->catalog().supportsFTS());
  EXPECT_FALSE(archive->catalog().searchIndexUnusable());
  EXPECT_EQ(found("zebrafish"), Names{"root"});
  EXPECT_EQ(found("narwhal"), Names{"solo"});
  EXPECT_EQ(found("okapi"), Names{});  // the erased message's words stay gone

  std::vector<AuditEntry> rebuilds;
  for (const AuditEntry& entry : journalEntries(*archive))
    if (entry.action == AuditAction::integrityVerified) rebuilds.push_back(entry);
  // One entry for the whole rebuild, not one per message, with the number that was reindexed.
  ASSERT_EQ(rebuilds.size(), 1u);
  EXPECT_EQ(rebuilds[0].subject, "search-index");
  EXPECT_EQ(rebuilds[0].details, (AuditEntry::Details{{"reindexed", "5"}, {"reason", "index rules changed"}}));

  // The rebuilt index is the archive's index from now on.
  reopenAfter(archive, [](const std::filesystem::path&) {});
  EXPECT_EQ(found("narwhal"), Names{"solo"});
}

TEST_F(ArchiveBrowsingTest, RebuildingAfterTheIndexWasDroppedRestoresAttachmentNamesAndSkipsUnreadableRecords) {
  // The word "quarterly" occurs only in the attachment's file name, so finding it later proves
  // that the rebuild indexes attachment names.
  IngestOutcome withFile =
      archive->ingest(source(multipartMessage("Figures", base64Body(600, 7), "quarterly-figures.pdf")), other);
  ASSERT_EQ(withFile.kind, IngestOutcome::Kind::stored);
  ids["figures"] = withFile.id;
  reopenAfter(archive, [&](const std::filesystem::path& path) {
    changeCatalogFile(path, [&](Catalog& catalog) {
      catalog.db().execute("DROP TABLE message_fts");
      // Points the message at a place in its pack where no record can be read. Its catalog row
      // stays, so the rebuild still comes across it.
      catalog.db().run("UPDATE message SET pack_offset = 900000000 WHERE id = ?", {ids.at("solo")});
    });
  });
  // Opening created an empty index: nothing is found until it is rebuilt.
  EXPECT_EQ(found("zebrafish"), Names{});
  // The message whose record cannot be read is counted but has no words in the index.
  EXPECT_EQ(ArchiveBrowsing(*archive).rebuildSearchIndex(), 6);
  EXPECT_EQ(found("zebrafish"), Names{"root"});
  EXPECT_EQ(found("narwhal"), Names{});
  EXPECT_EQ(found("quarterly"), Names{"figures"});
}

TEST_F(ArchiveBrowsingTest, RebuildingAReadOnlyArchiveOrACancelledRebuildJournalsNothing) {
  // Other actions have already written to the journal, so the test compares its length instead of
  // expecting it to be empty.
  const std::size_t before = journalEntries(*archive).size();
  CancellationToken cancel;
  // Cancelling from the progress callback after the second message ends the rebuild there. It
  // returns the 2 messages done and does not throw.
  EXPECT_EQ(ArchiveBrowsing(*archive).rebuildSearchIndex(
                [&](std::int64_t done, std::int64_t) {
                  if (done == 2) cancel.cancel();
                },
                cancel),
            2);
  EXPECT_EQ(journalEntries(*archive).size(), before);

  const auto path = archive->folder();
  // The writable archive has to let go of the folder before it is opened again read-only.
  archive->close();
  archive.reset();
  MailArchive readOnly(path, true);
  // Nothing is processed and nothing is thrown: a read-only archive simply reports 0 messages.
  EXPECT_EQ(ArchiveBrowsing(readOnly).rebuildSearchIndex(), 0);
  EXPECT_EQ(journalEntries(readOnly).size(), before);
}

}  // namespace
