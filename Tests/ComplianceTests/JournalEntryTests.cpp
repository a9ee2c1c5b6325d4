#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "Compliance/Journal/AuditEntry.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/Journal/ChainSeal.h"
#include "JournalTestSupport.h"

namespace vb {
namespace {

const std::string genesis(64, '0');

TEST(AuditActionTests, RawValuesRoundTripAndOnlyReadsAndSearchesAreNotCritical) {
  ASSERT_EQ(auditaction::allCases.size(), 30u);
  for (AuditAction a : auditaction::allCases) {
    EXPECT_EQ(auditActionFromRaw(rawValue(a)), a);
    EXPECT_EQ(isCritical(a), a != AuditAction::searchPerformed && a != AuditAction::messageRead);
  }
  EXPECT_EQ(rawValue(AuditAction::mailboxMembershipChanged), "mailbox.membership");
  EXPECT_EQ(rawValue(AuditAction::legalHoldPlaced), "hold.placed");
  EXPECT_EQ(rawValue(AuditAction::scheduledSync), "sync.scheduled");
  EXPECT_FALSE(auditActionFromRaw("Archive.Created"));
  EXPECT_FALSE(auditActionFromRaw(" archive.created"));
}

TEST(AuditEntryTests, PayloadAndHashMatchAnIndependentComputation) {
  // Worked out with printf and sha256sum: escaping, detail order and the hash input.
  AuditEntry::Details details{{"a", "1"}, {"B", "2"}, {"x=y", "v\\n\n"}};
  Bytes payload = AuditEntry::canonicalPayload(1, Date{1700000000.25}, AuditAction::messageIngested, "clerk@studio",
                                               std::string("abc"), details, genesis);
  EXPECT_EQ(payload,
            "seq=1\nts=1700000000.250000\naction=message.ingested\nactor=clerk@studio\nsubject=abc\n"
            "d.B=2\nd.a=1\nd.x\\u003dy=v\\\\n\\n\nprev=" +
                genesis);
  EXPECT_EQ(AuditEntry::entryHashFor(genesis, payload),
            "1fc7e00a9af33f86ef6453794d08cb7213bc446b33c3217af277d793a745dd56");
  EXPECT_EQ(AuditJournal::genesisHash, genesis);
}

TEST(AuditEntryTests, PayloadEdgeCases) {
  auto payload = [](std::string actor, std::optional<std::string> subject, AuditEntry::Details details = {}) {
    return AuditEntry::canonicalPayload(7, Date{1.0}, AuditAction::noteAdded, actor, subject, details, "p");
  };
  // No details: six lines; an absent and an empty subject hash alike.
  EXPECT_EQ(payload("me", std::nullopt), "seq=7\nts=1.000000\naction=note.added\nactor=me\nsubject=\nprev=p");
  EXPECT_EQ(payload("me", std::nullopt), payload("me", std::string()));
  // A backslash-n and a real line feed stay distinct; CR and tab pass unchanged.
  EXPECT_NE(payload("\\n", std::nullopt), payload("\n", std::nullopt));
  EXPECT_NE(payload("\\n", std::nullopt).find("actor=\\\\n\n"), std::string::npos);
  EXPECT_NE(payload("\n", std::nullopt).find("actor=\\n\n"), std::string::npos);
  EXPECT_NE(payload("a\r\tb", std::nullopt).find("actor=a\r\tb\n"), std::string::npos);
  // Keys are ordered by their NFC forms: decomposed "é" sorts as U+00E9, after "f",
  // although its raw bytes ("e" + U+0301) would come first.
  Bytes nfcOrder = payload("me", std::nullopt, {{"e\xCC\x81", "1"}, {"f", "2"}});
  EXPECT_LT(nfcOrder.find("d.f=2"), nfcOrder.find("d.e\xCC\x81=1"));
}

TEST(AuditEntryTests, JSONLineIsCompactSortedAndReadsBackExactly) {
  AuditEntry e;
  e.seq = 3;
  e.timestamp = Date{1700000000.123456789};
  e.action = AuditAction::tagApplied;
  e.actor = "a\"b";
  e.details = {{"z", "1"}, {"A", "2"}};
  e.previousHash = genesis;
  e.entryHash = e.computedHash();
  std::string line = e.jsonLine();
  EXPECT_EQ(line.find(' '), std::string::npos);
  EXPECT_EQ(line.find("\"subject\""), std::string::npos);
  EXPECT_LT(line.find("\"action\""), line.find("\"actor\""));
  EXPECT_LT(line.find("\"details\""), line.find("\"entryHash\""));
  EXPECT_LT(line.find("\"seq\""), line.find("\"timestamp\""));
  EXPECT_LT(line.find("\"A\""), line.find("\"z\""));
  auto back = AuditEntry::fromJSONLine(line);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, e);  // the double survives exactly, so the hash recomputes
  EXPECT_EQ(back->computedHash(), e.entryHash);

