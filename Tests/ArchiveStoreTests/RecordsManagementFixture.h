/*
 * Opens a fresh archive before each test and gives tests short ways to fill it and look into it.
 * SetUp asks initialPolicy for a policy and passes it to open, which sets archive_ and inbox_ for
 * the helpers to use. Mail goes in through store; expiry dates and the damaged hold are written
 * straight into the catalog with SQL, and outcomes are read back from the catalog and the journal.
 */
#pragma once
// A writable archive whose records are encrypted under per-message keys and whose policy
// allows approved disposal: what the hold, erasure and retention tests start from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MailArchiveTestSupport.h"

namespace vb::archivetest {

inline RetentionPolicy recordsPolicy(ComplianceRegime regime = ComplianceRegime::swissGeBueV,
                                     bool cryptoShredding = true,
                                     DisposalPolicy disposal = DisposalPolicy::manualApproval) {
  return RetentionPolicy({regime}, RetentionClass::businessCorrespondence(), RetentionClass::builtIn(),
                         cryptoShredding, false, 1000, disposal);
}

class RecordsManagementTest : public ::testing::Test {
 protected:
  // Runs after construction, so an override of initialPolicy in a derived fixture takes effect.
  void SetUp() override { open(initialPolicy()); }
  virtual RetentionPolicy initialPolicy() { return recordsPolicy(); }

  void open(const RetentionPolicy& policy) {
    disableTimestamps();
    archive_ = MailArchive::create(scratch_.archive(), "Test", policy, CompressionEffort::balanced);
    inbox_ = makeFolder(*archive_);
  }

  // Files into inbox_ unless a folder is given. EXPECT does not stop the test, so after a failed
  // ingest the outcome's id is still returned.
  std::int64_t store(const std::string& raw, std::optional<std::int64_t> folder = std::nullopt) {
    IngestOutcome outcome = archive_->ingest(source(raw), folder.value_or(inbox_));
    EXPECT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    return outcome.id;
  }

  // A message between two people of our choosing.
  static std::string mailBetween(const std::string& from, const std::string& to, const std::string& subject) {
    // The Message-ID is built from the subject, so two mails with the same subject share it.
    return "From: " + from + "\r\nTo: " + to + "\r\nSubject: " + subject +
           "\r\nDate: Wed, 15 Nov 2023 09:00:00 +0000\r\nMessage-ID: <" + subject + "@example.net>\r\n\r\nBody.\r\n";
  }

  static LegalHold hold(const std::string& id, HoldCriteria criteria) {
    LegalHold h;
    h.id = id;
    h.name = "Matter " + id;
    h.reason = "litigation";
    h.custodian = "legal";
    h.createdAt = Date::now();
    h.criteria = std::move(criteria);
    return h;
  }

  static HoldCriteria pinning(const std::string& digest) {
    HoldCriteria c;
    c.pinnedMessageHashes = {digest};
    return c;
  }

  // No date clears the expiry by writing NULL.
  void setExpiry(std::int64_t id, std::optional<Date> at) {
    changeCatalogFile(archive_->folder(), [&](Catalog& c) {
      c.db().run("UPDATE message SET expires_at = ? WHERE id = ?",
                 {at ? SQLBindable(*at) : SQLBindable(SQLValue::null()), id});
    });
  }

  MessageRow row(std::int64_t id) { return archive_->catalog().message(id).value(); }

  std::vector<AuditEntry> entries(AuditAction action) {
    std::vector<AuditEntry> out;
    for (const AuditEntry& e : journalEntries(*archive_))
      if (e.action == action) out.push_back(e);
    return out;
  }

  AuditAction lastAction() { return journalEntries(*archive_).back().action; }

  // A hold row whose payload no reader understands: nobody knows what it covers.
  void storeUnreadableHold() {
    changeCatalogFile(archive_->folder(), [](Catalog& c) {
      // The quoted ? is the hold's id, not a parameter. With released_at NULL the row has no
      // release date.
      c.db().run("INSERT INTO hold(id, payload, created_at, released_at) VALUES('?', 'garbled', 0, NULL)");
    });
  }

  // Declared before archive_ so that the archive is destroyed first, while its folder still
  // exists.
  ScratchFolder scratch_;
  std::unique_ptr<MailArchive> archive_;
  std::int64_t inbox_ = 0;
};

}  // namespace vb::archivetest
