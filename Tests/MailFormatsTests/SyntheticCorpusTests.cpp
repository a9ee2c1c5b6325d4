/*
 * Pins what the synthetic mail generator promises: the same seed gives the same bytes, the
 * messages parse as proper mail, and the realistic mailbox keeps its proportions. The corpora are
 * walked into vectors, then compared byte for byte or read back through the mail parser.
 * Proportions are checked against ranges, but as the seeds are fixed, a given generator gives the
 * same counts on every run. A change to the generator can therefore move a count out of its range
 * without being random noise.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MailCore/ParsedMessage.h"
#include "MailCore/TransferEncoding.h"
#include "MailFormats/Attachments/ZipReader.h"
#include "MailFormats/Import/SyntheticCorpus.h"

namespace vb {
namespace {

// Returning true from the callback keeps the walk going to the end. Each call walks the corpus
// anew, which is what lets a test compare two walks.
std::vector<SourceMessage> all(const SyntheticCorpus& corpus) {
  std::vector<SourceMessage> out;
  corpus.forEachMessage([&](SourceMessage&& m) {
    out.push_back(std::move(m));
    return true;
  });
  return out;
}

// Fixed outputs for seed 0 tie the generator to the known algorithm. Fractions lie in a half-open
// range: 0.0 may occur, 1.0 may not.
TEST(SplitMix64, PublishedSequence) {
  SplitMix64 random{0};
  EXPECT_EQ(random.next(), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(random.next(), 0x6E789E6AA1B965F4ULL);
  EXPECT_EQ(random.next(), 0x06C45D188009454FULL);
  SplitMix64 fractions{42};
  for (int i = 0; i < 1000; ++i) {
    double f = fractions.fraction();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
  }
}

TEST(SyntheticCorpus, TheSeedFixesEveryByte) {
  const std::vector<std::string> accounts{"office@firma.example", "chef@firma.example"};
  const std::vector<std::string> folders{"INBOX", "Sent", "Archive/2020"};
  SyntheticCorpus corpus(250, accounts, folders, 0.05, 0.5, 7);
  EXPECT_EQ(corpus.estimatedCount(), 250);
  const auto first = all(corpus);
  ASSERT_EQ(first.size(), 250u);
  EXPECT_EQ(first, all(corpus));  // a second walk starts again from the seed

  // A message's bytes depend on its number, the seed, the accounts and the attachment
  // ratio only: not on the count, the mailboxes or the duplicate ratio.
  SyntheticCorpus other(120, accounts, {"Elsewhere"}, 0.05, 0.0, 7);
  const auto second = all(other);
  // Numbers 0 to 100 are compared because copies start after them. From 101 on, the first corpus
  // may hold a copy where the second, with a duplicate ratio of 0, has a message of its own.
  for (std::size_t i = 0; i < 101; ++i) ASSERT_EQ(first[i].raw, second[i].raw) << i;
  EXPECT_NE(all(SyntheticCorpus(3, accounts, folders, 0.05, 0.5, 8))[0].raw, first[0].raw);

  std::set<std::string> mailboxes;
  int copies = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    const SourceMessage& m = first[i];
    mailboxes.insert(m.folderPath);
    // The identifier follows the place in the walk, so a copy has a different one from the message
    // it repeats.
    EXPECT_EQ(m.sourceIdentifier, "synthetic-" + std::to_string(i));
    EXPECT_EQ(m.origin, MessageOrigin::received);
    EXPECT_FALSE(m.originPath);
    EXPECT_TRUE(m.flags.empty());
    if (i <= 100) {
      // Dates run 37 seconds apart: message 10 is dated 1'600'000'370.
      EXPECT_EQ(m.internalDate, Date{1'600'000'000.0 + 37.0 * static_cast<double>(i)});
      continue;
    }
    // A copy repeats one of the 100 messages before it, with that message's date.
    const auto n = static_cast<std::size_t>((m.internalDate->secondsSince1970 - 1'600'000'000.0) / 37.0);
    // The date tells which message this is. At i = 150, a date of 1'600'003'700 gives n = 100, so
    // it is a copy of message 100; n may range from 50 to 149 there. An n equal to i marks a
    // message that is no copy.
    if (n == i) continue;
    ++copies;
    ASSERT_GE(n + 100, i);
    ASSERT_LT(n, i);
    EXPECT_EQ(m.raw, corpus.message(static_cast<std::int64_t>(n)));
  }
  EXPECT_EQ(mailboxes.size(), 3u);
  // The 149 messages from 101 to 249 can be copies, so a ratio of 0.5 leads to about 75, well
  // inside the limits.
  EXPECT_GT(copies, 40);
  EXPECT_LT(copies, 110);
}

TEST(SyntheticCorpus, MessagesAreWellFormedMail) {
  SyntheticCorpus corpus(40, {"office@firma.example"}, {"INBOX"}, 0.5, 0, 1);
  int withAttachment = 0;
  for (const SourceMessage& m : all(corpus)) {
    ParsedMessage parsed(m.raw);
    EXPECT_FALSE(parsed.subject().empty());
    ASSERT_EQ(parsed.to().size(), 1u);
    EXPECT_EQ(parsed.to()[0].address, "office@firma.example");
    ASSERT_EQ(parsed.from().size(), 1u);
    EXPECT_NE(parsed.from()[0].address.find('@'), std::string::npos);
    // Dates fall on whole seconds, so the Date header carries them without loss.
    EXPECT_EQ(parsed.date(), m.internalDate);
    EXPECT_TRUE(parsed.messageID());
    EXPECT_FALSE(parsed.plainTextBody().empty());
    for (const AttachmentRef& a : parsed.attachments()) {
      ++withAttachment;
      EXPECT_EQ(a.mimeType, "application/pdf");
      EXPECT_GE(a.decodedSize, 15'000u);
      EXPECT_LT(a.decodedSize, 5'000'041u);
      ASSERT_TRUE(a.filename);
      EXPECT_NE(a.filename->find(".pdf"), std::string::npos);
    }
  }
  // At a ratio of 0.5, about 20 of the 40 messages should carry a file.
  EXPECT_GT(withAttachment, 8);
  EXPECT_LT(withAttachment, 32);

  const Bytes zero = corpus.message(0);
  // This is 1'600'000'000 seconds after 1970, written out as a UTC date.
  EXPECT_NE(zero.find("\r\nDate: Sun, 13 Sep 2020 12:26:40 +0000\r\n"), Bytes::npos);
  EXPECT_EQ(zero.find('\n'), zero.find("\r\n") + 1);  // CR LF line ends
  EXPECT_TRUE(all(SyntheticCorpus(0, {"a@b.example"}, {"INBOX"}, 0, 0, 1)).empty());
  // A count of zero is a valid, empty corpus, but an empty account list is refused by the
  // constructor.
  EXPECT_THROW(SyntheticCorpus(1, {}, {"INBOX"}, 0, 0, 1), std::invalid_argument);
}

TEST(SyntheticCorpus, TheRealisticMailboxHasTheShapeOfAnOfficeMailbox) {
  const auto messages = all(SyntheticCorpus::realisticMailbox(240, 5));
  ASSERT_EQ(messages.size(), 240u);
  EXPECT_EQ(messages, all(SyntheticCorpus::realisticMailbox(240, 5)));

  std::set<std::string> ids, types, mailboxes;
  std::size_t bytes = 0, withHTML = 0, withAttachments = 0, replies = 0, repliesToKnown = 0, encodedNames = 0;
  for (const SourceMessage& m : messages) {
    bytes += m.raw.size();
    mailboxes.insert(m.folderPath);
    ParsedMessage parsed(m.raw);
    ASSERT_TRUE(parsed.messageID());
    // The set holds the ids met so far in the walk, so a reply whose parent comes later does not
    // count as answering a known message.
    ids.insert(*parsed.messageID());
    if (parsed.htmlBody()) ++withHTML;
    // Searched in the raw bytes, as the encoded form is what is being counted.
    if (m.raw.find("From: =?") != Bytes::npos) ++encodedNames;
    if (const auto parent = parsed.inReplyTo()) {
      ++replies;
      if (ids.count(*parent)) ++repliesToKnown;
      EXPECT_EQ(parsed.subject().rfind("Re: ", 0), 0u);
    }
    const auto attachments = parsed.attachments();
    if (!attachments.empty()) ++withAttachments;
    for (const AttachmentRef& a : attachments) {
      types.insert(a.mimeType);
      if (a.mimeType != "application/zip") continue;
      // The zipped document opens, and its member is the deflated text it claims to be.
      const Bytes zip = ContentTransferDecoder::decodeBase64(
          ByteView(m.raw).substr(a.encodedRange.lowerBound, a.encodedRange.size()));
      const ZipReader::Index index(zip);
      ASSERT_EQ(index.names().size(), 1u);
      const auto document = index.data(index.names().front(), 10'000'000);
      ASSERT_TRUE(document);
      // A member stored without compression would be smaller than the archive around it, so a
      // larger one shows that it was really deflated.
      EXPECT_GT(document->size(), zip.size());
    }
  }
  // Replies answer messages that came before them; a few answer one that a copy displaced.
  EXPECT_GT(repliesToKnown * 10, replies * 9);
  EXPECT_GT(replies, 80u);
  EXPECT_NEAR(static_cast<double>(withHTML) / 240.0, 0.40, 0.07);
  EXPECT_NEAR(static_cast<double>(withAttachments) / 240.0, 0.18, 0.05);
  EXPECT_GT(encodedNames, 120u);
  EXPECT_EQ(types, (std::set<std::string>{"text/csv", "text/plain", "application/zip", "image/jpeg"}));
  EXPECT_EQ(mailboxes.size(), 5u);
  // The mean raw size, attachments in their encoded form included, must lie between 27 and 47 KB.
  EXPECT_NEAR(static_cast<double>(bytes) / 240.0 / 1024.0, 37.0, 10.0);
}

}  // namespace
}  // namespace vb
