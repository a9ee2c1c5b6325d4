// The archive's record of a message restored to a server: a mailbox link when the server
// reported the copy's UID, and always a "message.exported" entry.
#include <gtest/gtest.h>

#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

using namespace archivetest;

// The stored message sits in the folder makeFolder creates by default, INBOX, so a link to
// "Restored" can come only from recordRestoredCopy.
class RestoredCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    archive_ = createArchive(scratch_.archive());
    const std::int64_t inbox = makeFolder(*archive_);
    // makeFolder returns just the folder's id, so the account id that a restored copy must name is
    // read back from the folder row.
    account_ = archive_->catalog().selectValue("SELECT account_id FROM folder WHERE id = ?", {inbox}).intValue().value();
    message_ = archive_->ingest(source(plainMessage("Alpha")), inbox).id;
  }
  std::vector<AuditEntry> exported() {
    std::vector<AuditEntry> found;
    for (const AuditEntry& e : journalEntries(*archive_))
      if (e.action == AuditAction::messageExported) found.push_back(e);
    return found;
  }
  // Joins on the path because the tests don't know the id of a folder the archive may create. A
  // result without an integer becomes -1, which can't pass for an expected 0 or 1.
  std::int64_t links(const std::string& path) {
    return archive_->catalog()
        .selectValue("SELECT COUNT(*) FROM message_folder mf JOIN folder f ON f.id = mf.folder_id WHERE f.path = ?",
                     {path})
        .intValue()
        .value_or(-1);
  }

  ScratchFolder scratch_;
  std::unique_ptr<MailArchive> archive_;
  std::int64_t account_ = 0, message_ = 0;
};

TEST_F(RestoredCopyTest, ACopyWithoutUIDIsJournalledButNotLinked) {
  archive_->recordRestoredCopy(message_, {account_, "imap.example.org", "Restored", std::nullopt});
  EXPECT_EQ(links("Restored"), 0);
  EXPECT_EQ(archive_->catalog().selectValue("SELECT COUNT(*) FROM folder WHERE path = 'Restored'").intValue(), 0);
  auto entries = exported();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].subject, archive_->catalog().message(message_)->sha256);
  EXPECT_EQ(entries[0].details.at("uid"), "not reported");
  EXPECT_EQ(entries[0].details.at("host"), "imap.example.org");

  // The same message is restored again, now with UID 41. This time the folder and its link appear,
  // and the UID is journalled as text.
  archive_->recordRestoredCopy(message_, {account_, "imap.example.org", "Restored", 41});
  EXPECT_EQ(links("Restored"), 1);
  EXPECT_EQ(exported().back().details.at("uid"), "41");
}

TEST_F(RestoredCopyTest, AMissingMessageOrAReadOnlyArchiveRecordsNothing) {
  try {
    // The fixture stored a single message, so an id 100 higher has no row in the catalog.
    archive_->recordRestoredCopy(message_ + 100, {account_, "h", "Restored", 1});
    FAIL() << "a missing message was recorded";
  } catch (const ArchiveError& error) {
    EXPECT_EQ(error.kind(), ArchiveError::Kind::messageMissing);
  }
  // The writable archive is closed and dropped before its folder is opened again with the
  // read-only flag.
  archive_->close();
  archive_.reset();
  archive_ = std::make_unique<MailArchive>(scratch_.archive(), true);
  try {
    archive_->recordRestoredCopy(message_, {account_, "h", "Restored", 1});
    FAIL() << "a read-only archive recorded a copy";
  } catch (const ArchiveError& error) {
    EXPECT_EQ(error.kind(), ArchiveError::Kind::readOnly);
  }
  // These checks read the reopened archive, so they cover both refusals: a link or an entry left
  // behind by the first attempt would show here too.
  EXPECT_EQ(links("Restored"), 0);
  EXPECT_TRUE(exported().empty());
}

}  // namespace
}  // namespace vb
