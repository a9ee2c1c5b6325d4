#pragma once
// Scratch archives, message builders and folder snapshots for the archive tests.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/Journal/Sealer.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/FileIO.h"
#include "Foundation/Notice.h"
#include "Foundation/SHA256.h"
#include "Foundation/TestPoint.h"
#include "MailFormats/Import/MessageImporter.h"
#include "Support/ScratchFolder.h"

namespace vb::archivetest {

class ScratchFolder : public testing::ScratchFolder {
 public:
  ScratchFolder() : testing::ScratchFolder("archive") {}
  std::filesystem::path archive() const { return path() / "Test.vellumbox"; }
};

// Seals in tests never ask a time-stamp authority on the network.
// The English texts of notes, to compare with the texts a test expects.
template <typename Kind>
std::vector<std::string> texts(const std::vector<Notice<Kind>>& notes) {
  std::vector<std::string> out;
  for (const Notice<Kind>& note : notes) out.push_back(note.text());
  return out;
}

// The same texts joined by "; ", to look for a text among them.
template <typename Kind>
std::string joinedTexts(const std::vector<Notice<Kind>>& notes) {
  std::string out;
  for (const std::string& text : texts(notes)) out += (out.empty() ? "" : "; ") + text;
  return out;
}

// Plain texts (an open's notices) joined by "; ".
inline std::string joinedLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : "; ") + line;
  return out;
}

inline void disableTimestamps() { TimestampDefaults::setAuthorities({}); }

inline RetentionPolicy policy(bool cryptoShredding = false, std::int64_t sealEvery = 1000) {
  return RetentionPolicy({ComplianceRegime::swissGeBueV}, RetentionClass::businessCorrespondence(),
                         RetentionClass::builtIn(), cryptoShredding, false, sealEvery);
}

inline std::unique_ptr<MailArchive> createArchive(const std::filesystem::path& archiveFolder,
                                                  CompressionEffort effort = CompressionEffort::balanced,
                                                  bool cryptoShredding = false, std::int64_t sealEvery = 1000) {
  disableTimestamps();
  return MailArchive::create(archiveFolder, "Test", policy(cryptoShredding, sealEvery), effort);
}

// Rewrites one manifest key of a closed archive.
inline void setManifestValue(const std::filesystem::path& archiveFolder, const std::string& key, std::int64_t value) {
  ArchiveManifest m = ArchiveManifest::decode(fileio::readFile(archiveFolder / "archive.json"));
  if (key == "dictionaryTrainingSample") m.dictionaryTrainingSample = value;
  if (key == "maxPackBytes") m.maxPackBytes = value;
  if (key == "attachmentExtractionThreshold") m.attachmentExtractionThreshold = value;
  fileio::writeFileAtomically(archiveFolder / "archive.json", m.encode());
}

inline std::int64_t makeFolder(MailArchive& archive, const std::string& path = "INBOX",
                               const std::string& account = "work") {
  std::int64_t accountID = archive.upsertAccount(account, "imap", "imap.example.org", "anna", std::nullopt);
  return archive.upsertFolder(accountID, path, "/");
}

// An import source of the given messages, in order.
class MessageList final : public MessageImporter {
 public:
  explicit MessageList(std::vector<SourceMessage> messages) : messages_(std::move(messages)) {}
  std::string displayName() const override { return "list: test messages"; }
  std::int64_t estimatedCount() const override { return static_cast<std::int64_t>(messages_.size()); }
  void forEachMessage(const Body& body) const override {
    for (const SourceMessage& message : messages_)
      if (!body(SourceMessage(message))) return;
  }

 private:
  std::vector<SourceMessage> messages_;
};

// The archive hands out no writable component: tests change its files the way a crash,
// another program or an attacker would. The catalog and the key store are SQLite files
// that a connection of its own may change while the archive is open and idle.
inline void changeCatalogFile(const std::filesystem::path& archive, const std::function<void(Catalog&)>& change) {
  Catalog catalog(archive / "catalog.sqlite", false);
  change(catalog);
}

