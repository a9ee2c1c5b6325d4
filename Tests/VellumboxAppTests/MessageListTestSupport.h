#pragma once
// A window model over a real archive in a temporary folder for the message list's tests,
// with the model's background work drained on demand.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>

#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "MailCore/LocalHostName.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxAppTests/ModelDrain.h"

namespace vb::listtest {

inline Bytes message(int number, const std::string& subject, const std::string& from = "Anna Berg <anna@example.org>",
                     bool withMessageID = true) {
  return "From: " + from + "\r\nTo: team@example.org\r\nSubject: " + subject + "\r\n" +
         (withMessageID ? "Message-ID: <m" + std::to_string(number) + "@example.org>\r\n" : std::string()) +
         "Date: " + std::to_string(1 + number % 28) + " Mar 2023 10:00:00 +0000\r\n\r\nBody of message " +
         std::to_string(number) + "\r\n";
}

// Stores a message in the INBOX of the account "work".
inline IngestOutcome put(MailArchive& archive, const Bytes& bytes) {
  return archive.ingest(archivetest::source(bytes), archivetest::makeFolder(archive));
}

class ListFixture : public ::testing::Test {
 protected:
  archivetest::ScratchFolder scratch;
  MemoryPreferenceStore preferences;
  std::unique_ptr<AppModel> model;

  // The rows built date formatters in this process's time zone: later tests start afresh.
  void TearDown() override { FormatterCache::shared().empty(); }

  void drain() { vb::testing::drain(*model); }

  // Makes the archive (crypto-shredding on when asked), lets `fill` store messages, and
  // opens it in a window model; the list shows its first page.
  void openArchive(const std::function<void(MailArchive&)>& fill, bool cryptoShredding = false) {
    {
      auto archive = archivetest::createArchive(scratch.archive(), CompressionEffort::balanced, cryptoShredding);
      fill(*archive);
      archive->close();
    }
    model = std::make_unique<AppModel>(preferences);
    testing::openAndWait(*model, qtext(scratch.archive().string()));
    ASSERT_TRUE(model->archive()) << (model->errorMessage() ? utf8(*model->errorMessage()) : "");
    drain();
  }

  std::int64_t journalled(AuditAction action) const {
    return static_cast<std::int64_t>(model->archive()->journal().recent(10000, action).size());
  }
};

}  // namespace vb::listtest
