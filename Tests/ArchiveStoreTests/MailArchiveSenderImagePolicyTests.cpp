/*
 * Checks how an archive stores and journals its setting for reaching the internet. The regime
 * decides whether a name and a reason are required: without them an authorising regime refuses the
 * change, while another regime accepts it and drops any name given. Each test creates an archive
 * under one regime, changes the setting, then compares the policy read back with the journal's
 * last entry. The second test also reopens the archive read-only, which needs the writable one
 * closed first.
 */
#include <gtest/gtest.h>

#include "MailArchiveTestSupport.h"

using namespace vb;
using namespace vb::archivetest;

namespace {

// Only the regime varies between the tests. Time stamps are switched off before the archive is
// created, so that no seal asks an authority on the network.
std::unique_ptr<MailArchive> archiveUnder(const ScratchFolder& folder, ComplianceRegime regime) {
  disableTimestamps();
  return MailArchive::create(folder.archive(), "Test",
                             RetentionPolicy({regime}, RetentionClass::businessCorrespondence(), RetentionClass::builtIn(),
                                             false, false, 1000),
                             CompressionEffort::balanced);
}

// Reads the whole journal and takes its end. The journal must hold at least one entry, since
// back() on an empty list is undefined.
AuditEntry lastEntry(MailArchive& archive) { return journalEntries(archive).back(); }

TEST(MailArchiveSenderImagePolicy, AnAuthorisingRegimeStoresAndJournalsWhoAllowedItAndWhy) {
  ScratchFolder folder;
  auto archive = archiveUnder(folder, ComplianceRegime::secRule17a4);
  const std::size_t before = journalEntries(*archive).size();

  // Opening links alone needs an authorisation too; blank names count as missing.
  for (const std::optional<std::string>& name : {std::optional<std::string>(), std::optional<std::string>("  \n")}) {
    try {
      // The reason is given both times, so the refusal is due to the name alone: first absent,
      // then nothing but white space.
      archive->setSenderImagePolicy(false, false, false, true, false, name, "audit");
      ADD_FAILURE();
    } catch (const SenderImageError& e) {
      EXPECT_EQ(e.kind, SenderImageError::Kind::nameAndReasonRequired);
    }
  }
  // A refused change must leave no trace, neither in the stored policy nor in the journal.
  EXPECT_EQ(archive->senderImagePolicy(), SenderImagePolicy::defaultPolicy());
  EXPECT_EQ(journalEntries(*archive).size(), before);

  const Date start = Date::now();
  archive->setSenderImagePolicy(false, false, false, true, false, "  Dana Compliance ", " case 42\n");
  const SenderImagePolicy stored = archive->senderImagePolicy();
  EXPECT_TRUE(stored.openLinksEnabled);
  EXPECT_FALSE(stored.followsAppDefault);
  // Name and reason are stored without the surrounding white space, and the journal gets the same
  // trimmed texts.
  EXPECT_EQ(stored.authorisedBy, "Dana Compliance");
  EXPECT_EQ(stored.reason, "case 42");
  ASSERT_TRUE(stored.authorisedAt);
  // The extra second allows for a stored time that lost its fraction: a start of 100.7 stored as
  // 100 still passes, as 101 is not less than 100.7.
  EXPECT_GE(stored.authorisedAt->secondsSince1970 + 1, start.secondsSince1970);
  const AuditEntry entry = lastEntry(*archive);
  EXPECT_EQ(entry.action, AuditAction::policyChanged);
  EXPECT_EQ(entry.subject, "external-content");
  // The whole map is compared, so an added or dropped key fails too. Switches that are off are
  // written out as "off", and "encoded" holds the stored policy itself.
  EXPECT_EQ(entry.details, (AuditEntry::Details{{"mode", "archive"},
                                                {"gravatar", "off"},
                                                {"bimi", "off"},
                                                {"remote_content", "off"},
                                                {"open_links", "on"},
                                                {"authorised_by", "Dana Compliance"},
                                                {"reason", "case 42"},
                                                {"note", "nothing is fetched when a message is opened"},
                                                {"encoded", stored.encode()}}));

  // Following the application's defaults stores the default policy whatever else is passed.
  archive->setSenderImagePolicy(true, true, true, true, true, "Dana", "why");
  // All switches were passed as on together with a name and a reason, yet none of it is kept.
  EXPECT_EQ(archive->senderImagePolicy(), SenderImagePolicy::defaultPolicy());
  // Going back to the default is journalled as well, with the values that now apply and not those
  // that were passed.
  EXPECT_EQ(lastEntry(*archive).details,
            (AuditEntry::Details{{"mode", "app-default"},
                                 {"gravatar", "off"},
                                 {"bimi", "off"},
                                 {"remote_content", "off"},
                                 {"open_links", "off"},
                                 {"authorised_by", ""},
                                 {"reason", ""},
                                 {"note", "this archive follows the app's default for reaching the internet"},
                                 {"encoded", SenderImagePolicy::defaultPolicy().encode()}}));
}

TEST(MailArchiveSenderImagePolicy, OtherRegimesNeitherAskNorRecordANameAndReadOnlyArchivesRefuse) {
  ScratchFolder folder;
  auto archive = archiveUnder(folder, ComplianceRegime::germanGoBD);
  archive->setSenderImagePolicy(true, false, false, false, false, "Dana", "because");
  const SenderImagePolicy stored = archive->senderImagePolicy();
  EXPECT_TRUE(stored.gravatarEnabled);
  EXPECT_EQ(stored.authorisedBy, std::nullopt);
  // Under this regime the name is not merely optional: what was passed is discarded, and no time
  // of authorisation is set.
  EXPECT_EQ(stored.authorisedAt, std::nullopt);
  EXPECT_EQ(lastEntry(*archive).details.at("note"),
            "opening a message may now fetch from other servers, which can tell a sender it was read");
  // The journal keeps the key with an empty text instead of leaving it out.
  EXPECT_EQ(lastEntry(*archive).details.at("authorised_by"), "");
  // Once GDPR applies, the unauthorised setting falls to all-off.
  EXPECT_TRUE(stored.needsReauthorisation({ComplianceRegime::germanGoBD, ComplianceRegime::euGDPR}));

  archive->close();
  archive.reset();
  archive = std::make_unique<MailArchive>(folder.archive(), true);
  // Even switching everything off is refused, because the refusal depends on the archive being
  // read-only and not on what is asked for.
  EXPECT_THROW(archive->setSenderImagePolicy(false, false, false, false, false, std::nullopt, std::nullopt),
               ArchiveError);
  // Compares with the policy read before closing, which shows both that it was saved to disk and
  // that the refused call changed nothing.
  EXPECT_EQ(archive->senderImagePolicy(), stored);
}

}  // namespace
