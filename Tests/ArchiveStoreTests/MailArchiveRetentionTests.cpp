// Retention review and approved disposal under every regime, the refusals of an approval,
// and bringing stored classes and expiry dates up to date after a policy change.
#include <gtest/gtest.h>

#include "Foundation/ISO8601.h"
#include "RecordsManagementFixture.h"

namespace vb {
namespace {

using namespace archivetest;

// The defaults form an approval with name, reason and exact phrase, so a test spells out just the
// part it wants to vary.
DisposalApproval approval(std::vector<std::int64_t> ids, std::string by = "Anna", std::string reason = "period over",
                          std::string confirmation = "DISPOSE") {
  return DisposalApproval{std::move(ids), std::move(by), std::move(reason), std::move(confirmation)};
}

// Each test of this suite runs once per regime. The regime reaches the archive through
// initialPolicy, so test bodies must not assume a fixed retention period.
class DisposalByRegime : public RecordsManagementTest, public ::testing::WithParamInterface<ComplianceRegime> {
 protected:
  RetentionPolicy initialPolicy() override { return recordsPolicy(GetParam()); }
};

TEST_P(DisposalByRegime, OnlyExpiredUnheldMessagesAreDisposedOf) {
  const std::int64_t expired = store(plainMessage("Expired"));
  const std::int64_t held = store(plainMessage("Held"));
  const std::int64_t later = store(plainMessage("Later"));
  // The review date is taken from the message's own expiry, which keeps the test independent of
  // the regime's period. It also pins the boundary: a message that expires exactly at asOf counts
  // as expired.
  const Date asOf = row(expired).expiresAt.value();
  // Both messages must be equally due, otherwise the hold would not be the sole reason why one of
  // them stays.
  ASSERT_EQ(row(held).expiresAt, asOf);
  const Date laterExpiry = asOf.addingSeconds(365 * 86400.0);
  // The third message expires 365 × 86,400 = 31,536,000 seconds after asOf. It is neither expired
  // nor expiring soon, yet it supplies nextExpiry.
  setExpiry(later, laterExpiry);
  archive_->placeHold(hold("H", pinning(row(held).sha256)));

  const RetentionOutcome review = archive_->reviewRetention(asOf, true);
  // A held message is past its date but is not offered. The three messages split into one expired,
  // one held back and one not due, which adds up to the examinedCount of 3.
  EXPECT_EQ(review.eligibleIDs, std::vector<std::int64_t>{expired});
  ASSERT_EQ(review.expired.size(), 1u);
  ASSERT_EQ(review.heldBack.size(), 1u);
  EXPECT_EQ(review.heldBack[0].id, held);
  EXPECT_EQ(review.expiredCount, 1);
  EXPECT_EQ(review.heldBackCount, 1);
  EXPECT_EQ(review.nextExpiry, laterExpiry);
  EXPECT_EQ(review.expiringSoonCount, 0);
  EXPECT_EQ(review.examinedCount, 3);
  EXPECT_EQ(review.disposalPolicy, DisposalPolicy::manualApproval);
  const AuditEntry reviewed = entries(AuditAction::retentionApplied).back();
  // The entry's subject is the date the review was made for, not the time it ran.
  EXPECT_EQ(reviewed.subject, iso8601::formatWholeSeconds(asOf));
  EXPECT_EQ(reviewed.details, (AuditEntry::Details{{"action", "review"},
                                                   {"past_retention", "1"},
                                                   {"held_back", "1"},
                                                   {"disposal_policy", "manualApproval"},
                                                   {"deleted", "0"}}));

  // Everything the person might have approved, the disposed message twice and a vanished id.
  const DisposalResult result = archive_->disposeApproved(approval({expired, held, later, expired, 4242}), asOf);
  // The four numbers are erased, on hold, not expired and already erased. Of the five ids, the
  // second mention of the expired message counts as already erased because the first has just
  // disposed of it, and 4242 has no row and is counted nowhere.
  EXPECT_EQ(result, (DisposalResult{1, 1, 1, 1}));
  EXPECT_TRUE(row(expired).erased);
  EXPECT_EQ(row(expired).erasureReason, "retention disposal approved by Anna: period over");
  EXPECT_FALSE(row(held).erased);
  EXPECT_FALSE(row(later).erased);
  // The held message must still be readable byte for byte, not merely lack the erased mark.
  EXPECT_EQ(archive_->rawMessage(held), plainMessage("Held"));

  const std::vector<AuditEntry> applied = entries(AuditAction::retentionApplied);
  // The review wrote one entry and the disposal run four, so at least five are expected. Asserting
  // this first also keeps the unsigned size() - 4 below from wrapping around.
  ASSERT_GE(applied.size(), 5u);
  // approved_count is the length of the list as handed in, 5, including the duplicate and the
  // unknown id. The outcome is recorded separately in the closing entry.
  EXPECT_EQ(applied[applied.size() - 4].details, (AuditEntry::Details{{"action", "disposal approved"},
                                                                       {"approved_by", "Anna"},
                                                                       {"reason", "period over"},
                                                                       {"approved_count", "5"}}));
  // The journal names what was disposed of before it is destroyed.
  EXPECT_EQ(applied[applied.size() - 3].details.at("action"), "disposal batch");
  // The batch lists the id that is really disposed of, not the ones that were approved and then
  // skipped.
  EXPECT_EQ(applied[applied.size() - 3].details.at("message_ids"), std::to_string(expired));
  EXPECT_EQ(applied[applied.size() - 2].details.at("action"), "disposal batch finished");
  EXPECT_EQ(applied.back().details, (AuditEntry::Details{{"action", "disposal finished"},
                                                          {"approved_by", "Anna"},
                                                          {"erased", "1"},
                                                          {"skipped_on_hold", "1"},
                                                          {"skipped_not_expired", "1"},
                                                          {"skipped_already_erased", "1"}}));
  // The run ends with a seal, written after its closing entry, so the seal comes after the whole
  // record of the disposal.
  EXPECT_EQ(lastAction(), AuditAction::chainSealed);
}

// Holds by their criteria, through the search: a sender named in other letter case, a
// mailbox fragment, a hold placed before the message arrived, and a hold nobody can read.
TEST_P(DisposalByRegime, MessagesTheHoldsCriteriaSelectAreNeverDisposedOf) {
  HoldCriteria bySender;
  // The criterion is upper case with an umlaut, while the message carries the name as an encoded
  // word in its From header. The hold matches only if the header is decoded and case is ignored
  // beyond ASCII.
  bySender.participants = {"M\u00dcLLER"};
  archive_->placeHold(hold("sender", bySender));
  HoldCriteria byMailbox;
  // A fragment in other letter case must match the path "Matters/Litigation".
  byMailbox.folders = {"LITIGATION"};
  const std::int64_t litigation = makeFolder(*archive_, "Matters/Litigation");

  const std::int64_t fromMueller = store(mailBetween("=?UTF-8?Q?J=C3=BCrg_M=C3=BCller?= <jm@example.ch>",
                                                     "anna@example.org", "Delivery"));
  const std::int64_t filed = store(mailBetween("zed@example.net", "yann@example.net", "Claim"), litigation);
  const std::int64_t expired = store(mailBetween("zed@example.net", "yann@example.net", "Lunch"));
  const std::int64_t later = store(mailBetween("zed@example.net", "yann@example.net", "Dinner"));
  // This hold is placed after its message was stored, the sender hold before, so both orders are
  // covered.
  archive_->placeHold(hold("mailbox", byMailbox));
  const Date asOf = row(expired).expiresAt.value();
  // With equal expiry dates, the holds alone separate these two messages from the one that is
  // disposed of.
  for (std::int64_t id : {fromMueller, filed}) ASSERT_EQ(row(id).expiresAt, asOf);
  setExpiry(later, asOf.addingSeconds(86400));

  const RetentionOutcome review = archive_->reviewRetention(asOf, false);
  EXPECT_EQ(review.eligibleIDs, std::vector<std::int64_t>{expired});
  EXPECT_EQ(review.heldBackCount, 2);
  // One message is erased, two are on hold, one is a day short of its expiry and none was erased
  // earlier: {1, 2, 1, 0}.
  EXPECT_EQ(archive_->disposeApproved(approval({fromMueller, filed, expired, later}), asOf),
            (DisposalResult{1, 2, 1, 0}));
  for (std::int64_t id : {fromMueller, filed, later}) EXPECT_FALSE(row(id).erased);
  EXPECT_TRUE(row(expired).erased);

  // With the holds released, a hold nobody can read still keeps everything.
  archive_->releaseHold("sender", "settled");
  archive_->releaseHold("mailbox", "settled");
  // Both readable holds are released first, so what still keeps the messages is this one. A hold
  // whose criteria can't be read has to count as matching everything.
  storeUnreadableHold();
  // Both messages are reported as on hold, although no readable criterion selects them any more.
  EXPECT_EQ(archive_->disposeApproved(approval({fromMueller, filed}), asOf), (DisposalResult{0, 2, 0, 0}));
  EXPECT_FALSE(row(fromMueller).erased);
}

// Both tests above run for each regime in allComplianceRegimes, so a regime added to that list is
// covered without a change here.
INSTANTIATE_TEST_SUITE_P(Regimes, DisposalByRegime, ::testing::ValuesIn(allComplianceRegimes));

using DisposalTest = RecordsManagementTest;

TEST_F(DisposalTest, APolicyThatLengthenedTheRetentionSavesTheMessage) {
  const std::int64_t id = store(plainMessage("Expired once"));
  // The date is read under the old policy. After the update it no longer reflects the retention
  // that applies.
  const Date asOf = row(id).expiresAt.value();
  RetentionPolicy longer = recordsPolicy();
  longer.defaultClass.years = 30;
  archive_->updatePolicy(longer, "longer retention");
  // No recomputation is asked for between the policy change and the disposal. The approval
  // therefore has to consult the policy in force, and counts the message as not expired.
  EXPECT_EQ(archive_->disposeApproved(approval({id}), asOf), (DisposalResult{0, 0, 1, 0}));
  EXPECT_FALSE(row(id).erased);
}

// A message stored before crypto-shredding was turned on has no key to destroy: the review
// does not offer it, and an approval that names it still disposes of the others, keeps it
// and names it in the result and in the run's closing entry.
TEST_F(DisposalTest, AMessageStoredBeforeShreddingIsKeptAndNamedWhileTheOthersAreDisposedOf) {
  // The policy in force when a message is stored decides whether it gets a key, so the updates and
  // the two store calls must stay in this order.
  archive_->updatePolicy(recordsPolicy(ComplianceRegime::swissGeBueV, false), "before");
  const std::int64_t early = store(plainMessage("Early"));
  archive_->updatePolicy(recordsPolicy(ComplianceRegime::euGDPR), "GDPR");
  const std::int64_t late = store(plainMessage("Late"));
  const Date asOf = row(late).expiresAt.value();
  // Equal dates leave the missing key as the only difference between the two messages.
  ASSERT_EQ(row(early).expiresAt, asOf);

  const RetentionOutcome review = archive_->reviewRetention(asOf, true);
  // Expired messages without a key still count as expired: 2 expired are 1 eligible and 1
  // unencrypted.
  EXPECT_EQ(review.expiredCount, 2);
  EXPECT_EQ(review.eligibleIDs, std::vector<std::int64_t>{late});
  EXPECT_EQ(review.unencryptedCount, 1);
  EXPECT_EQ(entries(AuditAction::retentionApplied).back().details.at("stored_unencrypted"), "1");

  // The four leading counts stay as in the other tests; the unencrypted message is reported in
  // fields of its own and is not mixed into the hold or expiry counts.
  DisposalResult expected{1, 0, 0, 0};
  expected.skippedUnencrypted = 1;
  expected.unencryptedIDs = {early};
  EXPECT_EQ(archive_->disposeApproved(approval({early, late}), asOf), expected);
  EXPECT_TRUE(row(late).erased);
  EXPECT_FALSE(row(early).erased);
  // Keeping the message means its content still reads, not just that its row is unmarked.
  EXPECT_EQ(archive_->rawMessage(early), plainMessage("Early"));
  const AuditEntry finished = entries(AuditAction::retentionApplied).back();
  EXPECT_EQ(finished.details.at("action"), "disposal finished");
  EXPECT_EQ(finished.details.at("skipped_unencrypted"), "1");
  EXPECT_EQ(finished.details.at("skipped_unencrypted_ids"), std::to_string(early));
  EXPECT_NE(finished.details.at("skipped_unencrypted_reason").find("no key to destroy"), std::string::npos);
  EXPECT_EQ(lastAction(), AuditAction::chainSealed);

  // The review after the run offers nothing more, and says why the message stays.
  const RetentionOutcome after = archive_->reviewRetention(asOf, false);
  EXPECT_TRUE(after.eligibleIDs.empty());
  EXPECT_EQ(after.unencryptedCount, 1);
}

TEST_F(DisposalTest, RefusalsComeInOrderAndWriteNothing) {
  const std::int64_t id = store(plainMessage("Expired"));
  const Date asOf = row(id).expiresAt.value();
  // Each case carries its own policy because some refusals come from the policy and others from
  // the approval.
  struct Case {
    const char* name;
    DisposalApproval approval;
    RetentionPolicy policy;
    DisposalRefusal::Kind refusal;
  };
  RetentionPolicy reportOnly = recordsPolicy(ComplianceRegime::swissGeBueV, true, DisposalPolicy::reportOnly);
  RetentionPolicy unencrypted = recordsPolicy(ComplianceRegime::swissGeBueV, false);
  // Two cases break two rules at once and so fix the order of the checks: the policy's ban comes
  // before the phrase, and the approver before the reason. The others break one rule each.
  const std::vector<Case> cases = {
      {"report only beats a wrong phrase", approval({id}, "Anna", "r", "nope"), reportOnly,
       DisposalRefusal::Kind::notPermitted},
      {"lower case phrase", approval({id}, "Anna", "r", "dispose"), recordsPolicy(),
       DisposalRefusal::Kind::confirmationMismatch},
      {"blank approver before blank reason", approval({id}, " \t", "\n", "DISPOSE"), recordsPolicy(),
       DisposalRefusal::Kind::noApprover},
      {"blank reason", approval({id}, "Anna", " ", "DISPOSE"), recordsPolicy(), DisposalRefusal::Kind::noReason},
      {"nothing approved", approval({}, "Anna", "r"), recordsPolicy(), DisposalRefusal::Kind::nothingApproved},
      {"no keys to destroy", approval({id}), unencrypted, DisposalRefusal::Kind::shreddingUnavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    archive_->updatePolicy(c.policy, "test");
    // Counted after the policy update, so an entry written by that update is not blamed on the
    // refused disposal.
    const std::size_t journalled = journalEntries(*archive_).size();
    expectRefusal<DisposalRefusal>([&] { archive_->disposeApproved(c.approval, asOf); }, c.refusal);
    EXPECT_EQ(journalEntries(*archive_).size(), journalled);
  }
  EXPECT_FALSE(row(id).erased);
  try {
    throw DisposalRefusal::confirmationMismatch();
  } catch (const DisposalRefusal& e) {
    EXPECT_STREQ(e.what(), "Type DISPOSE exactly to confirm.");
  }

  // The last case left a policy without shredding in force, under which even a valid approval
  // would be refused.
  archive_->updatePolicy(recordsPolicy(), "test");
  // White space around the phrase is ignored, while the lower case phrase above is refused.
  EXPECT_EQ(archive_->disposeApproved(approval({id}, "Anna", "r", " DISPOSE\n"), asOf).erased, 1);
}

TEST_F(DisposalTest, ReclassificationAndRecomputationRewriteWhatThePolicyNowSays) {
  const std::int64_t invoice = store(plainMessage("Invoice 42"));
  const std::int64_t hello = store(plainMessage("Hello"));
  const std::int64_t orphan = store(plainMessage("Orphan"));
  // Makes sure the later move to "transient" is a real change and not the class the message had
  // from the start.
  ASSERT_EQ(row(invoice).retentionClass, "business");

  RetentionPolicy withRule = recordsPolicy();
  RetentionRule rule;
  rule.id = "r1";
  rule.name = "invoices are transient";
  rule.classIdentifier = "transient";
  // The fragment is lower case and the subject is "Invoice 42", so the rule must match without
  // regard to case.
  rule.subjectContains = {"invoice"};
  withRule.rules = {rule};
  archive_->updatePolicy(withRule, "rules");
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  auto classes = archive_->reclassify([&](std::int64_t done, std::int64_t total) { progress.emplace_back(done, total); });
  // The map counts all messages by their resulting class, not just those that changed: 2 + 1 = 3,
  // of which one moved.
  EXPECT_EQ(classes, (std::map<std::string, std::int64_t>{{"business", 2}, {"transient", 1}}));
  EXPECT_EQ(progress.back(), (std::pair<std::int64_t, std::int64_t>{3, 3}));
  EXPECT_EQ(row(invoice).retentionClass, "transient");
  // Reclassifying rewrites the expiry date along with the class: the transient invoice now expires
  // before Hello.
  EXPECT_LT(row(invoice).expiresAt.value(), row(hello).expiresAt.value());
  EXPECT_EQ(entries(AuditAction::retentionApplied).back().details,
            (AuditEntry::Details{{"action", "reclassified"},
                                 {"messages", "3"},
                                 {"classes", "business=2,transient=1"},
                                 {"moved", "1"},
                                 {"moved:transient", std::to_string(invoice)},
                                 {"deleted", "0"}}));

  // A class the policy no longer has keeps its date; half a second is no move.
  changeCatalogFile(archive_->folder(), [&](Catalog& c) {
    // Written directly into the catalog, since the class has to be one the policy doesn't know.
    c.db().run("UPDATE message SET retention_class = 'withdrawn' WHERE id = ?", {orphan});
  });
  const Date orphanExpiry = row(orphan).expiresAt.value();
  const Date invoiceExpiry = row(invoice).expiresAt.value();
  // A missing date is the one thing the recomputation has to repair here, so it must report
  // exactly one move.
  setExpiry(hello, std::nullopt);
  RetentionPolicy june = withRule;
  june.financialYearEndMonth = 6;
  archive_->updatePolicy(june, "business year ends in June");
  EXPECT_EQ(archive_->recomputeRetentionDates(), 1);  // transient counts from the message date
  EXPECT_EQ(row(orphan).expiresAt, orphanExpiry);
  EXPECT_EQ(row(invoice).expiresAt, invoiceExpiry);
  ASSERT_TRUE(row(hello).expiresAt);
  // Only half a second away from the computed date, so the recomputation must treat it as
  // unchanged and report 0.
  setExpiry(hello, row(hello).expiresAt->addingSeconds(0.5));
  EXPECT_EQ(archive_->recomputeRetentionDates(), 0);
  EXPECT_EQ(entries(AuditAction::retentionApplied).back().details,
            (AuditEntry::Details{{"action", "dates recomputed"},
                                 {"messages", "3"},
                                 {"moved", "0"},
                                 {"financial_year_end_month", "6"},
                                 {"deleted", "0"}}));

  // The transient invoice (one year from 2023) has expired already; Hello has not.
  EXPECT_EQ(archive_->expiringSoon(0), 1);
  // Ten seconds in the past makes Hello the second message already due. The checks use the real
  // clock, so the date is set relative to now.
  setExpiry(hello, Date::now().addingSeconds(-10));
  EXPECT_EQ(archive_->expiringSoon(0), 2);
  // A window of 366 × 20 = 7,320 days, about twenty years, also reaches the orphan, whose date was
  // never changed.
  EXPECT_EQ(archive_->expiringSoon(366 * 20), 3);
}

}  // namespace
}  // namespace vb
