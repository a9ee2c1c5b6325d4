/*
 * Checks the small value types of mail import by the texts they give and accept: flag and origin
 * names, import errors, the notice for an oversized message and the header value for an attachment
 * that was left out. Expected wording is spelled out, so a change to any of these texts shows up
 * as a failure. The tests share no state and need no order.
 */
#include <gtest/gtest.h>

#include <string>

#include "MailFormats/Import/SourceMessage.h"

namespace vb {
namespace {

TEST(MessageFlag, StoredTextsAndIMAPForms) {
  // The round trip covers the flags listed in allCases; one left out of that list would go
  // untested.
  for (MessageFlag flag : messageflag::allCases) EXPECT_EQ(messageFlagFromRaw(rawValue(flag)), flag);
  EXPECT_EQ(rawValue(MessageFlag::seen), "\\Seen");
  EXPECT_EQ(messageFlagFromRaw("\\seen"), std::nullopt);  // only fromIMAP normalises case
  struct Case {
    std::string text;
    std::optional<MessageFlag> flag;
  };
  // The IMAP form needs the backslash and the whole name: "\\ANSWERED" passes in capitals, while
  // "Seen" and "\\seen now" give no flag.
  const Case cases[] = {{"\\ANSWERED", MessageFlag::answered}, {"\\seen", MessageFlag::seen},
                        {"\\Recent", MessageFlag::recent},     {"Seen", std::nullopt},
                        {"\\", std::nullopt},                  {"$Forwarded", std::nullopt},
                        {"\\*", std::nullopt},                 {"\\seen now", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(messageFlagFromIMAP(c.text), c.flag) << c.text;
}

TEST(MessageOrigin, RawValues) {
  EXPECT_EQ(messageOriginFromRaw("received"), MessageOrigin::received);
  EXPECT_EQ(messageOriginFromRaw("Received"), std::nullopt);
  EXPECT_EQ(rawValue(MessageOrigin::reconstructed), "reconstructed");
  EXPECT_FALSE(isOriginal(MessageOrigin::reconstructed));
  EXPECT_TRUE(isOriginal(MessageOrigin::received));
}

TEST(ImportError, Texts) {
  EXPECT_EQ(std::string(ImportError::unreadable("/a/b").what()), "Cannot read /a/b");
  auto unsupported = ImportError::unsupported("/x");
  EXPECT_EQ(unsupported.kind, ImportError::Kind::unsupported);
  // message() keeps the template and its arguments apart, whereas what() gives the finished text.
  EXPECT_EQ(unsupported.message().format(), "Unsupported mail source at %@");
  EXPECT_EQ(unsupported.message().arguments(), std::vector<std::string>{"/x"});
  EXPECT_EQ(std::string(ImportError::cancelled().what()), "Import cancelled");
}

// How a message refused for its size once it was read whole is named: by its place, and
// by its subject and date where its header has them.
TEST(SourceMessage, AMessageTooLargeToStoreIsNamedByItsPlaceAndSubject) {
  const std::string size = std::to_string(SourceMessage::largestArchived + 5);
  // The encoded word must come out decoded, with "_" as a space and "=C3=BC" as one letter, while
  // the date is repeated as the header writes it.
  EXPECT_EQ(SourceMessage::tooLargeToStore("big.mbox, message 3",
                                           "Subject: =?utf-8?q?Scan_f=C3=BCr_Anna?=\r\nDate: Tue, 14 Nov 2023 "
                                           "09:00:00 +0100\r\n\r\nbody",
                                           SourceMessage::largestArchived + 5),
            "big.mbox, message 3: the message \"Scan f\u00fcr Anna\" of Tue, 14 Nov 2023 09:00:00 +0100 is " + size +
                " bytes, more than the 500 MB a message of the archive can hold; it was not stored");
  // A leading blank line means an empty header, so the quoted subject and the "of" part both drop
  // out.
  EXPECT_EQ(SourceMessage::tooLargeToStore("scan.eml", "\r\n\r\nbody", SourceMessage::largestArchived + 5),
            "scan.eml: the message is " + size + " bytes, more than the 500 MB a message of the archive can hold; it "
                                                 "was not stored");
}

TEST(MissingAttachment, HeaderValues) {
  using R = MissingAttachment::Reason;
  struct Case {
    MissingAttachment attachment;
    std::string value;
  };
  // A double quote inside a name turns into a single one, so it cannot end the quoted name early.
  // An empty path still leaves the colon, a missing path drops it.
  const Case cases[] = {
      {{"report.pdf", R::unreadable()}, "\"report.pdf\"; could not be read from the source"},
      {{std::nullopt, R::byReference("/share/x.doc")},
       "\"(no name)\"; attached by reference, not stored in the source: /share/x.doc"},
      {{"a\"b", R::byReference("")}, "\"a'b\"; attached by reference, not stored in the source: "},
      {{"c", R::byReference(std::nullopt)}, "\"c\"; attached by reference, not stored in the source"},
      {{"big.iso", R::tooLarge()}, "\"big.iso\"; larger than 1 GB, not read"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.attachment.headerValue(), c.value);
  EXPECT_EQ(MissingAttachment::header, "X-Vellumbox-Missing-Attachment");
  EXPECT_EQ(R::byReference("a"), R::byReference("a"));
  // Equality includes the path, so a reference without one differs from a reference that names it.
  EXPECT_NE(R::byReference("a"), R::byReference(std::nullopt));
  EXPECT_NE(R::unreadable(), R::tooLarge());
}

}  // namespace
}  // namespace vb
