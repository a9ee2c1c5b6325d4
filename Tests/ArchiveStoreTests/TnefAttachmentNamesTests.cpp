#include <gtest/gtest.h>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MessageRows.h"
#include "Foundation/StrictBase64.h"
#include "MailCore/ParsedMessage.h"
#include "MailFormatsTests/TnefWriter.h"

namespace vb {
namespace {

// A TNEF stream holding one file titled "inner.pdf".
Bytes tnefWithOneFile() {
  testing::TnefWriter w;
  w.beginAttachment()
      .attachment(testing::TnefWriter::attAttachTitle, Bytes("inner.pdf", 10))
      .attachment(testing::TnefWriter::attAttachData, "%PDF-1.4");
  return w.bytes();
}

TEST(TnefAttachmentNames, FilesInsideWinmailDatAreListedAfterEveryAttachment) {
  const std::string message =
      "Subject: t\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
      "--b\r\nContent-Type: text/plain\r\n\r\nbody\r\n"
      "--b\r\nContent-Type: application/ms-tnef; name=winmail.dat\r\n"
      "Content-Disposition: attachment; filename=winmail.dat\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
      strictbase64::encode(tnefWithOneFile()) +
      "\r\n--b\r\nContent-Type: application/octet-stream\r\n"
      "Content-Disposition: attachment; filename=winmail.dat\r\n\r\nnot tnef\r\n"
      "--b\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=notes.txt\r\n\r\nx\r\n--b--\r\n";
  WorkMeter meter("the message", message.size());
  ParsedMessage parsed(message, meter);
  EXPECT_EQ(MessageRows::readAttachmentNames(parsed, parsed.attachments(meter), meter),
            "winmail.dat winmail.dat notes.txt inner.pdf");
}

}  // namespace
}  // namespace vb