  e.subject = "";
  back = AuditEntry::fromJSONLine(e.jsonLine());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->subject, std::optional<std::string>(""));
}

TEST(AuditEntryTests, LinesThatAreNotEntries) {
  const std::string good =
      R"({"action":"note.added","actor":"x","details":{},"entryHash":"h","previousHash":"p","seq":1,"timestamp":5})";
  ASSERT_TRUE(AuditEntry::fromJSONLine(good));
  auto withNullSubjectAndExtra = AuditEntry::fromJSONLine(
      R"({"action":"note.added","actor":"x","details":{},"entryHash":"h","previousHash":"p","seq":1,"subject":null,"timestamp":5,"extra":[1]})");
  ASSERT_TRUE(withNullSubjectAndExtra);
  EXPECT_FALSE(withNullSubjectAndExtra->subject);
  for (const char* bad : {
           R"({"action":"note.made","actor":"x","details":{},"entryHash":"h","previousHash":"p","seq":1,"timestamp":5})",
           R"({"action":"note.added","details":{},"entryHash":"h","previousHash":"p","seq":1,"timestamp":5})",
           R"({"action":"note.added","actor":"x","details":{"k":1},"entryHash":"h","previousHash":"p","seq":1,"timestamp":5})",
           R"({"action":"note.added","actor":"x","details":{},"entryHash":"h","previousHash":"p","seq":"1","timestamp":5})",
           R"({"action":"note.added","actor":"x","details":{},"entryHash":"h","previousHash":"p","seq":1,"timestamp":"5"})",
           R"({"action":"note.added","actor":"x","details":{},"entryHash":"h","previousHash":"p","seq":1,"subject":3,"timestamp":5})",
           R"({"action":"note.added","actor":"x","details":{},"entryHash":"h","previousHash":"p","se)",
           "[]",
       })
    EXPECT_FALSE(AuditEntry::fromJSONLine(bad)) << bad;
}

}  // namespace
}  // namespace vb

// ---- numbers never follow the user's locale -----------------------------------------

namespace vb {
namespace {

TEST(JournalLocaleTests, HashedNumbersIgnoreADecimalCommaLocale) {
  // Build a German locale (decimal comma) in a scratch folder and switch the whole
  // process to it, as the application does with the user's settings.
  testing::ScratchFolder scratch("locale");
  std::string out;
  int built = testing::runCommand("localedef -i de_DE -f UTF-8 '" + (scratch.path() / "de_DE.UTF-8").string() +
                                      "' 2>&1",
                                  &out);
  if (built != 0 && built != 1) GTEST_SKIP() << "localedef cannot build de_DE (package locales): " << out;
  ::setenv("LOCPATH", scratch.path().c_str(), 1);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    ::unsetenv("LOCPATH");
    GTEST_SKIP() << "the de_DE.UTF-8 locale could not be loaded";
  }
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5");  // the locale is really in force

  Bytes payload = AuditEntry::canonicalPayload(1, Date{1700000000.25}, AuditAction::noteAdded, "a", std::nullopt, {},
                                               std::string(64, '0'));
  EXPECT_NE(payload.find("\nts=1700000000.250000\n"), std::string::npos) << payload;
  AuditEntry e;
  e.seq = 1;
  e.timestamp = Date{1700000000.123456};
  e.actor = "a";
  e.previousHash = std::string(64, '0');
  e.entryHash = e.computedHash();
  std::string line = e.jsonLine();
  EXPECT_NE(line.find("\"timestamp\":1700000000.123456"), std::string::npos) << line;
  auto back = AuditEntry::fromJSONLine(line);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->timestamp, e.timestamp);
  EXPECT_EQ(back->computedHash(), e.entryHash);

  ChainSeal seal;
  seal.createdAt = Date{1700000000.75};
  seal.entryCount = 1234567;
  EXPECT_NE(seal.signedPayload().find("ts=1700000000\n"), std::string::npos);
  EXPECT_NE(seal.signedPayload().find("entries=1234567\n"), std::string::npos);

  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");
}

}  // namespace
}  // namespace vb
