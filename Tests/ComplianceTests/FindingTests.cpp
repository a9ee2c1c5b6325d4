/*
 * Checks the findings of a compliance run in three respects: their stored JSON form, their
 * equality and access rules, and their wording in each report language. One list with a sample of
 * each kind drives the broad loops, and single expectations pin down exact strings and edge cases.
 * Stored data holds the kind and its values but no sentence; the text is made from them when it is
 * asked for. Optional values therefore matter twice, for which keys are written and for which
 * sentences appear.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "Compliance/CodeSignature.h"
#include "Compliance/Finding.h"

using namespace vb;
using json = nlohmann::ordered_json;

namespace {

// One finding of every kind, in declaration order.
std::vector<Finding> everyKind() {
  // The position of an entry must equal the numeric value of its kind, so a new kind goes in at
  // its declared place and not at the end. The sample values contain no braces and no foreign
  // platform names, since the language loop searches the finished texts for both.
  return {
      Finding::chainIntact(1204),
      Finding::chainMalformed(7),
      Finding::chainSequenceGap(12, 14),
      Finding::chainBreak(3),
      Finding::chainEntryModified(-2),
      Finding::allMessagesAsReceived(50),
      Finding::someMessagesReconstructed(3, 50, "Outlook PST"),
      Finding::noSealYet(),
      Finding::sealsVerify(4, 900),
      Finding::sealsFailVerification(1, 4),
      Finding::signingKeys(2, 9),
      Finding::sealAnchored(900, 12),
      Finding::sealNotAnchored(900),
      Finding::packDigestsMatch(),
      Finding::packDigestFailures("00000001.pack: digest differs; 00000002.pack: missing"),
      Finding::noPackSealedYet(),
      Finding::packsImmutable(3),
      Finding::packsWritable(3),
      Finding::messagesRehashed(10, 0),
      Finding::messagesFailedRehash(1, 10),
      Finding::contentKeysOpen(),
      Finding::contentKeysBroken(),
      Finding::erasurePossible(2),
      Finding::erasureImpossible(),
      Finding::duplicateCopyConfigured("/mnt/mirror"),
      Finding::duplicateCopyMissing(),
      Finding::catalogDatabase(std::string(Finding::databaseConsistent), "ext4", true),
      Finding::networkVolume("nfs"),
      Finding::indexCovers(50, true),
      Finding::indexUnavailable(),
      Finding::timestampsOnAllSeals(3, "tsa.example.ch"),
      Finding::timestampsMissing(2, 9, std::nullopt),
      Finding::secondCopyRecorded("safe in Bern"),
      Finding::secondCopyMissing(),
      Finding::procedureRecorded("VD-2025"),
      Finding::procedureMissing(),
      Finding::lastControl("2025-03-31", "A. Muster"),
      Finding::controlOverdue("2023-03-31", "\u2014"),
      Finding::neverControlled(),
      Finding::captureManualOnly(),
      Finding::captureScheduled("daily at 03:00", "2025-04-01"),
      Finding::captureScheduledButStale("daily at 03:00", std::nullopt, "login failed"),
      Finding::publisherIdentified("Example Ltd [ABCDE12345]", false),
      Finding::publisherAnonymous("unsigned or the signature does not verify"),
      Finding::verbatim("journal file missing"),
      Finding::journalMissesCatalogState(3, 1, 0),
      Finding::catalogMissesJournalledState(80, 0, 5),
      Finding::recoveryLinesDiffer(2, 67),
      Finding::journalCut(120, 104),
      Finding::journalReplaced(118),
      Finding::sealFilesMissing(1, 4),
      Finding::sealsFailChecks(2, 4),
      Finding::erasureOff(),
      Finding::messagesNotErasable(67),
      Finding::policyAsJournalled(),
      Finding::policyNotJournalled("\u201Cbusiness\u201D 30 \u2192 10"),
      Finding::policyNeverJournalled(),
  };
}

// Returns the message of the decoding error, or "(read)" if the text was accepted, so a wrongly
// accepted input shows up as a readable mismatch. Other exceptions pass through.
std::string readError(const std::string& text) {
  try {
    Finding::fromJSON(json::parse(text));
  } catch (const DecodingError& e) {
    return e.debugDescription;
  }
  return "(read)";
}

}  // namespace

TEST(Finding, EveryKindRoundTripsThroughItsStoredForm) {
  auto all = everyKind();
  // Stops the test when a kind has no sample, since the comparison by position below would then be
  // misleading.
  ASSERT_EQ(all.size(), Finding::kindCount);
  std::unordered_set<Finding> distinct;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Finding& f = all[i];
    EXPECT_EQ(static_cast<std::size_t>(f.kind()), i);
    json stored = f.toJSON();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.begin().key(), f.caseName());
    // An absent optional counts among the values but is not written. Both exceptional samples
    // leave exactly one optional absent: timestampsMissing(2, 9, nullopt) has three values and
    // stores two.
    EXPECT_EQ(stored.begin().value().size(), f.values().size() - (f.kind() == Finding::Kind::captureScheduledButStale ? 1 :
                                                                  f.kind() == Finding::Kind::timestampsMissing ? 1 : 0));
    Finding back = Finding::fromJSON(json::parse(stored.dump()));
    EXPECT_EQ(back, f) << stored.dump();
    // Equal findings must have equal hashes, or the unordered set used here could hold the same
    // finding twice.
    EXPECT_EQ(std::hash<Finding>{}(back), std::hash<Finding>{}(f));
    distinct.insert(f);
  }
  // No two kinds may compare equal, not even those that carry no values at all.
  EXPECT_EQ(distinct.size(), all.size());

  // Values with a label use it as their key; a value without one is stored under "_0". Both can
  // occur in one finding, as publisherIdentified shows. These strings fix the format that existing
  // stored reports depend on.
  EXPECT_EQ(Finding::chainSequenceGap(12, 14).toJSON().dump(), R"({"chainSequenceGap":{"expected":12,"found":14}})");
  EXPECT_EQ(Finding::packsWritable(3).toJSON().dump(), R"({"packsWritable":{"_0":3}})");
  EXPECT_EQ(Finding::publisherIdentified("x", false).toJSON().dump(),
            R"({"publisherIdentified":{"_0":"x","distribution":false}})");
  EXPECT_EQ(Finding::noSealYet().toJSON().dump(), R"({"noSealYet":{}})");
  EXPECT_EQ(Finding::timestampsMissing(2, 9, std::nullopt).toJSON().dump(),
            R"({"timestampsMissing":{"missing":2,"of":9}})");
}

TEST(Finding, ReadingTheStoredForm) {
  // Just known kinds are counted as keys: an unknown key alone counts as none, and two known kinds
  // are one too many. Both give the same message.
  for (const char* bad : {"{}", R"({"note":{}})", R"({"chainIntact":{"entries":5},"noSealYet":{}})"})
    EXPECT_EQ(readError(bad), "Invalid number of keys found, expected one.") << bad;
  // Values are not converted: "5" is no number and 1 is no boolean. 9223372036854775808 is one
  // more than a signed 64-bit integer can hold and must be refused, not wrapped around.
  for (const char* bad : {R"({"noSealYet":null})", R"({"packsWritable":3})", R"({"packsWritable":{"count":3}})",
                          R"({"chainIntact":{"entries":"5"}})", R"({"chainIntact":{"entries":9223372036854775808}})",
                          R"({"indexCovers":{"messages":1,"selectiveRemoval":1}})", R"([])"})
    EXPECT_THROW(Finding::fromJSON(json::parse(bad)), DecodingError) << bad;

  // An unknown key next to a known kind is ignored, and so is an unknown value inside one, as the
  // next line shows.
  EXPECT_EQ(Finding::fromJSON(json::parse(R"({"chainIntact":{"entries":5},"note":"x"})")), Finding::chainIntact(5));
  EXPECT_EQ(Finding::fromJSON(json::parse(R"({"noSealYet":{"x":1}})")), Finding::noSealYet());
  // An explicit null reads as absent and is left out when written again, so a round trip can
  // shorten the stored text without changing its meaning.
  Finding f = Finding::fromJSON(json::parse(R"({"timestampsMissing":{"missing":1,"of":2,"lastFailure":null}})"));
  EXPECT_EQ(f.optionalString("lastFailure"), std::nullopt);
  EXPECT_EQ(f.toJSON().dump(), R"({"timestampsMissing":{"missing":1,"of":2}})");
  // Both optional values may be missing at once, while the schedule is present.
  Finding stale = Finding::fromJSON(json::parse(R"({"captureScheduledButStale":{"schedule":"…"}})"));
  EXPECT_EQ(stale, Finding::captureScheduledButStale("…", std::nullopt, std::nullopt));

  // An absent value and an empty string are different findings, and they also lead to different
  // sentences.
  EXPECT_FALSE(Finding::timestampsMissing(2, 9, std::nullopt) == Finding::timestampsMissing(2, 9, ""));
  EXPECT_FALSE(Finding::catalogDatabase("SQLite reports the database is consistent ", "ext4", true) ==
               Finding::catalogDatabase(std::string(Finding::databaseConsistent), "ext4", true));
  // The two spellings of é, one code point or an e with a combining accent, count as equal. Plain
  // byte comparison would tell them apart, and hashing has to agree with this equality.
  EXPECT_TRUE(Finding::verbatim("Caf\u00e9") == Finding::verbatim("Cafe\u0301"));
  // Asking for a value that the kind does not have is a programming error and throws; it does not
  // return a default.
  EXPECT_THROW(Finding::noSealYet().integer("entries"), std::invalid_argument);
  EXPECT_EQ(Finding::chainIntact(5).integer("entries"), 5);
}

TEST(FindingText, RulesAndGivenTranslations) {
  using L = ReportLanguage;
  EXPECT_EQ(Finding::chainIntact(1204).english(), "Chain intact across 1204 entries");
  EXPECT_EQ(Finding::chainIntact(1204).text(L::german), "Kette über 1204 Einträge unversehrt");
  EXPECT_EQ(Finding::chainEntryModified(-2).english(), "Entry -2 has been modified");
  EXPECT_EQ(Finding::chainSequenceGap(12, 14).text(L::french), "Rupture de séquence : 12 attendu, 14 trouvé");
  EXPECT_EQ(Finding::sealAnchored(9, 2).text(L::italian), "L'ultimo sigillo ancora la voce 9; da allora sono state aggiunte 2 voci");
  EXPECT_EQ(Finding::noSealYet().text(L::spanish), "Todavía no se ha escrito ningún sello");
  EXPECT_EQ(Finding::procedureRecorded("VD").text(L::french), "Enregistrée sous VD.");
  EXPECT_EQ(Finding::lastControl("2025-03-31", "A").text(L::spanish), "Último control registrado el 2025-03-31 por A.");
  EXPECT_EQ(Finding::captureScheduled("daily", "2025-04-01").english(),
            "Mail is collected automatically daily; the last successful run was 2025-04-01.");
  // The schedule is a stored value, so it stays "daily" in German too and is set in brackets to
  // fit the sentence.
  EXPECT_EQ(Finding::captureScheduled("daily", "2025-04-01").text(L::german),
            "Nachrichten werden automatisch eingesammelt (daily); der letzte erfolgreiche Lauf war am 2025-04-01.");

  // A count of 0 drops the whole clause about attachments, while 1 adds it, as the next
  // expectation shows.
  EXPECT_EQ(Finding::messagesRehashed(10, 0).english(),
            "10 messages reassembled from storage and re-hashed byte-for-byte against the digest taken at ingest");
  EXPECT_EQ(Finding::messagesRehashed(10, 1).english(),
            "10 messages reassembled from storage and re-hashed byte-for-byte against the digest taken at ingest"
            ", including 1 deduplicated attachments re-inlined into every message that carries them");

  const std::string consistent(Finding::databaseConsistent);
  // The known sentence for a consistent database is translated because it equals the constant
  // exactly. Any other database message, like the one in the next case, is inserted as it stands.
  EXPECT_EQ(Finding::catalogDatabase(consistent, "apfs", true).text(L::german),
            "SQLite meldet, dass die Datenbank konsistent ist · auf apfs · zu jeder Pack-Datei besteht eine "
            "Wiederherstellungsdatei; der Katalog lässt sich daher jederzeit aus den Pack-Dateien neu aufbauen");
  EXPECT_EQ(Finding::catalogDatabase("page 4: btree error", "ext4", false).text(L::spanish),
            "page 4: btree error · en ext4 · algunos packs no tienen archivo de recuperación; una reconstrucción "
            "recuperaría sus mensajes pero no su pertenencia a los buzones");

  EXPECT_EQ(Finding::indexCovers(5, true).english(), "FTS5 index covers 5 messages and supports selective removal");
  EXPECT_EQ(Finding::indexCovers(5, false).english(), "FTS5 index covers 5 messages");
  // With an empty authority name the sentence ends earlier, instead of leaving a gap where the
  // name would be.
  EXPECT_EQ(Finding::timestampsOnAllSeals(3, "").english(),
            "All 3 seals carry an RFC 3161 token from a time-stamping authority.");
  EXPECT_EQ(Finding::timestampsOnAllSeals(3, "").text(L::german),
            "Alle 3 Siegel tragen ein RFC-3161-Token von einer Zeitstempelstelle.");

  const std::string missing = Finding::timestampsMissing(2, 9, std::nullopt).english();
  EXPECT_TRUE(missing.ends_with("not when it was written."));
  // For this kind an empty failure text still adds the sentence, with nothing after the colon; an
  // absent one does not.
  EXPECT_EQ(Finding::timestampsMissing(2, 9, "").english(), missing + " The last attempt failed: ");
  // Cutting off the length of the text without a failure leaves just the added sentence, which
  // also shows that the first part is unchanged.
  EXPECT_EQ(Finding::timestampsMissing(2, 9, "timeout").text(L::french).substr(
                Finding::timestampsMissing(2, 9, std::nullopt).text(L::french).size()),
            " La dernière tentative a échoué : timeout");

  const std::string stale = Finding::captureScheduledButStale("daily", std::nullopt, "").english();
  // A missing last success is worded as "never". The failure text given here is empty and adds no
  // sentence, unlike in timestampsMissing above.
  EXPECT_EQ(stale, "Automatic collection is configured (daily) but has not succeeded since never. An archive that "
                   "appears to be tended and is not is worse than one nobody claims to tend.");
  EXPECT_NE(Finding::captureScheduledButStale("daily", std::nullopt, std::nullopt).text(L::french).find("depuis jamais"),
            std::string::npos);
  EXPECT_EQ(Finding::captureScheduledButStale("daily", std::nullopt, "auth").english(),
            stale + " The last attempt reported: auth");

  // The publisher's words are a value the finding holds: every language inserts them as they stand.
  const Finding unsignedBuild = Finding::publisherAnonymous(CodeSignature{}.summary());
  for (L l : allReportLanguages)
    EXPECT_NE(unsignedBuild.text(l).find("(unsigned or the signature does not verify)"), std::string::npos);
  EXPECT_NE(Finding::publisherAnonymous("Example Ltd").text(L::italian).find("(Example Ltd)"), std::string::npos);

  // The text for a distribution build is the base. The development form must start with exactly
  // these words and then add a warning.
  const std::string identified = Finding::publisherIdentified("X", true).english();
  EXPECT_TRUE(identified.ends_with("about itself."));
  EXPECT_TRUE(Finding::publisherIdentified("X", false).english().starts_with(identified + " This is a development"));

  for (L l : allReportLanguages) {
    EXPECT_EQ(Finding::verbatim("").text(l), "");
    EXPECT_EQ(Finding::verbatim("as {is}").text(l), "as {is}");
    // This kind, like `verbatim`, has no wording of its own: its text is the stored value,
    // whatever the language.
    EXPECT_EQ(Finding::packDigestFailures("a; b").text(l), "a; b");
  }
  // A value that looks like a placeholder is inserted as it stands.
  EXPECT_EQ(Finding::duplicateCopyConfigured("{_0}{x}").english(), "Mirror configured at {_0}{x}");
}

TEST(FindingText, EveryKindHasATextInEveryLanguage) {
  for (const Finding& f : everyKind()) {
    // These two kinds consist of their value alone, so they are the same in each language and are
    // left out of the check for missing translations.
    const bool sameEverywhere = f.kind() == Finding::Kind::verbatim || f.kind() == Finding::Kind::packDigestFailures;
    for (ReportLanguage l : allReportLanguages) {
      const std::string t = f.text(l);
      EXPECT_FALSE(t.empty()) << f.caseName();
      // Every value was filled in; none of the pattern's braces remain.
      EXPECT_EQ(t.find('{'), std::string::npos) << f.caseName() << " " << rawValue(l);
      // This build runs on Linux: the texts name its mechanisms, not another platform's.
      for (const char* foreign : {"macOS", "uchg", "Apple", "notari", "Developer ID"})
        EXPECT_EQ(t.find(foreign), std::string::npos) << f.caseName() << " " << rawValue(l) << ": " << foreign;
      // A translation equal to the English text is taken as a forgotten one. English itself is
      // left out, since it would be compared with itself.
      if (l != ReportLanguage::english && !sameEverywhere) {
        EXPECT_NE(t, f.english()) << f.caseName() << " is untranslated in " << rawValue(l);
      }
    }
  }
  // Searching for foreign names proves only that they are absent; this makes sure the Linux
  // command is really named.
  EXPECT_NE(Finding::packsImmutable(2).english().find("chattr +i"), std::string::npos);
}
