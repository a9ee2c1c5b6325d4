#pragma once
// A small real archive for the sidebar and smart-folder tests: an IMAP account "work" with
// INBOX (3 messages) and Projects/Audit/Q1 (2), an imported account "old" with Sent Items
// (1), messages sent in 2022, 2023 and 2024, opened in a window model whose background
// work the tests drain.
#include <QApplication>
#include <memory>
#include <string>

#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxAppTests/ModelDrain.h"

namespace vb::sidebartest {

inline Bytes message(int number, const std::string& subject, const std::string& date) {
  return "From: Anna Muster <anna@example.org>\r\nTo: team@example.org\r\nSubject: " + subject +
         "\r\nMessage-ID: <sidebar" + std::to_string(number) + "@example.org>\r\nDate: " + date +
         "\r\n\r\nBody of message " + std::to_string(number) + "\r\n";
}

class SidebarArchive {
 public:
  archivetest::ScratchFolder scratch;
  MemoryPreferenceStore preferences;
  std::unique_ptr<AppModel> model;

  void open() {
    {
      auto archive = archivetest::createArchive(scratch.archive());
      const std::int64_t inbox = archivetest::makeFolder(*archive, "INBOX", "work");
      const std::int64_t audit = archivetest::makeFolder(*archive, "Projects/Audit/Q1", "work");
      const std::int64_t old = archive->upsertAccount("old", "mbox", std::nullopt, std::nullopt, std::nullopt);
      const std::int64_t sent = archive->upsertFolder(old, "Sent Items", "/");
      int number = 0;
      const auto store = [&](std::int64_t folder, const std::string& subject, const std::string& date) {
        archive->ingest(archivetest::source(message(++number, subject, date)), folder);
      };
      store(inbox, "Invoice 1", "3 Mar 2023 10:00:00 +0000");
      store(inbox, "Invoice 2", "4 Feb 2024 10:00:00 +0000");
      store(inbox, "Lunch", "5 Feb 2024 12:00:00 +0000");
      store(audit, "Invoice Q1", "6 Jan 2023 09:00:00 +0000");
      store(audit, "Audit plan", "7 Jan 2023 09:00:00 +0000");
      store(sent, "Contract draft", "8 Aug 2022 08:00:00 +0000");
      archive->close();
    }
    model = std::make_unique<AppModel>(preferences);
    testing::openAndWait(*model, qtext(scratch.archive().string()));
    drain();
  }

  // Runs the model's background work and the hand-backs until both are idle.
  void drain() { vb::testing::drain(*model); }

  std::int64_t folderID(const std::string& path) const {
    for (const FolderRow& folder : model->organisation().folders())
      if (folder.path == path) return folder.id;
    return -1;
  }
  std::int64_t accountID(const std::string& name) const {
    for (const AccountRow& account : model->accounts().accounts())
      if (account.name == name) return account.id;
    return -1;
  }
};

}  // namespace vb::sidebartest
