// Batch import: counts, notes, progress, cancellation, the import log, the journal and the
// seal, on real archives fed by a list of messages and by the mbox reader.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <random>
#include <thread>
#include <variant>

#include "ArchiveStore/Core/MessageTranslations.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "Foundation/SQLiteDatabase.h"
#include "MailArchiveTestSupport.h"
#include "MailFormats/Export/Exporters.h"
#include "MailFormats/Import/MboxReader.h"
#include "MailFormats/Import/PortableExportReader.h"
#include "MailFormats/Import/SourceDetector.h"
#include "Support/MailShapes.h"
#include "Support/PeakHeap.h"

namespace vb {
namespace {

using namespace archivetest;
namespace fs = std::filesystem;

// A source that hands out a fixed list: messages, and item names it "cannot read".
class ListSource final : public MessageImporter {
 public:
  struct Unreadable {
    std::string name;
  };
  // Ends the walk as a reader does that cannot go on.
  struct Stop {
    std::string path;
  };
  using Item = std::variant<SourceMessage, Unreadable, Stop>;

  explicit ListSource(std::vector<Item> items) : items_(std::move(items)) {}

  std::string displayName() const override { return "list: test"; }
  std::int64_t estimatedCount() const override { return static_cast<std::int64_t>(items_.size()); }
  void forEachMessage(const Body& body) const override { forEachMessage(body, [](const std::string&) {}); }
  void forEachMessage(const Body& body, const MessageImporter::Unreadable& unreadable) const override {
    for (const Item& item : items_) {
      if (auto* message = std::get_if<SourceMessage>(&item)) {
        SourceMessage copy = *message;
        if (!body(std::move(copy))) return;
      } else if (auto* stop = std::get_if<Stop>(&item)) {
        throw ImportError::unreadable(stop->path);
      } else {
        unreadable(std::get<Unreadable>(item).name);
      }
    }
  }

 private:
  std::vector<Item> items_;
};

SourceMessage item(Bytes raw, std::string folder, std::optional<std::string> originPath = std::nullopt) {
  return SourceMessage(std::move(raw), std::move(folder), {}, std::nullopt, std::nullopt, std::move(originPath),
                       MessageOrigin::received, std::nullopt);
}

MailArchive::IngestOptions options() {
  return MailArchive::IngestOptions("Old mail", "mbox", std::nullopt, std::nullopt, "/mail/old", std::nullopt);
}

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override { archive_ = createArchive(scratch_.archive()); }

  std::vector<AuditEntry> entries(AuditAction action) {
    std::vector<AuditEntry> out;
    for (const AuditEntry& e : journalEntries(*archive_))
      if (e.action == action) out.push_back(e);
    return out;
  }

  Row logRow() {
    auto rows = archive_->catalog().select("SELECT * FROM ingest_log ORDER BY id DESC LIMIT 1");
    return rows.empty() ? Row() : rows.front();
  }

  // Every stored message read back and compared with what went in.
  void expectStored(const std::vector<std::string>& raws) {
    for (const std::string& raw : raws) {
      auto id = archive_->catalog().messageID(sha256Hex(raw));
      ASSERT_TRUE(id) << raw.substr(0, 40);
      EXPECT_EQ(archive_->rawMessage(*id), raw);
    }
  }

  ScratchFolder scratch_;
  std::unique_ptr<MailArchive> archive_;
};

TEST_F(ImportTest, CountsEveryKindOfItemAndGoesOn) {
  std::vector<std::string> mails;
  for (int i = 0; i < 30; ++i) mails.push_back(plainMessage("Import " + std::to_string(i)));
  mails.push_back(multipartMessage("With attachment", base64Body(20000, 7)));
  std::vector<ListSource::Item> items;
  for (std::size_t i = 0; i < mails.size(); ++i) items.push_back(item(mails[i], i % 2 ? "Archive/2023" : ""));
  items.push_back(item(mails[3], "Copies"));                                    // duplicate
  items.push_back(item("just some words\nno headers here\n", "", "notes.txt"));  // not mail
  items.push_back(ListSource::Unreadable{"/mail/old/broken.eml: cannot read"});
  items.push_back(item(mails[5], ""));  // duplicate in the same mailbox

  std::vector<std::string> progressFolders;
  std::int64_t lastProcessed = -1;
  bool processedGrows = true;
  auto everyItem = options();
  everyItem.progressInterval = std::chrono::milliseconds(0);
  IngestSummary summary = archive_->ingestAll(ListSource(items), everyItem, {},
                                              [&](const ImportActivity& s) {
                                                progressFolders.push_back(s.folder);
                                                processedGrows = processedGrows && s.processed() > lastProcessed;
                                                lastProcessed = s.processed();
                                              });

  EXPECT_EQ(summary.added, 31);
  EXPECT_EQ(summary.duplicates, 2);
  EXPECT_EQ(summary.failed, 1);
  EXPECT_EQ(summary.notMail, 1);
  EXPECT_EQ(summary.processed(), 35);
  EXPECT_EQ(progressFolders.size(), 35u);
  EXPECT_TRUE(processedGrows);
  std::int64_t rawBytes = 0;
  for (const std::string& m : mails) rawBytes += static_cast<std::int64_t>(m.size());
  EXPECT_EQ(summary.bytesIn, rawBytes);
  EXPECT_EQ(summary.throughput.totalMessages(), 33);
  EXPECT_GT(summary.bytesOut, 0);
  EXPECT_EQ(texts(summary.errors), (std::vector<std::string>{"/mail/old/broken.eml: cannot read"}));
  EXPECT_EQ(texts(summary.setAside), (std::vector<std::string>{"notes.txt: not a mail message"}));
  EXPECT_EQ(texts(summary.failures), (std::vector<std::string>{"/mail/old/broken.eml: cannot read"}));
  expectStored(mails);

  // Mailboxes: an empty path is INBOX of the account.
  auto account = archive_->catalog().selectValue("SELECT id FROM account WHERE name = 'Old mail'").intValue();
  ASSERT_TRUE(account);
  std::vector<std::string> paths;
  for (const FolderRow& f : archive_->catalog().folders(*account)) paths.push_back(f.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"Archive/2023", "Copies", "INBOX"}));
  auto fourth = archive_->catalog().messageID(sha256Hex(mails[3]));
  EXPECT_EQ(archive_->catalog().membership(*fourth, false).size(), 2u);

  Row log = logRow();
  EXPECT_EQ(log.string("source"), "list: test");
  EXPECT_EQ(log.integer("added"), 31);
  EXPECT_EQ(log.integer("duplicates"), 2);
  EXPECT_EQ(log.integer("failed"), 1);
  EXPECT_EQ(log.integer("bytes_in"), rawBytes);
  EXPECT_EQ(log.string("note"), "/mail/old/broken.eml: cannot read\nnotes.txt: not a mail message");
  EXPECT_TRUE(log.date("finished_at"));

  auto started = entries(AuditAction::importStarted);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].subject, "list: test");
  EXPECT_EQ(started[0].details, (AuditEntry::Details{{"account", "Old mail"}, {"estimated", "35"}}));
  auto finished = entries(AuditAction::importFinished);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].details.at("added"), "31");
  EXPECT_EQ(finished[0].details.at("duplicates"), "2");
  EXPECT_EQ(finished[0].details.at("failed"), "1");
  EXPECT_EQ(finished[0].details.at("bytes_in"), std::to_string(rawBytes));
  EXPECT_EQ(finished[0].details.at("bytes_out"), std::to_string(summary.bytesOut));
  EXPECT_EQ(finished[0].details.at("not_mail"), "1");
  EXPECT_EQ(journalActions(*archive_).back(), "chain.sealed");
}