// Changes bytes in the middle of the message's record in its pack, as a failing disk would:
// the message no longer reads. The archive is closed.
inline void damageRecord(const std::filesystem::path& archive, const MessageRow& row) {
  const std::filesystem::path pack = archive / "packs" / PackStore::packName(row.packID.value());
  Bytes bytes = fileio::readFile(pack);
  const auto middle = static_cast<std::size_t>(row.packOffset.value() + row.storedSize / 2);
  for (std::size_t i = middle; i < middle + 8; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
  fileio::writeFileAtomically(pack, bytes);
}

inline void changeKeyFile(const MailArchive& archive, const std::function<void(ContentKeyStore&)>& change) {
  ContentKeyStore keys(archive.folder() / "keys" / "content-keys.sqlite", archive.manifest().archiveID,
                       archive.folder() / "keys" / "master.key", false);
  change(keys);
}

// Appends one well-chained entry to a closed archive's journal, as another writer of the
// journal file would (an open archive keeps the journal's head in memory).
inline void appendToJournalFile(const std::filesystem::path& archive, AuditAction action, const std::string& subject,
                                AuditEntry::Details details = {}) {
  AuditJournal journal(archive / "chain" / "journal.jsonl");
  journal.append(action, subject, std::move(details));
}

// Closes the archive, changes its files and opens it again.
inline void reopenAfter(std::unique_ptr<MailArchive>& archive, const std::function<void(const std::filesystem::path&)>& change) {
  const std::filesystem::path folder = archive->folder();
  archive->close();
  archive.reset();
  change(folder);
  archive = std::make_unique<MailArchive>(folder);
}

inline SourceMessage source(Bytes raw, std::optional<std::string> uid = std::nullopt) {
  return SourceMessage(std::move(raw), "INBOX", {MessageFlag::seen}, Date{1700000000}, std::move(uid), std::nullopt,
                       MessageOrigin::received, std::nullopt);
}

// A base64 body of `size` pseudo-random bytes in 76-character lines.
inline std::string base64Body(std::size_t size, unsigned seed, const std::string& eol = "\r\n") {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::mt19937 rng(seed);
  Bytes data(size, '\0');
  for (char& c : data) c = static_cast<char>(rng() & 0xFF);
  std::string out, line;
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(data[i]) << 16) | (static_cast<unsigned char>(data[i + 1]) << 8) |
                 static_cast<unsigned char>(data[i + 2]);
    for (int k = 3; k >= 0; --k) line += alphabet[(v >> (6 * k)) & 63];
    if (line.size() == 76) {
      out += line + eol;
      line.clear();
    }
  }
  if (i < data.size()) {
    unsigned v = static_cast<unsigned char>(data[i]) << 16;
    if (i + 1 < data.size()) v |= static_cast<unsigned char>(data[i + 1]) << 8;
    line += alphabet[(v >> 18) & 63];
    line += alphabet[(v >> 12) & 63];
    line += (i + 1 < data.size()) ? alphabet[(v >> 6) & 63] : '=';
    line += '=';
  }
  if (!line.empty()) out += line + eol;
  return out;
}

inline std::string plainMessage(const std::string& subject, const std::string& body = "Hello,\r\nsee you.\r\n",
                                const std::string& eol = "\r\n") {
  return "From: Anna Muster <Anna@Example.ORG>" + eol + "To: Bob <bob@example.com>, carl@example.net" + eol +
         "Subject: " + subject + eol + "Date: Tue, 14 Nov 2023 10:00:00 +0100" + eol +
         "Message-ID: <" + subject + "@example.org>" + eol + eol + body;
}

inline std::string multipartMessage(const std::string& subject, const std::string& attachmentBody,
                                    const std::string& filename = "report.pdf", const std::string& eol = "\r\n") {
  return "From: Anna <anna@example.org>" + eol + "To: bob@example.com" + eol + "Subject: " + subject + eol +
         "Date: Tue, 14 Nov 2023 10:00:00 +0100" + eol + "MIME-Version: 1.0" + eol +
         "Content-Type: multipart/mixed; boundary=\"b1\"" + eol + eol + "--b1" + eol +
         "Content-Type: text/plain; charset=utf-8" + eol + eol + "See attached." + eol + "--b1" + eol +
         "Content-Type: application/pdf; name=\"" + filename + "\"" + eol +
         "Content-Disposition: attachment; filename=\"" + filename + "\"" + eol +
         "Content-Transfer-Encoding: base64" + eol + eol + attachmentBody + "--b1--" + eol;
}

// Every regular file under a folder with its SHA-256, for before/after comparisons.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::string rel = std::filesystem::relative(entry.path(), folder).string();
    if (entry.is_regular_file())
      files[rel] = sha256Hex(fileio::readFile(entry.path()));
    else
      files[rel] = "<dir>";
  }
  return files;
}

inline std::vector<std::string> journalActions(MailArchive& archive) {
  std::vector<std::string> actions;
  archive.journal().forEachEntry([&](const AuditEntry& e) {
    actions.emplace_back(rawValue(e.action));
    return true;
  });
  return actions;
}

inline std::vector<AuditEntry> journalEntries(MailArchive& archive) {
  std::vector<AuditEntry> entries;
  archive.journal().forEachEntry([&](const AuditEntry& e) {
    entries.push_back(e);
    return true;
  });
  return entries;
}

// Runs `body` in a child process that kills itself with SIGKILL at the write path's kill
// point `point` (Foundation/TestPoint.h), and waits for it. True when the child died
// there; false when it got past the point's operation alive. The caller holds no open
// archive: the child opens what it needs, and the parent reopens afterwards.
inline bool killedAt(const std::string& point, const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::setenv(testpoint::killVariable, point.c_str(), 1);
    try {
      body();
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The call fails with the error's kind.
template <typename Error, typename Kind, typename Call>
void expectRefusal(Call&& call, Kind kind) {
  try {
    call();
    ADD_FAILURE() << "no refusal";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), kind) << e.what();
  }
}

}  // namespace vb::archivetest
