// The engines' messages in every report language: refusals, import, rebuild and collection
// notes, verification phases, and what an import tells a user whose disk is full.
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <stdexcept>

#include "ArchiveStore/Core/ArchiveError.h"
#include "ArchiveStore/Core/DisposalApproval.h"
#include "ArchiveStore/Core/IngestSummary.h"
#include "ArchiveStore/Core/MessageTranslations.h"
#include "ArchiveStore/Search/HoldCoverage.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/ZonedCalendar.h"
#include "MailFormats/Import/FolderAccount.h"
#include "MailFormats/Import/SourceMessage.h"

namespace vb {
namespace {

// The message reads in every language, each text its own, with every value filled in.
void expectTranslatedEverywhere(const LocalizedMessage& message) {
  // Names the message in each failure below; a translation or a language code alone would not tell
  // which of a caller's many messages broke.
  SCOPED_TRACE(message.text());
  // English goes through the same lookup as the other languages and must give back the message's
  // own text.
  EXPECT_EQ(messagetranslations::text(message, ReportLanguage::english), message.text());
  // A set, so that two languages sharing one text collapse into one entry and the size check after
  // the loop fails, as it would where a translation was left in English.
  std::set<std::string> texts;
  for (ReportLanguage language : allReportLanguages) {
    const std::optional<std::string> text = messagetranslations::text(message, language);
    // The text is dereferenced next, so a missing one must stop here. ASSERT returns from this
    // helper only; the caller goes on with its next message.
    ASSERT_TRUE(text) << rawValue(language);
    // A bare at sign finds an unfilled %@ as well as a numbered %1$@. Messages checked here must
    // therefore carry no value with an at sign of its own, such as a mail address.
    EXPECT_EQ(text->find("@"), std::string::npos) << *text;
    // Values must appear exactly as the message holds them: a translation may move them within the
    // sentence but not drop or reformat them.
    for (const std::string& value : message.arguments()) EXPECT_NE(text->find(value), std::string::npos) << *text;
    texts.insert(*text);
  }
  EXPECT_EQ(texts.size(), allReportLanguages.size());
}

TEST(MessageTranslations, ImportNotesOfEveryKindAndAnUnknownZoneReadInEveryLanguage) {
  using Kind = fileio::IOError::Kind;
  // notStored keeps one file and one reason while the failure kind changes. partlyListed is called
  // with the first count alone, the second alone, both together and the third alone.
  const std::vector<ImportNote> notes{
      importnote::notMail("notes.txt"),
      importnote::emptyMessage("empty.eml"),
      importnote::notStored("big.eml", "cannot append", Kind::noSpace),
      importnote::notStored("big.eml", "cannot append", Kind::noPermission),
      importnote::notStored("big.eml", "cannot append", Kind::notFound),
      importnote::notStored("big.eml", "cannot append", Kind::readOnlyFileSystem),
      importnote::batchNotCommitted(256, "disk I/O error"),
      importnote::partlyListed("big.eml", 65536, 0),
      importnote::partlyListed("all.eml", 0, 5001),
      importnote::partlyListed("both.eml", 65536, 5001),
      importnote::partlyListed("fields.eml", 0, 0, 29500)};
  for (const ImportNote& note : notes) expectTranslatedEverywhere(note.message);
  expectTranslatedEverywhere(TimeZoneError::unknownZone("Mars/Olympus_Mons").message());
  expectTranslatedEverywhere(
      ImportError::damagedManifest("/x/reimport-manifest.json", "messages[3]: No value associated with key \"folder\".")
          .message());

  // A reader's or the archive's own text has nothing to translate: it is shown as it is.
  const ImportNote own = importnote::notStored("a.eml", "4f2a: record too large", Kind::other);
  EXPECT_EQ(own.kind, ImportNoteKind::notStored);
  // Unlike text(), which gives an optional, localised() gives a string in any case: here the
  // message's own, though Italian was asked for.
  EXPECT_EQ(messagetranslations::localised(own.message, ReportLanguage::italian), "4f2a: record too large");
}

// What a folder import says of each file it leaves out, of a folder holding portable exports,
// of a message too large and of a message of an mbox file set aside.
TEST(MessageTranslations, TheAccountOfAFolderImportReadsInEveryLanguage) {
  std::vector<LocalizedMessage> messages;
  // Path and folder stay the same, so the kind of source alone can change the wording.
  for (MailSourceKind kind : {MailSourceKind::maildir, MailSourceKind::appleMail, MailSourceKind::appleMailPackage,
                              MailSourceKind::mhFolder, MailSourceKind::thunderbirdProfile, MailSourceKind::mboxFolder,
                              MailSourceKind::outlookMessageFolder, MailSourceKind::emlDirectory})
    messages.push_back(FolderAccount::partOfAnotherSource("/m/saved/a.eml", "/m/saved", kind));
  // These formats are written out in full because the lookup goes by the English format: a changed
  // character here or in the translations leaves the text without its counterpart.
  for (const char* format :
       {"%@: an mbox file, which is not read with the folder's other mail; import it on its own",
        "%@: a symbolic link that leads outside the folder being read",
        "%@: a symbolic link within the folder, which is not followed; what it leads to is read where it lies",
        "%@: a hidden file, not read", "%@: in a hidden folder, not read",
        "%@: an index, log or settings file Thunderbird keeps beside its mailboxes, not mail",
        "%@: a file of the portable export beside its messages (its viewer or a copy of an attachment), not read"})
    messages.push_back(LocalizedMessage(format, "/m/x"));
  messages.push_back(ImportError::holdsPortableExports("/m", {"/m/one", "/m/two"}).message());
  // 96 MiB are 96 * 1048576 = 100663296 bytes, so the size named here is the first one over the
  // limit.
  messages.push_back(ImportError::damagedManifest("/x/reimport-manifest.json",
                                                  "it is 100663297 bytes, more than the 96 MiB a manifest may hold")
                         .message());
  // The limit counts as 500 * 1048576 = 524288000 bytes; the 524288001 used below is one more. The
  // four formats sharing this ending cover subject and date, subject alone, date alone and
  // neither, and the number of the size's placeholder shifts accordingly from 4 to 3 to 2.
  const std::string tail = " bytes, more than the 500 MB a message of the archive can hold; it was not read";
  messages.push_back(LocalizedMessage("%1$@: the message \"%2$@\" of %3$@ is %4$@" + tail, "/m/big.eml", "Scan",
                                      "Tue, 14 Nov 2023", "524288001"));
  messages.push_back(LocalizedMessage("%1$@: the message \"%2$@\" is %3$@" + tail, "/m/big.eml", "Scan", "524288001"));
  messages.push_back(
      LocalizedMessage("%1$@: a message without subject of %2$@ is %3$@" + tail, "/m/big.eml", "Tue", "524288001"));
  messages.push_back(LocalizedMessage("%1$@: %2$@" + tail, "/m/big.eml", "524288001"));
  // Once with the beginning of the text quoted and once without it, each being a format of its
  // own.
  messages.push_back(LocalizedMessage("%1$@, message %2$@ (at byte %3$@), beginning \"%4$@\": not a mail message",
                                      "/m/a.mbox", "2", "171", "junk"));
  messages.push_back(
      LocalizedMessage("%1$@, message %2$@ (at byte %3$@): not a mail message", "/m/a.mbox", "2", "171"));
  for (const LocalizedMessage& message : messages) expectTranslatedEverywhere(message);
}

TEST(MessageTranslations, FileFailuresAreToldApartByErrno) {
  using Kind = fileio::IOError::Kind;
  // Two error numbers each lead to noSpace and to noPermission; EIO stands for those without a
  // kind of their own.
  const std::pair<int, Kind> cases[] = {{ENOSPC, Kind::noSpace},   {EDQUOT, Kind::noSpace},
                                        {EACCES, Kind::noPermission}, {EPERM, Kind::noPermission},
                                        {ENOENT, Kind::notFound},  {EROFS, Kind::readOnlyFileSystem},
                                        {EIO, Kind::other}};
  for (const auto& [error, kind] : cases) {
    // Set anew in each pass, directly before fromErrno reads it, since the checks of the pass
    // before may have changed errno. The text is the same for every case, so the kind can come
    // only from the number.
    errno = error;
    EXPECT_EQ(importnote::fileFailureOf(fileio::IOError::fromErrno("cannot append to pack 1")), kind) << error;
  }
  // An exception that is no IOError has no error number to go by, and its wording is not
  // consulted: "no file" does not become notFound.
  EXPECT_EQ(importnote::fileFailureOf(std::runtime_error("no file")), Kind::other);
}

TEST(RefusalTranslations, EveryRefusalReadsInEveryLanguageWithItsValues) {
  // Held by value as TranslatableError, so the checks see only what that type carries. Refusals
  // taking a flag appear with both of its values, and 4711 is a number easy to find again in the
  // texts.
  const std::vector<TranslatableError> refusals{
      DisposalRefusal::notPermitted(),   DisposalRefusal::confirmationMismatch(), DisposalRefusal::nothingApproved(),
      DisposalRefusal::noApprover(),     DisposalRefusal::noReason(),             DisposalRefusal::shreddingUnavailable(true),
      DisposalRefusal::shreddingUnavailable(false), DisposalRefusal::storedUnencrypted(4711, true),
      DisposalRefusal::storedUnencrypted(4711, false),
      ArchiveError::readOnly(),          ArchiveError::onLegalHold(4711),         ArchiveError::messageMissing(4711),
      ArchiveError::erased(4711),        ArchiveError::busy(),
      OperationCancelled(OperationCancelled::Kind::cancelled), OperationCancelled(OperationCancelled::Kind::timedOut),
      holdcoverage::HoldTermError("from:anna")};
  for (const TranslatableError& refusal : refusals) {
    SCOPED_TRACE(refusal.what());
    // What the exception reports through what() and what the English lookup gives must not drift
    // apart.
    EXPECT_EQ(messagetranslations::text(refusal.message(), ReportLanguage::english), refusal.what());
    std::set<std::string> texts;
    for (ReportLanguage language : allReportLanguages) {
      const std::optional<std::string> text = messagetranslations::text(refusal.message(), language);
      // Here ASSERT stands in the test body itself, so a missing translation ends the whole test,
      // and the refusals after it go unchecked.
      ASSERT_TRUE(text);
      EXPECT_EQ(text->find("%@"), std::string::npos);
      for (const std::string& value : refusal.message().arguments()) EXPECT_NE(text->find(value), std::string::npos);
      texts.insert(*text);
    }
    EXPECT_EQ(texts.size(), allReportLanguages.size());
  }
  // The word to be typed stays DISPOSE within the German sentence.
  EXPECT_EQ(messagetranslations::text(DisposalRefusal::confirmationMismatch().message(), ReportLanguage::german),
            "Geben Sie zur Best\u00e4tigung genau DISPOSE ein.");
  // A message without a translation gives an empty optional, not its English text.
  EXPECT_FALSE(messagetranslations::text(ArchiveError::notAnArchive("/tmp/x").message(), ReportLanguage::french));
}

}  // namespace
// German texts name a legal hold as every other German text does.
TEST(MessageTranslations, GermanTextsNameHoldsInGerman) {
  // Keys of the lookup, placeholders included; the escaped arrow and ellipsis are part of the key
  // and must match too.
  for (const char* english :
       {"Messages held back by legal holds (%3$@) whose criteria cannot be tested on them, since their text or "
        "their mailbox could not be read: %2$@ (%1$@ in all). They stay held until a rebuild can read them.",
        "The legal holds the journal records could not be brought into the catalog when the archive was opened, so "
        "nothing is erased or disposed of. Open the archive again, or rebuild the catalog (Archive \u25B8 Rebuild "
        "Catalog from Pack Files\u2026).",
        "Message %@ is under an active legal hold"}) {
    const std::optional<std::string_view> german = messagetranslations::format(english, ReportLanguage::german);
    ASSERT_TRUE(german) << english;
    // The search minds case, so it finds the English term in the capitals a German noun would
    // have.
    EXPECT_EQ(german->find("Legal Hold"), std::string_view::npos) << *german;
    // The stem without its ending also matches inflected forms such as rechtlichen and
    // rechtlicher, but not a capitalised one at the start of a sentence.
    EXPECT_NE(german->find("rechtliche"), std::string_view::npos) << *german;
  }
}

}  // namespace vb