// Ordinary mail of many parts and long recipient lists, as mail programs and servers
// write it: each is stored byte for byte and listed in full; past what the catalog lists
// of one message, the message is still stored, and the summary names what it left out.
TEST_F(ImportTest, ManyPartedMailAndLongRecipientListsAreStoredAndWhatIsLeftUnlistedIsNamed) {
  const auto recipients = [](const char* field, int count, bool lastFirst, int from = 0) {
    std::string list = std::string(field) + ": ";
    for (int i = from; i < from + count; ++i) {
      const std::string n = std::to_string(i);
      list += (i > from ? ", " : "") +
              (lastFirst ? "\"Meier" + n + ", Anna\" <anna.meier" + n + "@example.com>" : "u" + n + "@ex.com");
    }
    return list + "\r\n";
  };
  const auto withHeader = [](const std::string& subject, const std::string& lists) {
    return "From: sender@example.org\r\n" + lists + "Subject: " + subject + "\r\n\r\nHello all.\r\n";
  };
  const auto multipart = [](const std::string& subject, const std::string& type, int count, const std::string& part) {
    std::string raw = "Subject: " + subject + "\r\nContent-Type: " + type + "; boundary=b\r\n\r\n";
    for (int i = 0; i < count; ++i) raw += "--b\r\n" + part + "\r\n";
    return raw + "--b--\r\n";
  };
  struct Case {
    std::string subject;
    std::string raw;
    std::int64_t attachments, to, cc, unlistedParts, unlistedAddresses;
    std::int64_t headerRows;  // the top-level fields the catalog lists
  };
  const std::vector<Case> cases{
      {"empty attachments",
       multipart("empty attachments", "multipart/mixed", 955,
                 "Content-Type: application/octet-stream; name=\"e.bin\"\r\nContent-Disposition: attachment; "
                 "filename=\"e.bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"),
       955, 0, 0, 0, 0, 2},
      {"digest",
       multipart("digest", "multipart/digest", 562,
                 "\r\nFrom: member@lists.example.org\r\nSubject: Post\r\n\r\n" + std::string(100, 'w')),
       0, 0, 0, 0, 0, 2},
      {"Fwd: level 0", testing::forwardChain(15), 15, 0, 0, 0, 0, 4},
      {"short recipients", withHeader("short recipients", recipients("To", 12'000, false)), 0, 12'000, 0, 0, 0, 3},
      {"last, first", withHeader("last, first", recipients("To", 8'000, true)), 0, 8'000, 0, 0, 0, 3},
      {"to and cc", withHeader("to and cc", recipients("To", 5'000, false) + recipients("Cc", 5'000, false, 5'000)),
       0, 5'000, 5'000, 0, 0, 4},
      // Every recipient of a list to a whole organisation is listed, however long.
      {"whole organisation", withHeader("whole organisation", recipients("To", 25'000, false)), 0, 25'000, 0, 0, 0,
       3},
      // Past the parts and the header rows the catalog lists of one message: the first ones
      // are listed, the rest counted and named.
      {"10,001 files",
       multipart("10,001 files", "multipart/mixed", 10'001,
                 "Content-Type: application/octet-stream; name=\"f.bin\"\r\n\r\nfile"),
       10'000, 0, 0, 1, 0, 2},
      {"tiny parts", multipart("tiny parts", "multipart/mixed", 65'536, "Content-Type: text/plain\r\n\r\n" +
                                                                            std::string(80, 't')),
       0, 0, 0, 55'536, 0, 2},
      {"fields", testing::manyFields(4'500), 0, 0, 0, 0, 0, CatalogMessages::maximumIndexedHeaders},
      // Posts with the many short fields list mail carries: their fields cost more on the
      // heap than their bytes account for.
      {"digest of full posts",
       multipart("digest of full posts", "multipart/digest", 1'000,
                 [] {
                   std::string post = "\r\n";
                   for (int i = 0; i < 50; ++i)
                     post += "X-List-Field-" + std::to_string(i) + ": " + std::string(20, 'v') + "\r\n";
                   return post + "From: member@lists.example.org\r\nSubject: Post\r\n\r\nok";
                 }()),
       0, 0, 0, 0, 0, 2},
  };
  std::vector<ListSource::Item> items;
  for (const Case& c : cases) items.push_back(item(c.raw, "INBOX", "/mail/" + c.subject + ".eml"));
  const IngestSummary summary = archive_->ingestAll(ListSource(items), options());
  EXPECT_EQ(summary.added, static_cast<std::int64_t>(cases.size()));
  EXPECT_EQ(summary.failed, 0) << joinedTexts(summary.failures);
  // A header field past the rows the catalog gives a message cannot be searched for: each
  // is counted, and the message named as partly listed.
  EXPECT_EQ(summary.partlyListed, 3);
  EXPECT_EQ(texts(summary.errors),
            (std::vector<std::string>{"/mail/10,001 files.eml: stored without 1 of its parts listed, more than the "
                                      "archive lists of one message; the text of those parts is not searched",
                                      "/mail/tiny parts.eml: stored without 55536 of its parts listed, more than the "
                                      "archive lists of one message; the text of those parts is not searched",
                                      "/mail/fields.eml: stored whole; beyond what the archive lists of one message, "
                                      "0 parts, 0 addresses and 4002 header fields are not listed"}));
  const auto entries = [](const std::optional<std::string>& list) {
    return list && !list->empty() ? static_cast<std::int64_t>(std::count(list->begin(), list->end(), '@')) : 0;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    const auto id = archive_->catalog().messageID(sha256Hex(c.raw));
    ASSERT_TRUE(id);
    EXPECT_EQ(archive_->rawMessage(*id), c.raw);
    const auto row = archive_->catalog().message(*id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->subject, c.subject);
    EXPECT_EQ(row->attachmentCount, c.attachments);
    EXPECT_EQ(entries(row->toAddresses), c.to);
    EXPECT_EQ(entries(row->ccAddresses), c.cc);
    EXPECT_EQ(row->unlistedParts, c.unlistedParts);
    EXPECT_EQ(row->unlistedAddresses, c.unlistedAddresses);
    EXPECT_EQ(archive_->catalog().selectValue("SELECT COUNT(*) FROM message_header WHERE message_id = ?", {*id}).intValue(),
              c.headerRows);
  }
  // A "Last, First" name stays one address with its comma, quoted as a header quotes it:
  // the list reads back as the addresses it holds.
  const auto named = archive_->catalog().message(*archive_->catalog().messageID(sha256Hex(cases[4].raw)));
  EXPECT_TRUE(named->toAddresses->starts_with("\"Meier0, Anna\" <anna.meier0@example.com>, \"Meier1, Anna\" <"));
}

// An archive on a small file system of its own that fills up during an import: the
// message that no longer fits is noted as "no space" (a kind the window can act on, and a
// text in the user's language), the one before it stays stored and the import ends normally.
TEST(ImportOnAFullDisk, TheMessageThatDoesNotFitIsNotedAsNoSpaceInTheUsersLanguage) {
  const std::string german =
      "big.eml wurde nicht gespeichert: Der Datentr\u00e4ger ist voll. Alles zuvor Gespeicherte ist unversehrt; "
      "schaffen Sie Platz und importieren Sie erneut.";
  ScratchFolder scratch;
  const fs::path disk = scratch / "disk";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16m,mode=0700") != 0) {
    // Without the right to mount (not root), only the note of the failure is checked.
    const ImportNote note = importnote::notStored("big.eml", "cannot append", fileio::IOError::kindOf(ENOSPC));
    EXPECT_EQ(note.kind, ImportNoteKind::noSpace);
    EXPECT_EQ(messagetranslations::localised(note.message, ReportLanguage::german), german);
    return;
  }
  struct Unmount {
    fs::path path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};

  auto archive = createArchive(disk / "full.vellumbox");
  // Everything but half a megabyte taken: the catalog, the journal and the seal still fit,
  // the big message's attachment (about 1.5 MB of random bytes) does not.
  struct statvfs space {};
  ASSERT_EQ(::statvfs(disk.c_str(), &space), 0);
  const auto free = static_cast<std::size_t>(space.f_bavail) * space.f_frsize;
  ASSERT_GT(free, std::size_t{1} << 20);
  std::ofstream(disk / "filler", std::ios::binary) << std::string(free - (512u << 10), 'x');

  const std::string small = plainMessage("Fits");
  const std::string big = multipartMessage("Does not fit", base64Body(2'000'000, 11));
  const IngestSummary summary =
      archive->ingestAll(ListSource({item(small, "", "small.eml"), item(big, "", "big.eml")}), options());
  EXPECT_EQ(summary.added, 1);
  EXPECT_EQ(summary.failed, 1);
  ASSERT_EQ(summary.failures.size(), 1u) << ::testing::PrintToString(texts(summary.errors));
  EXPECT_EQ(summary.failures[0].kind, ImportNoteKind::noSpace);
  EXPECT_EQ(messagetranslations::localised(summary.failures[0].message, ReportLanguage::german), german);
  EXPECT_EQ(messagetranslations::localised(summary.failures[0].message, ReportLanguage::english),
            summary.failures[0].text());
  auto id = archive->catalog().messageID(sha256Hex(small));
  ASSERT_TRUE(id);
  EXPECT_EQ(archive->rawMessage(*id), small);
}

TEST_F(ImportTest, ProgressComesAtMostTenTimesASecondHoweverFastMessagesGo) {
  std::vector<ListSource::Item> items;
  for (int i = 0; i < 300; ++i) items.push_back(item(plainMessage("Rate " + std::to_string(i)), ""));
  std::int64_t reports = 0;
  const auto start = std::chrono::steady_clock::now();
  const IngestSummary summary =
      archive_->ingestAll(ListSource(items), options(), {}, [&](const ImportActivity&) { ++reports; });
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(summary.added, 300);
  EXPECT_GE(reports, 1);
  EXPECT_LE(reports, 1 + elapsed / ProgressThrottle::defaultInterval) << reports << " reports";
}

TEST_F(ImportTest, EmptyMessagesFailAndNotMailCanBeKept) {
  auto opts = options();
  opts.archivesFilesThatAreNotMail = true;
  opts.progressInterval = std::chrono::milliseconds(0);
  int reports = 0;
  IngestSummary summary = archive_->ingestAll(
      ListSource({item("", "", "empty.eml"), item("plain words, no header\n", "", "words.txt")}), opts, {},
      [&](const ImportActivity&) { ++reports; });
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(summary.notMail, 0);
  EXPECT_EQ(summary.added, 1);
  EXPECT_EQ(summary.failed, 1);
  EXPECT_EQ(texts(summary.failures), (std::vector<std::string>{"empty.eml: empty or unreadable message"}));
}

// Inside a batch one message's statements are not rolled back on their own: a message the
// catalog refuses part-way must leave none of its rows to commit with the batch, or it would
// stand in the catalog reported as not stored, and importing it again would take it for a
// duplicate of itself. Refused early (its membership) and late (its hold, after its
// attachment, blob reference and words).
TEST_F(ImportTest, AMessageRefusedPartWayLeavesNoRowsInItsBatchAndIsStoredWholeNextTime) {
  const std::string doomed = multipartMessage("Doomed", base64Body(200000, 5), "doomed.pdf");
  const std::string refusal = " BEGIN SELECT RAISE(ABORT, 'refused'); END";
  const std::string doomedRow = "(SELECT subject FROM message WHERE id = NEW.message_id) = 'Doomed'";
  for (const std::string& trigger :
       {"CREATE TRIGGER doomed BEFORE INSERT ON message_folder WHEN " + doomedRow + refusal,
        "CREATE TRIGGER doomed BEFORE INSERT ON message_hold WHEN " + doomedRow + refusal}) {
    SCOPED_TRACE(trigger);
    if (archive_) archive_->close();
    ScratchFolder scratch;
    archive_ = createArchive(scratch.archive());
    reopenAfter(archive_, [&](const fs::path& folder) {
      changeCatalogFile(folder, [&](Catalog& catalog) {
        // A hold nobody can read covers every message, so each new one gets a hold row.
        catalog.db().run("INSERT INTO hold(id, payload, created_at, released_at) VALUES('h', 'garbled', 0, NULL)");
        catalog.db().execute(trigger);
      });
    });
    const std::string before = plainMessage("Before"), after = plainMessage("After");
    IngestSummary summary =
        archive_->ingestAll(ListSource({item(before, ""), item(doomed, ""), item(after, "")}), options());
    EXPECT_EQ(summary.added, 2);
    EXPECT_EQ(summary.failed, 1);
    const Catalog& catalog = archive_->catalog();
    EXPECT_FALSE(catalog.messageID(sha256Hex(doomed)));
    for (const char* table : {"message_header", "message_folder", "attachment", "message_hold"})
      EXPECT_EQ(catalog.selectValue(std::string("SELECT COUNT(*) FROM ") + table +
                                    " WHERE message_id NOT IN (SELECT id FROM message)")
                    .intValue(),
                0)
          << table;
    EXPECT_EQ(catalog.selectValue("SELECT COUNT(*) FROM blob").intValue(), 1);
    EXPECT_EQ(catalog.selectValue("SELECT SUM(refcount) FROM blob").intValue(), 0);
    EXPECT_EQ(catalog.selectValue("SELECT COUNT(*) FROM message_fts WHERE message_fts MATCH 'doomed'").intValue(), 0);
    expectStored({before, after});

    reopenAfter(archive_, [](const fs::path& folder) {
      changeCatalogFile(folder, [](Catalog& catalog) { catalog.db().execute("DROP TRIGGER doomed"); });
    });
    summary = archive_->ingestAll(ListSource({item(doomed, "")}), options());
    EXPECT_EQ(summary.added, 1);
    EXPECT_EQ(summary.duplicates, 0);
    expectStored({doomed});
    const std::int64_t id = *archive_->catalog().messageID(sha256Hex(doomed));
    EXPECT_EQ(archive_->catalog().selectValue("SELECT rowid FROM message_fts WHERE message_fts MATCH 'doomed'").intValue(),
              id);
    EXPECT_EQ(archive_->catalog().selectValue("SELECT SUM(refcount) FROM blob").intValue(), 1);
    EXPECT_EQ(archive_->catalog().selectValue("SELECT COUNT(*) FROM message_hold WHERE message_id = ?", {id}).intValue(), 1);
    archive_->close();
    archive_.reset();
  }
}

// The attachments a message rebuilt from another format names but does not carry are
// counted as what they are, not as failed messages, each named as its reader named it.
TEST_F(ImportTest, AttachmentsARebuiltMessageLeavesOutAreCountedAndNamedNotAsFailures) {
  SourceMessage rebuilt = item(plainMessage("Plan"), "Inbox", "pst://store.pst/2097188");
  rebuilt.leftOutAttachments = {
      "store.pst, the message \"Plan\": attachment \"a.tif\" is left out: with it the message would be larger than "
      "the 500 MB the archive holds",
      "store.pst, the message \"Plan\": attachment \"b.tif\" could not be read: damaged"};
  const IngestSummary summary =
      archive_->ingestAll(ListSource({rebuilt, item(plainMessage("Other"), "Inbox")}), options());
  EXPECT_EQ(summary.added, 2);
  EXPECT_EQ(summary.failed, 0);
  EXPECT_EQ(summary.attachmentsLeftOut, 2);
  EXPECT_EQ(texts(summary.errors), rebuilt.leftOutAttachments);
  EXPECT_EQ(entries(AuditAction::importFinished).back().details.at("attachments_left_out"), "2");
}

// Every failed item is named, in the summary and in the import's log, however many fail.
TEST_F(ImportTest, EveryFailureAndEveryFileSetAsideIsNamedAndCounted) {
  std::vector<ListSource::Item> items;
  for (int i = 0; i < 30; ++i) items.push_back(item("no header " + std::to_string(i), "", "f" + std::to_string(i)));
  std::string failures;
  for (int i = 0; i < 200; ++i) {
    items.push_back(ListSource::Unreadable{"bad " + std::to_string(i)});
    failures += "bad " + std::to_string(i) + "\n";
  }
  IngestSummary summary = archive_->ingestAll(ListSource(items), options());
  EXPECT_EQ(summary.notMail, 30);
  EXPECT_EQ(summary.failed, 200);
  EXPECT_EQ(summary.errors.size(), 200u);
  EXPECT_EQ(summary.errors[0].text(), "bad 0");
  EXPECT_EQ(summary.errors[0].kind, ImportNoteKind::unreadable);
  EXPECT_EQ(summary.failures.size(), 200u);
  EXPECT_TRUE(logRow().string("note").value_or("").starts_with(failures + "f0: not a mail message\n"));
  // What was set aside is named whole, in a list of its own.
  ASSERT_EQ(summary.setAside.size(), 30u);
  EXPECT_EQ(summary.setAside[29].text(), "f29: not a mail message");
  EXPECT_EQ(summary.setAside[29].kind, ImportNoteKind::notMail);
  EXPECT_EQ(summary.processed(), 230);
  EXPECT_DOUBLE_EQ(summary.ratio(), 1.0);
}

TEST_F(ImportTest, ManyBatchesAndCancellationLeaveAConsistentArchive) {
  const std::int64_t perBatch = MailArchive::ingestBatchMessages;
  std::vector<std::string> mails;
  std::vector<ListSource::Item> items;
  for (std::int64_t i = 0; i < 3 * perBatch + 5; ++i) {
    mails.push_back(plainMessage("Batch " + std::to_string(i)));
    items.push_back(item(mails.back(), "Folder " + std::to_string(i % 3)));
  }
  const std::int64_t stopAt = perBatch + 3;  // in the middle of the second batch
  CancellationToken cancel;
  auto everyItem = options();
  everyItem.progressInterval = std::chrono::milliseconds(0);
  IngestSummary summary = archive_->ingestAll(ListSource(items), everyItem, cancel,
                                              [&](const ImportActivity& s) {
                                                if (s.processed() == stopAt) cancel.cancel();
                                              });
  EXPECT_EQ(summary.added, stopAt);
  EXPECT_TRUE(summary.cancelled);
  // Journalled and logged as stopped, with how far it came, never as a complete import.
  ASSERT_EQ(entries(AuditAction::importFinished).size(), 1u);
  const AuditEntry finished = entries(AuditAction::importFinished).front();
  EXPECT_EQ(finished.details.at("cancelled"), "yes");
  EXPECT_EQ(finished.details.at("messages"), std::to_string(stopAt));
  EXPECT_TRUE(logRow().date("finished_at"));
  EXPECT_EQ(logRow().string("note"), "cancelled after " + std::to_string(stopAt) + " items of the source");
  EXPECT_EQ(journalActions(*archive_).back(), "chain.sealed");
  expectStored(std::vector<std::string>(mails.begin(), mails.begin() + stopAt));
  EXPECT_FALSE(archive_->catalog().messageID(sha256Hex(mails[static_cast<std::size_t>(stopAt)])));

  // Reopened, the archive holds exactly those messages, and a second run adds the rest.
  archive_->close();
  archive_.reset();
  archive_ = std::make_unique<MailArchive>(scratch_.archive());
  EXPECT_EQ(archive_->catalog().stats().messages, stopAt);
  EXPECT_TRUE(archive_->journal().verify().ok);
  IngestSummary rest = archive_->ingestAll(ListSource(items), options());
  EXPECT_EQ(rest.added, static_cast<std::int64_t>(mails.size()) - stopAt);
  EXPECT_EQ(rest.duplicates, stopAt);
  expectStored(mails);
}

TEST_F(ImportTest, ProgressCountsTheBytesStoredWithTheBytesReadAsBatchesCommit) {
  const std::int64_t perBatch = MailArchive::ingestBatchMessages;
  std::vector<ListSource::Item> items;
  for (std::int64_t i = 0; i < 2 * perBatch + 3; ++i)
    items.push_back(item(multipartMessage("Stored " + std::to_string(i), base64Body(3000, static_cast<unsigned>(i))), ""));
  std::vector<std::pair<std::int64_t, std::int64_t>> readAndStored;
  auto everyItem = options();
  everyItem.progressInterval = std::chrono::milliseconds(0);
  const IngestSummary summary = archive_->ingestAll(ListSource(items), everyItem, {}, [&](const ImportActivity& now) {
    readAndStored.emplace_back(now.bytesIn, now.bytesOut);
  });

  ASSERT_FALSE(readAndStored.empty());
  // Both figures move together, at each commit: the batch still open counts in neither.
  for (std::size_t i = 1; i < readAndStored.size(); ++i) {
    const auto [readBefore, storedBefore] = readAndStored[i - 1];
    const auto [read, stored] = readAndStored[i];
    EXPECT_EQ(read == readBefore, stored == storedBefore) << i;
    EXPECT_GE(stored, storedBefore) << i;
  }
  EXPECT_EQ(readAndStored.front(), std::make_pair(std::int64_t{0}, std::int64_t{0}));
  const auto [read, stored] = readAndStored.back();
  EXPECT_GT(read, 0);
  EXPECT_GT(stored, 0);
  EXPECT_LE(stored, summary.bytesOut);
}

TEST_F(ImportTest, AStopInTheMiddleOfAnImportKeepsEveryCommittedBatch) {
  // The catalog's checkpoints wait beside the import: a copy of the folder taken while the
  // second batch is being written stands for a process that stopped there.
  const std::int64_t perBatch = MailArchive::ingestBatchMessages;
  std::vector<std::string> mails;
  std::vector<ListSource::Item> items;
  for (std::int64_t i = 0; i < 2 * perBatch + 3; ++i) {
    mails.push_back(plainMessage("Stopped " + std::to_string(i)));
    items.push_back(item(mails.back(), "INBOX"));
  }
  ScratchFolder stopped;
  bool copied = false;
  auto everyItem = options();
  everyItem.progressInterval = std::chrono::milliseconds(0);
  archive_->ingestAll(ListSource(items), everyItem, {}, [&](const ImportActivity& summary) {
    if (copied || summary.processed() != perBatch + 1) return;
    std::filesystem::copy(scratch_.archive(), stopped.archive(), std::filesystem::copy_options::recursive);
    copied = true;
  });
  ASSERT_TRUE(copied);

  MailArchive reopened(stopped.archive());
  EXPECT_GE(reopened.catalog().stats().messages, perBatch);
  for (std::int64_t i = 0; i < perBatch; ++i) {
    auto id = reopened.catalog().messageID(sha256Hex(mails[static_cast<std::size_t>(i)]));
    ASSERT_TRUE(id) << i;
    EXPECT_EQ(reopened.rawMessage(*id), mails[static_cast<std::size_t>(i)]);
  }
}

TEST_F(ImportTest, ASlowSourceDoesNotKeepOtherWritersWaiting) {
  // Each message takes a while to read, as from a network share. While the reader is busy
  // with the third one, the first two are committed (another connection sees them) and the
  // writer is free for another thread's write.
  class SlowSource final : public MessageImporter {
   public:
    SlowSource(std::vector<std::string> raws, std::function<void()> whileReadingLast)
        : raws_(std::move(raws)), whileReadingLast_(std::move(whileReadingLast)) {}
    std::string displayName() const override { return "slow"; }
    std::int64_t estimatedCount() const override { return static_cast<std::int64_t>(raws_.size()); }
    void forEachMessage(const Body& body) const override { forEachMessage(body, [](const std::string&) {}); }
    void forEachMessage(const Body& body, const Unreadable&) const override {
      for (std::size_t i = 0; i < raws_.size(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        if (i + 1 == raws_.size()) whileReadingLast_();
        if (!body(item(raws_[i], "INBOX"))) return;
      }
    }

   private:
    std::vector<std::string> raws_;
    std::function<void()> whileReadingLast_;
  };
  const std::vector<std::string> mails{plainMessage("Slow 1"), plainMessage("Slow 2"), plainMessage("Slow 3")};
  const std::string meanwhile = plainMessage("Written meanwhile");
  const std::int64_t desk = makeFolder(*archive_, "Desk");
  std::future<IngestOutcome> other;
  const SlowSource source(mails, [&] {
    // The source is read on a thread of its own: the committing thread may still be at
    // the second message's commit when the third one is being read.
    SQLiteDatabase outside((scratch_.archive() / "catalog.sqlite").string(), true, false, "test");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (outside.scalar("SELECT COUNT(*) FROM message").intValue() != 2 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(outside.scalar("SELECT COUNT(*) FROM message").intValue(), 2);
    other = std::async(std::launch::async, [&] { return archive_->ingest(archivetest::source(meanwhile), desk); });
    EXPECT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  });
  EXPECT_EQ(archive_->ingestAll(source, options()).added, 3);
  EXPECT_EQ(other.get().kind, IngestOutcome::Kind::stored);
  expectStored({mails[0], mails[1], mails[2], meanwhile});
}

TEST_F(ImportTest, AReaderThatFailsKeepsWhatItRead) {
  // The reader hands over a few messages and then fails, as a damaged file would.
  class FailingSource final : public MessageImporter {
   public:
    explicit FailingSource(std::vector<std::string> raws) : raws_(std::move(raws)) {}
    std::string displayName() const override { return "failing"; }
    std::int64_t estimatedCount() const override { return static_cast<std::int64_t>(raws_.size()); }
    void forEachMessage(const Body& body) const override { forEachMessage(body, [](const std::string&) {}); }
    void forEachMessage(const Body& body, const Unreadable&) const override {
      for (const std::string& raw : raws_) body(item(raw, "INBOX"));
      throw std::runtime_error("the source broke off");
    }

   private:
    std::vector<std::string> raws_;
  };
  const std::vector<std::string> mails{plainMessage("Before the break 1"), plainMessage("Before the break 2")};
  EXPECT_THROW(archive_->ingestAll(FailingSource(mails), options()), std::runtime_error);
  expectStored(mails);
  // The archive goes on importing after the failure, and a reopening finds everything.
  const std::string later = plainMessage("After the break");
  EXPECT_EQ(archive_->ingestAll(ListSource({item(later, "INBOX")}), options()).added, 1);
  archive_->close();
  archive_.reset();
  archive_ = std::make_unique<MailArchive>(scratch_.archive());
  expectStored({mails[0], mails[1], later});
}

TEST_F(ImportTest, SolidBlocksAreWrittenAtTheEnd) {
  archive_->close();
  archive_.reset();
  ScratchFolder other;
  archive_ = createArchive(other.archive(), CompressionEffort::smallest);
  std::vector<std::string> mails;
  std::vector<ListSource::Item> items;
  for (int i = 0; i < 20; ++i) {
    mails.push_back(plainMessage("Solid " + std::to_string(i)));
    items.push_back(item(mails.back(), ""));
  }
  IngestSummary summary = archive_->ingestAll(ListSource(items), options());
  EXPECT_EQ(summary.added, 20);
  EXPECT_EQ(archive_->pendingSolidMemberCount(), 0u);
  EXPECT_GT(summary.bytesOut, 0);
  EXPECT_EQ(archive_->catalog().selectValue("SELECT COUNT(*) FROM message WHERE pack_id IS NULL").intValue(), 0);
  expectStored(mails);
}

// Free pages of the catalog (here those of a large table dropped before the import, as the
// index's old segments are freed by the import's own optimisation) hold nothing while they
// are free, and the end of an import gives them back to the file system.
TEST_F(ImportTest, TheEndOfAnImportGivesTheCatalogsFreePagesBack) {
  archive_->close();
  archive_.reset();
  const fs::path catalog = scratch_.archive() / "catalog.sqlite";
  const std::string marker = "freed-page-marker-";
  changeCatalogFile(scratch_.archive(), [&](Catalog& file) {
    file.db().execute("CREATE TABLE scratch(text TEXT)");
    file.db().transaction([&] {
      for (int i = 0; i < 1000; ++i) file.db().run("INSERT INTO scratch VALUES(?)", {marker + std::string(2000, 'x')});
    });
    file.db().execute("DROP TABLE scratch");
    file.db().checkpoint();
  });
  auto pages = [&](const char* pragma) {
    return SQLiteDatabase(catalog.string(), true, true, "test").scalar(pragma).intValue().value_or(0);
  };
  ASSERT_GT(pages("PRAGMA freelist_count") * 4, pages("PRAGMA page_count"));
  EXPECT_EQ(fileio::readFile(catalog).find(marker), std::string::npos);
  const auto sizeBefore = fs::file_size(catalog);

  archive_ = std::make_unique<MailArchive>(scratch_.archive());
  std::vector<std::string> mails;
  std::vector<ListSource::Item> items;
  for (int i = 0; i < 20; ++i) {
    mails.push_back(plainMessage("Compact " + std::to_string(i)));
    items.push_back(item(mails.back(), ""));
  }
  EXPECT_EQ(archive_->ingestAll(ListSource(items), options()).added, 20);
  archive_->close();
  archive_.reset();
  EXPECT_LT(pages("PRAGMA freelist_count") * 64, pages("PRAGMA page_count"));
  EXPECT_LT(fs::file_size(catalog), sizeBefore / 2);
  archive_ = std::make_unique<MailArchive>(scratch_.archive());
  expectStored(mails);
}

TEST_F(ImportTest, EmptySourceAndReadOnlyArchive) {
  IngestSummary summary = archive_->ingestAll(ListSource({}), options());
  EXPECT_EQ(summary.processed(), 0);
  Row log = logRow();
  EXPECT_EQ(log.integer("added"), 0);
  EXPECT_TRUE(log["note"].isNull());
  EXPECT_TRUE(log.date("finished_at"));
  EXPECT_EQ(entries(AuditAction::importStarted).size(), 1u);
  EXPECT_EQ(entries(AuditAction::importFinished).size(), 1u);

  archive_->close();
  archive_.reset();
  MailArchive readOnly(scratch_.archive(), true);
  const auto before = snapshot(scratch_.archive());
  try {
    readOnly.ingestAll(ListSource({item(plainMessage("x"), "")}), options());
    FAIL();
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.kind(), ArchiveError::Kind::readOnly);
  }
  EXPECT_EQ(readOnly.catalog().selectValue("SELECT COUNT(*) FROM ingest_log").intValue(), 1);
  EXPECT_EQ(snapshot(scratch_.archive())["chain/journal.jsonl"], before.at("chain/journal.jsonl"));
}

TEST_F(ImportTest, MboxFileThroughTheReader) {
  std::vector<std::string> mails{plainMessage("One", "Line\n", "\n"), plainMessage("Two", "From here on\n", "\n"),
                                 plainMessage("Three", "Bye\n", "\n")};
  std::string mbox;
  for (const std::string& m : mails) mbox += "From sender@example.org Tue Nov 14 10:00:00 2023\n" + m + "\n";
  const auto path = scratch_.path() / "Old.mbox";
  fileio::writeFileAtomically(path, mbox);
  IngestSummary summary = archive_->ingestAll(MboxReader(path), options());
  EXPECT_EQ(summary.added, 3);
  EXPECT_EQ(summary.failed, 0);
  EXPECT_EQ(archive_->catalog().stats().messages, 3);
}

// An mbox entry set aside as no mail is named so that a user finds it: the file, its
// number there, the byte its separator line begins at, and its first line.
TEST_F(ImportTest, AnMboxEntrySetAsideIsNamedByItsNumberOffsetAndFirstLine) {
  struct Entry {
    std::string bytes;
    std::string named;  // how it is set aside; empty when it is stored
  };
  const std::vector<Entry> entries{
      {plainMessage("One", "Line\n", "\n"), ""},
      {"plain words, no header\n", "beginning \"plain words, no header\""},
      {"\n \n\tsecond try:\tstill none\n", "beginning \"second try: still none\""},
      {std::string(100, 'w') + "\n", "beginning \"" + std::string(60, 'w') + "\u2026\""},
      {plainMessage("Five", "Bye\n", "\n"), ""},
  };
  const auto path = scratch_.path() / "corpus.mbox";
  std::string mbox;
  std::vector<std::string> setAside;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].named.empty())
      setAside.push_back(path.string() + ", message " + std::to_string(i + 1) + " (at byte " +
                         std::to_string(mbox.size()) + "), " + entries[i].named + ": not a mail message");
    mbox += "From sender@example.org Tue Nov 14 10:00:00 2023\n" + entries[i].bytes + "\n";
  }
  fileio::writeFileAtomically(path, mbox);
  const IngestSummary summary = archive_->ingestAll(MboxReader(path), options());
  EXPECT_EQ(summary.added, 2);
  EXPECT_EQ(summary.notMail, 3);
  EXPECT_EQ(texts(summary.setAside), setAside);
}

// A message hard-linked into a second mailbox folder is filed in both, as a copy would be.
TEST_F(ImportTest, AHardLinkedMessageIsFiledInEveryMailboxThatListsIt) {
  const fs::path folder = scratch_.path() / "linked";
  fileio::createPrivateDirectories(folder / "INBOX");
  fileio::createPrivateDirectories(folder / "Work");
  const std::string mail = plainMessage("Linked", "Hello\n", "\n");
  fileio::writeFileAtomically(folder / "INBOX/a.eml", mail);
  fs::create_hard_link(folder / "INBOX/a.eml", folder / "Work/a.eml");
  const auto importer = SourceDetector::importer(folder);
  EXPECT_EQ(importer->estimatedCount(), 2);
  const IngestSummary summary = archive_->ingestAll(*importer, options());
  EXPECT_EQ(summary.added, 1);
  EXPECT_EQ(summary.duplicates, 1);
  std::vector<std::string> filed;
  for (const Catalog::Membership& membership : archive_->catalog().membership(*archive_->catalog().messageID(sha256Hex(mail)), false))
    filed.push_back(membership.folder);
  std::sort(filed.begin(), filed.end());
  EXPECT_EQ(filed, (std::vector<std::string>{"INBOX", "Work"}));
}

// What the archive exports as mbox it takes back as the same messages: importing the
// export again finds every one a duplicate, whatever its shape. The first message ends
// with an empty line, which once decided the framing of the whole file.
TEST_F(ImportTest, AnMboxExportImportedAgainHoldsOnlyDuplicates) {
  const std::vector<std::string> shapes = {
      plainMessage("Ends empty", "text\r\n\r\n", "\r\n"),
      plainMessage("Ends empty LF", "text\n\n", "\n"),
      plainMessage("Plain", "Line\r\n", "\r\n"),
      plainMessage("No final line break", "text", "\r\n"),
      plainMessage("No final line break LF", "text", "\n"),
      plainMessage("From lines", "From here\n>From there\n>>From further\n", "\n"),
      // A reply quoting quoted lines: every From line of it is written with three quotes or more.
      plainMessage("Quoted From lines", "Anna wrote:\r\n>>From the minutes:\r\n>>>From the board\r\n", "\r\n"),
      plainMessage("Empty body", "", "\r\n"),
      plainMessage("Blank lines", "a\r\n\r\n\r\nb\r\n", "\r\n"),
  };
  std::vector<ListSource::Item> items;
  for (const std::string& raw : shapes) items.push_back(item(raw, "Work"));
  ASSERT_EQ(archive_->ingestAll(ListSource(items), options()).added, static_cast<std::int64_t>(shapes.size()));

  MboxExporter writer(scratch_.path() / "export");
  for (const std::string& raw : shapes) {
    auto id = archive_->catalog().messageID(sha256Hex(raw));
    ASSERT_TRUE(id);
    writer.write(archive_->rawMessage(*id), ExportedMessage("Work", {}, std::nullopt, "", "", "", "", 0));
  }
  writer.finish();
  IngestSummary again = archive_->ingestAll(MboxReader(scratch_.path() / "export/Work.mbox"), options());
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(again.duplicates, static_cast<std::int64_t>(shapes.size()));
  EXPECT_EQ(archive_->catalog().stats().messages, static_cast<std::int64_t>(shapes.size()));
}

// An import that its reader ends is recorded as every import is: its log row closed with
// the true counts and the place it stopped named, its journal entry written. A portable
// export missing a file names it and the entries not read.
TEST_F(ImportTest, AnImportItsReaderEndsIsRecordedWithTheTrueCountsAndWhereItStopped) {
  const std::string first = plainMessage("First"), never = plainMessage("Never read");
  EXPECT_THROW(archive_->ingestAll(ListSource({item(first, ""), ListSource::Stop{"/mail/old/gone.mbox"},
                                               item(never, "")}),
                                   options()),
               ImportError);
  Row log = logRow();
  EXPECT_TRUE(log.real("finished_at"));
  EXPECT_EQ(log.integer("added"), 1);
  EXPECT_EQ(log.integer("failed"), 1);
  EXPECT_EQ(log.string("note"), "/mail/old/gone.mbox: the import stopped there, and nothing after it was read");
  ASSERT_EQ(entries(AuditAction::importFinished).size(), 1u);
  EXPECT_EQ(entries(AuditAction::importFinished).back().details.at("failed"), "1");
  expectStored({first});

  const fs::path folder = scratch_.path() / "export";
  const std::string one = plainMessage("Exported one"), three = plainMessage("Exported three");
  fileio::createPrivateDirectories(folder / "messages");
  fileio::writeFileAtomically(folder / "messages/1.eml", one);
  fileio::writeFileAtomically(folder / "messages/3.eml", three);
  fileio::writeFileAtomically(folder / std::string(PortableExportReader::manifestName),
                              R"({"messages": [{"file": "messages/1.eml", "folder": "Work"},)"
                              R"({"file": "messages/2.eml", "folder": "Work"},)"
                              R"({"file": "messages/3.eml", "folder": "Work"}]})");
  const IngestSummary summary = archive_->ingestAll(*SourceDetector::importer(folder), options());
  EXPECT_EQ(summary.added, 1);
  EXPECT_EQ(summary.failed, 1);
  const std::string stopped = (folder / "messages/2.eml").string() +
                              ": No such file or directory; the import stops at entry 2 of 3 of "
                              "reimport-manifest.json, and the 1 entry after it was not read";
  EXPECT_EQ(texts(summary.failures), std::vector<std::string>{stopped});
  EXPECT_EQ(logRow().string("note"), stopped);
  EXPECT_TRUE(logRow().real("finished_at"));
  EXPECT_EQ(entries(AuditAction::importFinished).size(), 2u);
}

// A chosen folder's pictures and documents are counted and named as no mail, or kept when
// files that are not mail are archived; an empty file is named too: none vanishes from
// the summary. A file larger than the archive holds is refused by its size, unread, but
// one that is no mail is still only set aside; a message that large is named with the
// limit, and so is the other file once such files are archived. Both are sparse: they take
// no room on the disk.
TEST_F(ImportTest, AFolderImportCountsOrKeepsItsFilesThatAreNotMail) {
  const fs::path folder = scratch_.path() / "folder";
  const std::string mail = plainMessage("Letter", "Hello\n", "\n");
  fileio::createPrivateDirectories(folder / "scans");
  fileio::writeFileAtomically(folder / "letter.eml", mail);
  fileio::writeFileAtomically(folder / "photo.jpg", std::string("\xFF\xD8\xFF\xE0 a picture", 14));
  fileio::writeFileAtomically(folder / "scans/report.pdf", "%PDF-1.4 a document");
  fileio::writeFileAtomically(folder / "empty.txt", "");
  fileio::writeFileAtomically(folder / "scans/recording.mp4", std::string("\0\0\0\x20" "ftypisom", 12));
  fileio::writeFileAtomically(folder / "scans/huge.eml", "Subject: huge\n\n");
  const auto overLimit = static_cast<std::uintmax_t>(SourceMessage::largestArchived) + 1;
  for (const char* sparse : {"scans/recording.mp4", "scans/huge.eml"}) fs::resize_file(folder / sparse, overLimit);
  const std::string tooLarge = "524288001 bytes, more than the 500 MB a message of the archive can hold; it was not read";
  const std::string hugeRefused = (folder / "scans/huge.eml").string() + ": the message \"huge\" is " + tooLarge;
  const auto importer = SourceDetector::importer(folder);

  IngestSummary leftAside = archive_->ingestAll(*importer, options());
  EXPECT_EQ(leftAside.added, 1);
  EXPECT_EQ(leftAside.notMail, 3);
  EXPECT_EQ(leftAside.failed, 2);
  EXPECT_EQ(texts(leftAside.errors),
            (std::vector<std::string>{(folder / "empty.txt").string() + ": empty or unreadable message", hugeRefused}));
  // Every file set aside is named in the import's report and its log, and counted in its
  // journal entry.
  const std::vector<std::string> setAside{(folder / "photo.jpg").string() + ": not a mail message",
                                          (folder / "scans/recording.mp4").string() + ": not a mail message",
                                          (folder / "scans/report.pdf").string() + ": not a mail message"};
  EXPECT_EQ(texts(leftAside.setAside), setAside);
  EXPECT_EQ(logRow().string("note"), (folder / "empty.txt").string() + ": empty or unreadable message\n" +
                                         hugeRefused + "\n" + setAside[0] + "\n" + setAside[1] + "\n" +
                                         setAside[2]);
  EXPECT_EQ(entries(AuditAction::importFinished).back().details.at("not_mail"), "3");

  auto keeping = options();
  keeping.archivesFilesThatAreNotMail = true;
  IngestSummary kept = archive_->ingestAll(*importer, keeping);
  EXPECT_EQ(kept.added, 2);
  EXPECT_EQ(kept.duplicates, 1);
  EXPECT_EQ(kept.notMail, 0);
  EXPECT_EQ(kept.failed, 3);
  EXPECT_EQ(texts(kept.failures),
            (std::vector<std::string>{(folder / "empty.txt").string() + ": empty or unreadable message", hugeRefused,
                                      (folder / "scans/recording.mp4").string() + ": " + tooLarge}));
  expectStored({mail, "%PDF-1.4 a document"});
}

// No shape of a message refuses it: of fifty thousand empty MIME parts the first ones are
// listed, of a top-level header of two hundred thousand short lines the first fields, and
// the rest of each is counted and named. Only its size refuses a message, as soon as the
// mbox reader sees it grow past what the archive holds (the limit made small here), named
// by the file, its place there, its subject and date; the messages around it are stored.
TEST_F(ImportTest, ShapesAreStoredWithTheRestCountedAndOnlyAMessageTooLargeIsRefusedNamingItsPlace) {
  std::string parts = "Subject: parts\nContent-Type: multipart/mixed; boundary=b\n\n";
  for (int i = 0; i < 50'000; ++i) parts += "--b\n";
  parts += "--b--\n";
  std::string fields = "Subject: fields\n";
  for (int i = 0; i < 200'000; ++i) fields += "X-A: 1\n";
  fields += "\nbody\n";
  const std::int64_t limit = 2 << 20;
  std::string big = "Subject: too big\nDate: Tue, 14 Nov 2023 09:00:00 +0100\n\n";
  while (big.size() <= static_cast<std::size_t>(limit)) big += "a line of the scan's text\n";
  // Fifty-one Received lines: one more than the catalog writes rows of one name for, and
  // that one is named as a field not listed.
  std::string received = "Subject: relayed\n";
  for (int i = 0; i < 51; ++i) received += "Received: from relay" + std::to_string(i) + ".example.org\n";
  received += "\nbody\n";
  // Twenty-five thousand named recipients, over a megabyte in one field: every one is listed
  // whole, none cut.
  std::string recipients = "Subject: all hands\nTo: ";
  for (int i = 0; i < 25'000; ++i)
    recipients += (i ? ",\n " : "") + std::string("Person ") + std::to_string(i) + " <p" + std::to_string(i) +
                  "@example-company.com>";
  recipients += "\n\nHello all\n";
  // One line longer than the archive holds, counted as it is read, never held.
  const std::string longLine = "Subject: one long line\nDate: Tue, 14 Nov 2023 09:00:00 +0100\n\n" +
                               std::string(3 * static_cast<std::size_t>(limit), 'x') + "\n";
  const std::vector<std::string> mails{plainMessage("One", "Line\n", "\n"), parts, fields, big,
                                       plainMessage("Five", "Bye\n", "\n"), received, recipients, longLine,
                                       plainMessage("Nine", "Bye\n", "\n")};
  std::string mbox;
  for (const std::string& m : mails) {
    mbox += "From sender@example.org Tue Nov 14 10:00:00 2023\n" + m + "\n";
  }
  const auto path = scratch_.path() / "Parts.mbox";
  fileio::writeFileAtomically(path, mbox);
  MboxReader reader(path);
  reader.setLargestMessage(limit);
  IngestSummary summary = archive_->ingestAll(reader, options());
  EXPECT_EQ(summary.added, 7);
  EXPECT_EQ(summary.partlyListed, 3);
  EXPECT_EQ(summary.failed, 2);
  ASSERT_EQ(summary.failures.size(), 2u);
  for (const auto& [refusal, named] :
       {std::pair{summary.failures[0].text(), std::string(", message 4: the message \"too big\"")},
        {summary.failures[1].text(), std::string(", message 8: the message \"one long line\"")}}) {
    EXPECT_TRUE(refusal.starts_with(path.string() + named + " of Tue, 14 Nov 2023 09:00:00 +0100 is at least "))
        << refusal;
    EXPECT_TRUE(
        refusal.ends_with(" bytes, more than the 2097152 bytes a message of the archive can hold; it was not read"))
        << refusal;
  }
  const std::vector<std::string> notes = texts(summary.errors);
  for (const std::string& note :
       {path.string() + ", message 2: stored without 40000 of its parts listed, more than the archive lists of one "
                        "message; the text of those parts is not searched",
        // Of 200,001 fields the tree keeps 20,000 and the catalog gives 51 of those a row
        // (the Subject, and fifty of one name).
        path.string() + ", message 3: stored whole; beyond what the archive lists of one message, 0 parts, 0 "
                        "addresses and 199950 header fields are not listed",
        path.string() + ", message 6: stored whole; beyond what the archive lists of one message, 0 parts, 0 "
                        "addresses and 1 header fields are not listed"})
    EXPECT_NE(std::find(notes.begin(), notes.end(), note), notes.end()) << joinedTexts(summary.errors);
  const auto allHands = archive_->catalog().selectValue("SELECT id FROM message WHERE subject = 'all hands'").intValue();
  ASSERT_TRUE(allHands);
  const auto listed = archive_->catalog().message(*allHands);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->unlistedAddresses, 0);
  EXPECT_TRUE(listed->toAddresses && listed->toAddresses->ends_with(", Person 24999 <p24999@example-company.com>"));
  const auto id = archive_->catalog().selectValue("SELECT id FROM message WHERE subject = 'parts'").intValue();
  ASSERT_TRUE(id);
  const auto stored = archive_->catalog().message(*id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->unlistedParts, 40'000);
  expectStored({mails[0], parts, fields, mails[4], received, recipients, mails[8]});
}

enum class LargeShape { text, attachment, subject };

// A message of about `size` bytes: text lines, one attachment of random bytes in base64, or
// a Subject of words that fills it.
std::string largeMessage(std::size_t size, LargeShape shape, int number = 0) {
  if (shape == LargeShape::subject) {
    std::string raw = "From: big@example.org\r\nSubject: " + std::to_string(number);
    raw.reserve(size + 64);
    while (raw.size() < size) raw += " quarterly report";
    return raw + "\r\n\r\nSee the subject.\r\n";
  }
  std::string raw = "From: big@example.org\r\nSubject: large " + std::to_string(number) + "\r\n";
  if (shape == LargeShape::text) {
    raw += "Content-Type: text/plain; charset=utf-8\r\n\r\n";
    const std::string line = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tem\r\n";
    raw.reserve(size + line.size());
    for (std::size_t i = 0; raw.size() < size; ++i) raw += std::to_string(i % 10) + line;
    return raw;
  }
  raw += "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nsee the scan\r\n"
         "--b\r\nContent-Type: application/octet-stream; name=scan.bin\r\nContent-Transfer-Encoding: base64\r\n"
         "Content-Disposition: attachment; filename=scan.bin\r\n\r\n";
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::mt19937_64 random(static_cast<std::uint64_t>(size) + static_cast<std::uint64_t>(number));
  raw.reserve(size + 200);
  while (raw.size() < size) {
    for (int i = 0; i < 76; ++i) raw += alphabet[random() % 64];
    raw += "\r\n";
  }
  raw += "--b--\r\n";
  return raw;
}

// Makes its messages as they are asked for, so that only the import holds them.
class MadeOnDemand final : public MessageImporter {
 public:
  MadeOnDemand(int count, std::function<Bytes(int)> make) : count_(count), make_(std::move(make)) {}
  std::string displayName() const override { return "made on demand"; }
  std::int64_t estimatedCount() const override { return count_; }
  void forEachMessage(const Body& body) const override { forEachMessage(body, [](const std::string&) {}); }
  void forEachMessage(const Body& body, const MessageImporter::Unreadable&) const override {
    for (int i = 0; i < count_; ++i)
      if (!body(item(make_(i), "INBOX", "made/" + std::to_string(i)))) return;
  }

 private:
  int count_;
  std::function<Bytes(int)> make_;
};

TEST_F(ImportTest, ALargeMessageCostsAtMostThreeTimesItsSize) {
  // An import holds a message once, plus what one step of its preparation makes of it at
  // a time (its attachment decoded, a compressed form), plus a fixed amount. A text body is
  // decoded only as far as the list's preview and the index read it. An attachment that
  // does not compress is kept as it was decoded: no encoder's output grows to its size
  // beside it, and the smallest effort's look for distant repeats takes half its size. A
  // batch adds what is read ahead of the preparation and prepared ahead of the commits,
  // each up to 16 MiB or one message larger than that.
  struct Row {
    const char* name;
    std::size_t size;
    int count;
    LargeShape shape;
    CompressionEffort effort;
    std::uint64_t copies;
    bool fromMbox = false;  // read from an mbox file rather than handed over
    std::uint64_t beside = 0;  // what the row may take beside the fixed amount
  };
  // A Subject longer than the value a header field keeps is cut at a megabyte: what is made
  // of it (the list's columns, the thread key, the search index, which writes its words
  // out) costs what a megabyte of subject costs, some 30 MB, not the message's size again.
  constexpr std::uint64_t subjectCut = std::uint64_t{32} << 20;
  const std::vector<Row> rows{
      {"32 MB of text", 32'000'000, 1, LargeShape::text, CompressionEffort::balanced, 3},
      {"32 MB attachment", 32'000'000, 1, LargeShape::attachment, CompressionEffort::balanced, 2},
      {"32 MB attachment, smallest effort", 32'000'000, 1, LargeShape::attachment, CompressionEffort::smallest, 3},
      {"6 messages of 8 MB", 8'000'000, 6, LargeShape::attachment, CompressionEffort::balanced, 3},
      {"32 MB attachment in an mbox file", 32'000'000, 1, LargeShape::attachment, CompressionEffort::balanced, 3, true},
      {"16 MB Subject", 16'000'000, 1, LargeShape::subject, CompressionEffort::balanced, 3, false, subjectCut},
      {"16 MB Subject, smallest effort", 16'000'000, 1, LargeShape::subject, CompressionEffort::smallest, 3, false,
       subjectCut},
  };
  constexpr std::uint64_t constant = std::uint64_t{32} << 20;
  constexpr std::uint64_t aheadOfCommits = std::uint64_t{32} << 20;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchFolder scratch;
    auto archive = createArchive(scratch.archive(), row.effort);
    const MadeOnDemand made(row.count, [&](int i) { return largeMessage(row.size, row.shape, i); });
    const std::filesystem::path mboxPath = scratch.path() / "Large.mbox";
    if (row.fromMbox)
      fileio::writeFileAtomically(mboxPath, "From big@example.org Tue Nov 14 10:00:00 2023\n" +
                                                largeMessage(row.size, row.shape) + "\n");
    const MboxReader mbox(mboxPath);
    const MessageImporter& source = row.fromMbox ? static_cast<const MessageImporter&>(mbox) : made;
    const std::uint64_t peak = testing::peakMemoryOf([&] { archive->ingestAll(source, options()); });
    const std::uint64_t bound = row.copies * static_cast<std::uint64_t>(row.size) + constant + row.beside +
                                (row.count > 1 ? aheadOfCommits : 0);
    std::printf("%-36s peak %6.1f MB, bound %6.1f MB\n", row.name, static_cast<double>(peak) / 1e6,
                static_cast<double>(bound) / 1e6);
    EXPECT_EQ(archive->catalog().stats().messages, row.count);
    EXPECT_LE(peak, bound);
  }
}

TEST(LooksLikeMail, HeaderFieldsInTheFirst64KiB) {
  EXPECT_FALSE(MailArchive::looksLikeMail(""));
  EXPECT_TRUE(MailArchive::looksLikeMail("\xEF\xBB\xBFSubject: hello\r\n\r\nbody"));
  EXPECT_TRUE(MailArchive::looksLikeMail("X-Other: 1\nDELIVERED-TO: a@b.c\n\nbody"));
  EXPECT_FALSE(MailArchive::looksLikeMail("X-Other: 1\nX-More: 2\n\nSubject: not a header\n"));
  EXPECT_FALSE(MailArchive::looksLikeMail("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"));
  std::string late = "X-Padding: " + std::string(70000, 'a') + "\nSubject: late\n\nbody";
  EXPECT_FALSE(MailArchive::looksLikeMail(late));
}

}  // namespace
}  // namespace vb
