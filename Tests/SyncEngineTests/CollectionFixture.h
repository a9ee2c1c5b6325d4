#pragma once
// A scratch archive and one Dovecot user of its own per test (collect1 … collect29, see
// Tests/Integration/start-dovecot.sh), with doveadm to change that user's mail between runs.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "IMAPKitTests/DovecotSupport.h"
#include "SyncEngine/IMAPArchiveSync.h"

namespace vb::collectiontest {

class CollectionTest : public ::testing::Test {
 protected:
  // Each test names the user it alone works with.
  explicit CollectionTest(std::string user) : user_(std::move(user)) {}

  void SetUp() override {
    auto found = testing::Dovecot::find();
    if (!found) {
      if (std::getenv("VB_IN_TEST_SCRIPT")) FAIL() << "Dovecot was not started by scripts/test";
      GTEST_SKIP() << "collection tests run under scripts/test (Tests/Integration/start-dovecot.sh)";
    }
    dovecot_ = *found;
    ::setenv("SSL_CERT_FILE", dovecot_.endpoints.at("ca").c_str(), 1);
    startOver();
  }
  // An empty mailbox set (whatever an earlier run left is removed) and a new archive.
  void startOver() {
    std::filesystem::remove_all(maildir().parent_path());
    archive_.reset();
    archiveURL_ = folder_ / ("Test" + std::to_string(++archives_) + ".vellumbox");
    archive_ = archivetest::createArchive(archiveURL_);
  }
  void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }

  virtual IMAPServer server() const { return {"localhost", dovecot_.port("imaps"), true, false, 30}; }
  std::filesystem::path maildir() const {
    return std::filesystem::path(dovecot_.endpoints.at("ca")).parent_path() / "mail" / user_ / "Maildir";
  }
  int doveadm(const std::string& arguments) const { return dovecot_.doveadm(arguments); }
  bool kick(const std::string& user) const { return dovecot_.kick(user); }

  void createMailbox(const std::string& mailbox) const {
    ASSERT_EQ(doveadm("mailbox create -u " + user_ + " '" + mailbox + "'"), 0) << mailbox;
  }
  // Delivers `count` distinct messages named "<stem> <n>" into the mailbox.
  void deliver(const std::string& mailbox, const std::string& stem, int count) const {
    for (int n = 1; n <= count; ++n) {
      const std::string name = stem + " " + std::to_string(n);
      const std::filesystem::path file = folder_ / "message.eml";
      std::ofstream(file, std::ios::binary | std::ios::trunc)
          << "From: Anna <anna@example.org>\r\nTo: bob@example.com\r\nSubject: " << name
          << "\r\nDate: Tue, 14 Nov 2023 10:00:00 +0100\r\nMessage-ID: <" << stem << "." << n << "." << user_
          << "@example.org>\r\n\r\nBody of " << name << ".\r\n";
      ASSERT_EQ(doveadm("save -u " + user_ + " -m '" + mailbox + "' < " + file.string()), 0) << name;
    }
  }
  // UIDs are addressed with doveadm's search query: "uid 3", "uid 1:2".
  void expunge(const std::string& mailbox, const std::string& uids) const {
    ASSERT_EQ(doveadm("expunge -u " + user_ + " mailbox '" + mailbox + "' " + uids), 0);
  }
  void move(const std::string& from, const std::string& to, const std::string& uids) const {
    ASSERT_EQ(doveadm("move -u " + user_ + " '" + to + "' mailbox '" + from + "' " + uids), 0);
  }

  // Every message file of the user by its unique name (the part before ":2,", so that a move
  // from new/ to cur/ is no change) with its flags and content digest.
  std::map<std::string, std::string> messageFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(maildir())) {
      const std::string parent = entry.path().parent_path().filename().string();
      if (!entry.is_regular_file() || (parent != "cur" && parent != "new")) continue;
      const std::string name = entry.path().filename().string();
      const std::size_t info = name.find(":2,");
      const std::string flags = info == std::string::npos ? "" : name.substr(info + 3);
      files[name.substr(0, info)] = flags + " " + sha256Hex(fileio::readFile(entry.path()));
    }
    return files;
  }

  SyncProgress collect(const SyncScope& scope = SyncScope({}, {}, std::nullopt, std::nullopt, true, 25),
                       const IMAPArchiveSync::ProgressHandler& progress = {},
                       const CancellationToken& cancel = {}) {
    GivenCredentials credentials(IMAPCredentials::password(user_, "secret"));
    IMAPArchiveSync sync(*archive_, server(), credentials, "Work");
    sync.setReconnectPolicy(reconnectPolicy_);
    sync.setProgressInterval(std::chrono::milliseconds(0));  // the tests act on given counts
    return sync.run(scope, cancel, progress);
  }

  // Collects in a child process, which `progress` may kill, and opens the archive here again
  // afterwards. True when the child was killed.
  bool collectInAChildKilled(const SyncScope& scope, const IMAPArchiveSync::ProgressHandler& progress) {
    archive_.reset();  // the child opens its own; no SQLite connection crosses the fork
    const pid_t child = ::fork();
    if (child == 0) {
      try {
        archive_ = std::make_unique<MailArchive>(archiveURL_);
        collect(scope, progress);
      } catch (...) {
      }
      ::_exit(3);
    }
    int status = 0;
    const bool waited = child > 0 && ::waitpid(child, &status, 0) == child;
    archive_ = std::make_unique<MailArchive>(archiveURL_);
    return waited && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  std::int64_t folderID(const std::string& path) const {
    return archive_->catalog().selectValue("SELECT id FROM folder WHERE path = ?", {path}).intValue().value_or(-1);
  }
  std::int64_t messageCount() const {
    return archive_->catalog().selectValue("SELECT COUNT(*) FROM message").intValue().value_or(-1);
  }
  // Current memberships of a mailbox as "UID subject", ordered by UID.
  std::vector<std::string> listing(const std::string& path) const {
    std::vector<std::string> rows;
    for (const Row& row : archive_->catalog().select(
             "SELECT mf.uid AS uid, m.subject AS subject FROM message_folder mf JOIN message m ON m.id = mf.message_id "
             "JOIN folder f ON f.id = mf.folder_id WHERE f.path = ? AND mf.removed_at IS NULL ORDER BY mf.uid",
             {path}))
      rows.push_back(row.string("uid").value_or("-") + " " + row.string("subject").value_or(""));
    return rows;
  }
  std::vector<AuditEntry> entries(AuditAction action) const {
    std::vector<AuditEntry> found;
    for (const AuditEntry& e : archivetest::journalEntries(*archive_))
      if (e.action == action) found.push_back(e);
    return found;
  }

  std::string user_;
  // Short pauses: a test waits for no real back-off.
  IMAPArchiveSync::ReconnectPolicy reconnectPolicy_{2, 0.01, 0.05};
  testing::Dovecot dovecot_;
  archivetest::ScratchFolder folder_;
  std::filesystem::path archiveURL_;
  int archives_ = 0;
  std::unique_ptr<MailArchive> archive_;
};

}  // namespace vb::collectiontest
