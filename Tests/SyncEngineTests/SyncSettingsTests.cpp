// The mailbox filter of a scope, the progress fraction, the saved settings' JSON and their
// place in a real archive, and a run on an archive that may not be written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ArchiveStore/Core/MessageTranslations.h"
#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "SyncEngine/IMAPArchiveSync.h"
#include "SyncEngine/SyncSettings.h"

namespace vb {
namespace {

// Attributes are passed in lower case with their leading backslash, as the scope tests below
// compare them.
IMAPFolder mailbox(std::string path, std::set<std::string> attributes = {}) {
  return IMAPFolder{std::move(path), "/", std::move(attributes), {}};
}

TEST(SyncNote, EveryRemarkOfARunReadsInEveryLanguageWithItsValues) {
  // The list is kept by hand, so a new remark is covered only once it is added here. Remarks whose
  // wording may depend on a flag or count appear once for each variant.
  const std::vector<SyncNote> notes{syncnote::cancelled(),
                                    syncnote::reconnecting("INBOX", "imap.example.com", 2, 3),
                                    syncnote::uidValidityChanged("INBOX", 17, 18),
                                    syncnote::resuming("INBOX", 42, false),
                                    syncnote::resuming("INBOX", 42, true),
                                    syncnote::askingAgain("INBOX", 3),
                                    syncnote::notSent("INBOX", 3),
                                    syncnote::nothingListed("INBOX"),
                                    syncnote::membershipsChanged("INBOX", 2, 0),
                                    syncnote::membershipsChanged("INBOX", 2, 1),
                                    syncnote::messageEndsSession("INBOX", 7)};
  for (const SyncNote& note : notes) {
    SCOPED_TRACE(note.text());
    std::set<std::string> texts;
    for (ReportLanguage language : allReportLanguages) {
      const std::optional<std::string> text = messagetranslations::text(note.message, language);
      // Stops the test here, because the lines below dereference the text.
      ASSERT_TRUE(text);
      for (const std::string& value : note.message.arguments()) EXPECT_NE(text->find(value), std::string::npos);
      texts.insert(*text);
    }
    // Equal texts collapse in the set, so a language that merely repeated another's wording would
    // make it smaller than the list of languages.
    EXPECT_EQ(texts.size(), allReportLanguages.size());
  }
  EXPECT_EQ(messagetranslations::localised(syncnote::reconnecting("INBOX", "imap.example.com", 2, 3).message,
                                           ReportLanguage::german),
            "INBOX: Die Verbindung zu imap.example.com wurde unterbrochen \u2014 neuer Verbindungsversuch (2 von 3)");
  // A server's or the archive's own reason is shown as it came.
  EXPECT_EQ(messagetranslations::localised(syncnote::folderFailed("Sent", "NO [LIMIT] too many").message,
                                           ReportLanguage::french),
            "Sent: NO [LIMIT] too many");
}

TEST(SyncScope, ChoosesMailboxesByTheFirstRuleThatDecides) {
  // Fragments match anywhere in the path, whatever the case: "Projekt" takes "PROJEKTE/Ölwechsel".
  // Exclusion wins over inclusion, as "INBOX/Archive 2021" matches both "inbox" and "archiv" and
  // is left out.
  const SyncScope fragments({"inbox", "Projekt"}, {"archiv"}, std::nullopt, std::nullopt, true, 25);
  // The include and exclude lists alone would turn INBOX away, so taking it shows that the exact
  // paths decide. They are compared with case, which is why "inbox" is refused.
  const SyncScope exact({"nothing"}, {"INBOX"}, std::nullopt, std::nullopt, true, 25, std::nullopt, true,
                        {"INBOX", "All Mail", "Gone"});
  struct Case {
    const SyncScope& scope;
    IMAPFolder folder;
    bool taken;
  } cases[] = {
      {fragments, mailbox("INBOX"), true},
      {fragments, mailbox("INBOX/Archive 2021"), false},  // exclude matches anywhere, any case
      {fragments, mailbox("PROJEKTE/Ölwechsel"), true},
      {fragments, mailbox("Sent"), false},                // include given, none matches
      {fragments, mailbox("inbox/All", {"\\all"}), false},  // the "all mail" mailbox
      {fragments, mailbox("INBOX/Shared", {"\\noselect"}), false},
      // Exact paths override the other three rules, but never a non-selectable mailbox.
      {exact, mailbox("INBOX"), true},
      {exact, mailbox("All Mail", {"\\all"}), true},
      {exact, mailbox("inbox"), false},
      {exact, mailbox("Gone", {"\\nonexistent"}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.scope.takes(c.folder), c.taken) << c.folder.path;
}

TEST(SyncProgress, FractionCountsTheCurrentMailboxAndNeverPassesOne) {
  SyncProgress p;
  // With no folders counted yet the result is 0, not a division by zero.
  EXPECT_EQ(p.fraction(), 0);
  p.foldersTotal = 4;
  p.foldersDone = 1;
  p.messagesTotalInFolder = 10;
  p.messagesInFolder = 5;
  // One finished mailbox plus 5 of 10 messages in the next makes 1.5 of 4 mailboxes, or 0.375.
  EXPECT_DOUBLE_EQ(p.fraction(), 1.5 / 4);
  p.foldersDone = 4;
  // All 4 mailboxes are done and the message count has passed its total of 10; the result must
  // still stop at 1.
  p.messagesInFolder = 12;
  EXPECT_EQ(p.fraction(), 1.0);
}

TEST(SyncSettings, EncodesSortedCompactWithEscapedSlashesAndOnlyTheDatesItHolds) {
  SyncSettings s("imap.example.org", 993, true, "anna", {"INBOX/Work"}, {}, false);
  // Compared as text, which fixes the alphabetical key order, the missing spaces and the \/
  // escape. The keys since and before are absent because no dates were given.
  EXPECT_EQ(s.encoded(),
            "{\"beforeEnabled\":false,\"exactFolders\":[],\"excludeFolders\":[],\"host\":\"imap.example.org\","
            "\"includeFolders\":[\"INBOX\\/Work\"],\"port\":993,\"sinceEnabled\":false,\"useTLS\":true,"
            "\"username\":\"anna\"}");
  auto back = SyncSettings::decoded(s.encoded());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->includeFolders, std::vector<std::string>{"INBOX/Work"});
  EXPECT_FALSE(back->since);
  EXPECT_FALSE(back->before);

  // The since date is held while its switch is off, and both must survive the round trip. The half
  // second is exact in binary, so the times can be compared with ==.
  SyncSettings dated("h", 143, false, "u", {}, {"Trash"}, false, Date::fromSecondsSince1970(1700000000.5), true,
                     Date::fromSecondsSince1970(1800000000), {"INBOX"});
  auto again = SyncSettings::decoded(dated.encoded());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->since->secondsSince1970, 1700000000.5);
  EXPECT_EQ(again->before->secondsSince1970, 1800000000);
  EXPECT_EQ(again->exactFolders, std::vector<std::string>{"INBOX"});
  EXPECT_FALSE(again->sinceEnabled);
  EXPECT_TRUE(again->beforeEnabled);
}

TEST(SyncSettings, ScopeAppliesOnlySwitchedOnBoundsAndTracksMovesWithoutThem) {
  // A bound applies only when it is switched on and has a date. Moves are tracked only when
  // neither bound applies: in the last row since is held but off, yet the active before is enough
  // to stop tracking.
  const Date day = Date::fromSecondsSince1970(1700000000);
  struct Case {
    bool sinceEnabled;
    std::optional<Date> since;
    bool beforeEnabled;
    std::optional<Date> before;
    bool hasSince, hasBefore, tracksMoves;
  } cases[] = {
      {false, day, false, std::nullopt, false, false, true},   // a bound kept but switched off
      {true, std::nullopt, false, std::nullopt, false, false, true},  // switched on without a date
      {true, day, false, std::nullopt, true, false, false},
      {false, day, true, day, false, true, false},
  };
  for (const Case& c : cases) {
    SyncScope scope = SyncSettings("h", 993, true, "u", {}, {}, c.sinceEnabled, c.since, c.beforeEnabled, c.before)
                          .scope();
    EXPECT_EQ(scope.since.has_value(), c.hasSince);
    EXPECT_EQ(scope.before.has_value(), c.hasBefore);
    EXPECT_EQ(scope.trackMailboxMoves, c.tracksMoves);
    // These two values are the same in every row, whatever the bounds.
    EXPECT_TRUE(scope.skipVirtualFolders);
    EXPECT_EQ(scope.batchSize, 25u);
  }
  // The settings do not carry over the permission for untrusted certificates or the timeout: true
  // and 5 go in, false and 60 come back, while the port is kept.
  IMAPServer server = SyncSettings(IMAPServer{"h", 1143, true, true, 5}, "u", SyncScope()).server();
  EXPECT_FALSE(server.allowUntrustedCertificate);
  EXPECT_EQ(server.timeout, 60);
  EXPECT_EQ(server.port, 1143);
}

TEST(SyncSettings, TextsThatCannotBeReadGiveNoSettings) {
  // The closing brace is left off so that each case can add further keys before it.
  const std::string complete =
      R"({"host":"h","port":993,"useTLS":true,"username":"u","includeFolders":[],"excludeFolders":[],)"
      R"("sinceEnabled":false,"beforeEnabled":false,"exactFolders":[])";
  EXPECT_TRUE(SyncSettings::decoded(complete + "}"));
  // Unknown keys are ignored, so settings with additional entries can still be read.
  EXPECT_TRUE(SyncSettings::decoded(complete + R"(,"extra":[1,2]})"));
  // Each text breaks one thing: a missing key, a port above 65535, a port given as a string, a
  // date given as text, an array in place of the object, and JSON that is cut short.
  for (std::string bad : {
           std::string(R"({"host":"h","port":993,"useTLS":true,"username":"u","includeFolders":[],)"
                       R"("excludeFolders":[],"sinceEnabled":false,"beforeEnabled":false})"),  // no exactFolders
           complete.substr(0, complete.find("993")) + "70000" + complete.substr(complete.find("993") + 3) + "}",
           complete.substr(0, complete.find("993")) + "\"993\"" + complete.substr(complete.find("993") + 3) + "}",
           complete + R"(,"since":"2024-01-01"})",
           std::string("[]"),
           std::string("{\"host\":"),
       })
    EXPECT_FALSE(SyncSettings::decoded(bad)) << bad;
}

class ArchiveSettings : public ::testing::Test {
 protected:
  void SetUp() override { archive_ = archivetest::createArchive(folder_.archive()); }
  // Declared before archive_, so it is destroyed after it and the folder object outlives the open
  // archive.
  archivetest::ScratchFolder folder_;
  std::unique_ptr<MailArchive> archive_;
};

TEST_F(ArchiveSettings, AreSavedOnlyForAnAccountThatExists) {
  SyncSettings s("imap.example.org", 993, true, "anna", {}, {}, false);
  // Saving for an unknown account does not throw and stores nothing, so the caller learns of it
  // only by loading.
  s.save(*archive_, "Work");
  EXPECT_FALSE(SyncSettings::load(*archive_, "Work"));

  // Creates the account that the settings are attached to; the same save then takes effect.
  archive_->beginCollection("Work", "imap.example.org", "anna", {});
  s.save(*archive_, "Work");
  auto loaded = SyncSettings::load(*archive_, "Work");
  ASSERT_TRUE(loaded);
  // Comparing the encoded forms covers every saved field at once.
  EXPECT_EQ(loaded->encoded(), s.encoded());
}

TEST_F(ArchiveSettings, ARunOnAReadOnlyArchiveWritesNothingAndContactsNoServer) {
  const std::int64_t entries = archive_->journal().count();
  // Closes the writable archive before the same folder is opened read-only; the entry count had to
  // be taken first.
  archive_.reset();
  MailArchive readOnly(folder_.archive(), true);
  GivenCredentials credentials(IMAPCredentials::password("anna", "secret"));
  // Port 1 on the loopback: a run that got as far as connecting would fail differently.
  IMAPArchiveSync sync(readOnly, IMAPServer{"127.0.0.1", 1, false, false, 2}, credentials, "Work");
  // A try block is used because the kind of the error matters: an ArchiveError of another kind
  // fails the check below, and any other exception type fails the test by escaping.
  try {
    sync.run(SyncScope());
    FAIL() << "a read-only archive was collected into";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.kind(), ArchiveError::Kind::readOnly);
  }
  // The journal must not have grown, and no account row may exist for "Work", so the run stopped
  // before it recorded anything.
  EXPECT_EQ(readOnly.journal().count(), entries);
  EXPECT_TRUE(readOnly.catalog().select("SELECT id FROM account").empty());
}

}  // namespace
}  // namespace vb
