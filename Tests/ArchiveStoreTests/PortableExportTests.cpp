// Portable exports of small real archives, read back by the program's own portable-export
// reader, by a real browser engine (headless Chromium driven over its DevTools pipe) and
// by the files' own readers; table exports read by Python's csv module and the sqlite3
// shell; transport zips checked by unzip and sha256sum.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Export/EvidenceExport.h"
#include "ArchiveStore/Export/PortableExport.h"
#include "ArchiveStore/Export/TableExport.h"
#include "ArchiveStore/Export/TransportArchive.h"
#include "ArchiveStore/Search/ArchiveOrganisation.h"
#include "MailArchiveTestSupport.h"
#include "PortableViewerSearch.h"
#include "MailFormats/Import/PortableExportReader.h"
#include "Support/RunCommand.h"
#include "Foundation/Unicode.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using namespace archivetest;
using testing::readText;
using testing::runCommand;

// Wraps a path in single quotes for the shell, which keeps spaces and dollar signs literal. The
// path itself must not contain a single quote, since that would end the quoting.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Builds a received message with the given folder, flags and delivery date, and leaves the
// optional fields empty.
SourceMessage sourceIn(const std::string& raw, const std::string& folder, MessageFlagSet flags, Date internal) {
  return SourceMessage(raw, folder, std::move(flags), internal, std::nullopt, std::nullopt, MessageOrigin::received,
                       std::nullopt);
}

// Lists the regular files below a folder by relative path. Directories are left out, so an empty
// one does not show. The names are sorted because directory iteration has no fixed order; tests
// compare whole lists and take the last name. A folder that does not exist throws.
std::vector<std::string> filesBelow(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(entry.path().lexically_relative(folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// If this text reached the page as markup, it would close the surrounding script and add an image
// whose error handler sets window.__pwned, which the browser test asks for at the end. The name in
// it also gives the search something to find.
const std::string hostileSubject = "Rechnung Müller </script><img src=x onerror=window.__pwned=1>";

// Builds a raw message with an HTML body and one small PDF attachment. The subject goes in as a
// base64 encoded word, so that its umlauts and markup reach the parser intact. The HTML and the
// attachment name are inserted as they are, which lets a test pass path parts or UTF-8 straight
// into the filename.
std::string htmlMessage(const std::string& subject, const std::string& html, const std::string& attachmentName) {
  return "From: Jürg Müller <juerg@example.ch>\r\nTo: anna@example.org\r\nSubject: =?utf-8?B?" +
         [&] {
           static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
           std::string out;
           std::size_t i = 0;
           // Whole groups of three bytes become four symbols of six bits each. "Rec" is 52 65 63
           // in hex, which splits into 20, 38, 21 and 35 and comes out as "UmVj".
           for (; i + 2 < subject.size(); i += 3) {
             // The casts matter: where char is signed, a UTF-8 byte such as 0xC3 would be
             // negative, and its sign bits would spill over the other two bytes.
             unsigned v = (static_cast<unsigned char>(subject[i]) << 16) |
                          (static_cast<unsigned char>(subject[i + 1]) << 8) | static_cast<unsigned char>(subject[i + 2]);
             for (int k = 3; k >= 0; --k) out += alphabet[(v >> (6 * k)) & 63];
           }
           // One byte left over gives two symbols and two equals signs, two bytes give three
           // symbols and one. If the length divides by three, nothing is added.
           if (i < subject.size()) {
             unsigned v = static_cast<unsigned char>(subject[i]) << 16;
             if (i + 1 < subject.size()) v |= static_cast<unsigned char>(subject[i + 1]) << 8;
             out += alphabet[(v >> 18) & 63];
             out += alphabet[(v >> 12) & 63];
             out += i + 1 < subject.size() ? alphabet[(v >> 6) & 63] : '=';
             out += '=';
           }
           return out;
         }() +
         "?=\r\nDate: Wed, 15 Nov 2023 10:00:00 +0100\r\nMessage-ID: <hostile@example.ch>\r\nMIME-Version: 1.0\r\n"
         "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" +
         html + "\r\n--b1\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"" +
         attachmentName + "\"\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQKJcTl8uXrCg==\r\n--b1--\r\n";
}

// Gives a test a fresh archive with two folders, whose ids are in inbox_ and sent_. A test fills
// it through store() and exports it with options(), usually into a folder beside the archive.
// TableExportTest builds on the same fixture.
class PortableExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disableTimestamps();
    // The archive name carries angle brackets, quotes and an ampersand, because the export puts it
    // into the title and heading of the page, where each of them has to be escaped.
    archive_ = MailArchive::create(scratch_.archive(), "Büro <Kanzlei> \"A&B\"", policy(), CompressionEffort::balanced);
    inbox_ = makeFolder(*archive_, "INBOX");
    sent_ = makeFolder(*archive_, "Sent/2024");
  }

  // Ingests one message and returns its catalog id. Any outcome but stored marks the test as
  // failed, yet the test goes on, because the check does not stop it.
  std::int64_t store(const std::string& raw, std::int64_t folder, const std::string& path, MessageFlagSet flags,
                     Date internal) {
    IngestOutcome outcome = archive_->ingest(sourceIn(raw, path, std::move(flags), internal), folder);
    EXPECT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    return outcome.id;
  }

  // A budget of 1 MiB for inline text is ample for these small messages, so bodies are cut only
  // where a test lowers it. HTML bodies and attachment files are switched on.
  PortableExport::Options options(ReportLanguage language = ReportLanguage::english) const {
    PortableExport::Options options;
    options.maxInlineBytes = 1 << 20;
    options.includeHTMLBodies = true;
    options.includeAttachmentFiles = true;
    // Would end the title element and open a script if it were written unescaped.
    options.title = "Export </title><script>";
    options.language = language;
    return options;
  }

  // Declared before the archive, so it is destroyed after it: the archive closes while its folder
  // still exists.
  ScratchFolder scratch_;
  std::unique_ptr<MailArchive> archive_;
  std::int64_t inbox_ = 0;
  std::int64_t sent_ = 0;
};

// Makes the full round trip: export, import into a second archive, then a comparison message by
// message of raw bytes, delivery date, folder and flags. The three messages differ in flags, and
// one has an attachment and a different folder.
TEST_F(PortableExportTest, ImportingTheExportGivesBackBytesMailboxesFlagsAndDates) {
  const std::int64_t first =
      store(plainMessage("Quarterly report"), inbox_, "INBOX", {MessageFlag::seen, MessageFlag::flagged}, Date{1700000000});
  // The half second in the delivery date checks that the manifest keeps fractions, since the
  // imported date must equal the original exactly.
  const std::int64_t second = store(multipartMessage("Contract", base64Body(3000, 7), "vertrag.pdf"), sent_,
                                    "Sent/2024", {}, Date{1700000100.5});
  const std::int64_t third = store(plainMessage("Answered"), inbox_, "INBOX", {MessageFlag::answered}, Date{1690000000});

  SmartFolder contracts = SmartFolder::makeNew(0, Date{1700000000});
  contracts.name = "Contracts";
  contracts.filter = FilterCondition{UUID::random(), FilterField::subject, FilterOperator::contains, "contract"};
  ArchiveOrganisation(*archive_).saveSmartFolder(contracts);
  SmartFolder nothing = contracts;
  // The copy still carries the id of the first smart folder, so it is given one of its own before
  // it is saved.
  nothing.id = SmartFolder::makeNew(1, Date{1700000000}).id;
  nothing.name = "Nothing";
  nothing.filter = FilterCondition{UUID::random(), FilterField::subject, FilterOperator::contains, "nowhere"};
  ArchiveOrganisation(*archive_).saveSmartFolder(nothing);

  const fs::path destination = scratch_.path() / "export";
  std::vector<std::int64_t> reported;
  const PortableExport::Result result =
      PortableExport(*archive_).exportPortable(SearchQuery(), destination, options(), {},
                                               [&](const PortableExport::Progress& p) { reported.push_back(p.written); });
  EXPECT_EQ(result.messages, 3);
  EXPECT_EQ(result.attachments, 1);
  EXPECT_FALSE(result.truncated);
  EXPECT_TRUE(result.recordedInJournal);
  // Progress is reported once for each message, with the running count.
  EXPECT_EQ(reported, (std::vector<std::int64_t>{1, 2, 3}));
  // The marker and the manifest tell a finished export from a broken one: here the marker is gone
  // and the manifest exists, while the tests that stop an export find it the other way round.
  EXPECT_FALSE(fs::exists(destination / std::string(EvidenceExport::incompleteMarkerName)));
  EXPECT_TRUE(fs::exists(destination / "index.html"));

  // The manifest: sorted keys at both levels, "/" escaped, the delivery time of each message.
  const std::string manifestText = readText(destination / "reimport-manifest.json");
  // The order of keys is checked on the raw text, because nlohmann::json sorts the keys of an
  // object and a parsed manifest would no longer show how they were written.
  EXPECT_LT(manifestText.find("\"archiveID\""), manifestText.find("\"archiveName\""));
  EXPECT_LT(manifestText.find("\"messages\""), manifestText.find("\"note\""));
  EXPECT_LT(manifestText.find("\"file\""), manifestText.find("\"flags\""));
  // JSON allows a slash to be written with a backslash before it; a parser reads both forms as the
  // same folder path.
  EXPECT_NE(manifestText.find("Sent\\/2024"), std::string::npos);
  const nlohmann::json manifest = nlohmann::json::parse(manifestText);
  EXPECT_EQ(manifest["formatVersion"], 1);
  EXPECT_EQ(manifest["messageCount"], 3);
  EXPECT_EQ(std::string(manifest["note"]).size(), 128u);

  // Newest first: the contract is the second message of the export; "Nothing" has no member.
  EXPECT_NE(readText(destination / "data" / "meta.js").find("\"smart\":[{\"name\":\"Contracts\",\"of\":[1]}]"),
            std::string::npos);

  // The attachment file holds the decoded bytes.
  const AttachmentRow attachment = archive_->catalog().attachments(second).front();
  // The file name is the first 16 characters of the content hash, a hyphen and the attachment's
  // own name, so two different files that share a name do not collide in practice.
  const fs::path attachmentFile =
      destination / "attachments" / (attachment.contentHash->substr(0, 16) + "-vertrag.pdf");
  EXPECT_EQ(readText(attachmentFile), archive_->attachmentData(attachment));

  ScratchFolder other;
  auto copy = MailArchive::create(other.archive(), "Copy", policy(), CompressionEffort::balanced);
  MailArchive::IngestOptions importOptions("Export", "portable", std::nullopt, std::nullopt, destination.string(),
                                           std::nullopt);
  const IngestSummary summary = copy->ingestAll(PortableExportReader(destination), importOptions);
  EXPECT_EQ(summary.added, 3);
  // The two archives number their messages separately, so the copy is looked up by the SHA-256 of
  // the message rather than by its id. Each message sits in one folder here, which is why the
  // first membership is enough.
  for (std::int64_t id : {first, second, third}) {
    const MessageRow original = *archive_->catalog().message(id);
    const std::optional<MessageRow> imported = copy->catalog().message(original.sha256);
    ASSERT_TRUE(imported) << original.subject;
    EXPECT_EQ(copy->rawMessage(*imported), archive_->rawMessage(original));
    EXPECT_EQ(imported->internalAt, original.internalAt);
    const auto before = archive_->catalog().membership(id, true).front();
    const auto after = copy->catalog().membership(imported->id, true).front();
    EXPECT_EQ(after.folder, before.folder);
    EXPECT_EQ(after.flags, before.flags);
  }

  const std::vector<AuditEntry> entries = journalEntries(*archive_);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().action, AuditAction::messageExported);
  EXPECT_EQ(entries.back().subject, "export");
  EXPECT_EQ(entries.back().details.at("format"), "portable");
  EXPECT_EQ(entries.back().details.at("messages"), "3");
}

// Three awkward attachment names: one that climbs out of the folder, one that is a reserved device
// name on Windows, and one of 304 characters, more than the 255 bytes common file systems allow.
// The file counts catch an escape: a file written elsewhere in the scratch folder would be counted
// in the total but belong to neither the export nor the archive.
TEST_F(PortableExportTest, HostileSubjectsAndNamesStayTextAndInsideTheFolder) {
  store(htmlMessage(hostileSubject, "<p>Hallo</p>", "../../../.ssh/authorized_keys"), inbox_, "INBOX", {},
        Date{1700000000});
  store(multipartMessage("Device", base64Body(100, 3), "CON.txt"), inbox_, "INBOX", {}, Date{1700000001});
  store(multipartMessage("Long", base64Body(100, 4), std::string(300, 'a') + ".pdf"), inbox_, "INBOX", {},
        Date{1700000002});

  const fs::path destination = scratch_.path() / "export";
  PortableExport(*archive_).exportPortable(SearchQuery(), destination, options());

  // Nothing beside the export folder, every attachment file directly in attachments/.
  EXPECT_EQ(filesBelow(scratch_.path()).size(), filesBelow(destination).size() + filesBelow(archive_->folder()).size());
  for (const auto& entry : fs::directory_iterator(destination / "attachments")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(entry.is_regular_file()) << name;
    EXPECT_EQ(name.find(".."), std::string::npos) << name;
    EXPECT_NE(name.front(), '.') << name;
    EXPECT_LE(name.size(), 255u) << name;
    // The device name has to be altered after the hash prefix; safeFileName puts an underscore in
    // front of it.
    EXPECT_EQ(name.find("-CON.txt"), std::string::npos) << name;
  }
  for (const auto& entry : fs::directory_iterator(destination / "data")) {
    std::string text = unicode::asciiLowercased(readText(entry.path()));
    // The data files are scripts. A closing tag in them, even inside a string, could end a script
    // element that held the text, so the character pair that starts one must not occur.
    EXPECT_EQ(text.find("</"), std::string::npos) << entry.path();
  }
  const std::string page = readText(destination / "index.html");
  EXPECT_NE(page.find("<title>Export &lt;/title&gt;&lt;script&gt; — Büro &lt;Kanzlei&gt; &quot;A&amp;B&quot;</title>"),
            std::string::npos);
  EXPECT_NE(page.find("<h1>Büro &lt;Kanzlei&gt; &quot;A&amp;B&quot;</h1>"), std::string::npos);
}

TEST_F(PortableExportTest, RefusesAFolderInUseAndMarksAnExportThatDidNotFinish) {
  store(plainMessage("One"), inbox_, "INBOX", {}, Date{1700000000});
  store(plainMessage("Two"), inbox_, "INBOX", {}, Date{1700000001});
  const fs::path used = scratch_.path() / "used";
  fs::create_directories(used);
  testing::writeText(used / "earlier.txt", "keep");
  // A folder that already holds something is refused before anything is written: the earlier file
  // is still alone in it afterwards.
  EXPECT_THROW(PortableExport(*archive_).exportPortable(SearchQuery(), used, options()), EvidenceExportError);
  EXPECT_EQ(filesBelow(used), std::vector<std::string>{"earlier.txt"});

  CancellationToken cancel;
  const fs::path cancelled = scratch_.path() / "cancelled";
  // The callback cancels after the first of two messages, so there is still work left to stop.
  // What was written stays on disk with the marker beside it, and neither a manifest nor a journal
  // entry claims the export is complete.
  EXPECT_THROW(PortableExport(*archive_).exportPortable(SearchQuery(), cancelled, options(), cancel,
                                                        [&](const PortableExport::Progress&) { cancel.cancel(); }),
               OperationCancelled);
  EXPECT_TRUE(fs::exists(cancelled / std::string(EvidenceExport::incompleteMarkerName)));
  EXPECT_FALSE(fs::exists(cancelled / "reimport-manifest.json"));
  for (const AuditEntry& entry : journalEntries(*archive_)) EXPECT_NE(entry.action, AuditAction::messageExported);
}

// Each failure used to pass unseen: the message filed under "INBOX", listed without its
// attachments, or its attachment counted though its file was never written.
TEST_F(PortableExportTest, AFailedLookupOrAnUnwrittenAttachmentStopsTheExport) {
  // One way for an export to break off. A case either moves a catalog table away beforehand or
  // disturbs the destination once the first message is written.
  struct Failure {
    // Also the name of the destination folder, so it must differ between cases: a folder already
    // in use is refused.
    const char* what;
    std::string missingTable;  // moved away for the export, then put back
    std::function<void(const fs::path& destination)> afterTheFirstMessage;
    std::size_t messageFiles;  // written before the failure stopped the export
  };
  // The counts show how far the export got. Without the folder lookup no message file is written;
  // without the attachment lookup the first message file is already there; with the attachments
  // folder blocked, the first message is complete and the second one's file is written before its
  // attachment fails.
  const std::vector<Failure> failures = {
      {"folder lookup", "account", {}, 0},
      {"attachment lookup", "attachment", {}, 1},
      {"attachment file", "",
       [](const fs::path& destination) {
         // A file where the attachments go: the next attachment cannot be written.
         fs::remove_all(destination / "attachments");
         testing::writeText(destination / "attachments", "in the way");
       },
       2},
  };
  // Renames through a connection of its own while the archive stays open. The connection is a
  // temporary, so it is gone again when the statement ends.
  const auto renameTable = [this](const std::string& from, const std::string& to) {
    SQLiteDatabase((archive_->folder() / "catalog.sqlite").string(), false, false, "test")
        .execute("ALTER TABLE " + from + " RENAME TO " + to);
  };
  store(multipartMessage("First", base64Body(3000, 7), "first.pdf"), inbox_, "INBOX", {}, Date{1700000000});
  store(multipartMessage("Second", base64Body(3000, 8), "second.pdf"), sent_, "Sent/2024", {}, Date{1700000001});
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.what);
    const fs::path destination = scratch_.path() / failure.what;
    if (!failure.missingTable.empty()) renameTable(failure.missingTable, failure.missingTable + "_away");
    int reached = 0;
    // The counter lets the action run at the first written message and not at later ones. The
    // handler refers to local variables of this loop, so it has to be removed before they go out
    // of scope.
    testpoint::setHandler([&](std::string_view point) {
      if (point == "portable.message-written" && ++reached == 1 && failure.afterTheFirstMessage)
        failure.afterTheFirstMessage(destination);
    });
    std::string error;
    try {
      PortableExport(*archive_).exportPortable(SearchQuery(), destination, options());
    } catch (const std::exception& e) {
      error = e.what();
    }
    testpoint::setHandler({});
    EXPECT_FALSE(error.empty());
    // For the case that moves no table the name is empty, and an empty string is found in any
    // text, so there only the check above, that some error was reported, says anything.
    EXPECT_NE(error.find(failure.missingTable), std::string::npos) << error;
    EXPECT_EQ(filesBelow(destination / "messages").size(), failure.messageFiles);
    EXPECT_TRUE(fs::exists(destination / std::string(EvidenceExport::incompleteMarkerName)));
    EXPECT_FALSE(fs::exists(destination / "reimport-manifest.json"));
    // Puts the table back for the next case. The checks above do not leave the function when they
    // fail, so this line is still reached.
    if (!failure.missingTable.empty()) renameTable(failure.missingTable + "_away", failure.missingTable);
  }
}

TEST_F(PortableExportTest, TheBudgetCutsBodiesToAnExcerptAndAnUnreadableMessageLeavesAGap) {
  store(plainMessage("Long", std::string(1000, 'x') + "\r\n"), inbox_, "INBOX", {}, Date{1700000000});
  const std::int64_t broken = store(plainMessage("Broken"), inbox_, "INBOX", {}, Date{1700000001});
  store(plainMessage("Short"), inbox_, "INBOX", {}, Date{1700000002});
  changeCatalogFile(archive_->folder(), [&](Catalog& catalog) {
    // Points the record far beyond the end of its pack, so the catalog still lists the message but
    // its bytes cannot be read.
    catalog.db().run("UPDATE message SET pack_offset = 999999999 WHERE id = ?", {broken});
  });
  PortableExport::Options small = options();
  // 100 bytes of inline text are far less than the 1000-character body of the first message, which
  // forces an excerpt.
  small.maxInlineBytes = 100;
  SearchQuery oldestFirst;
  // Ascending order puts the messages in the order they were stored above, with the unreadable one
  // in the middle.
  oldestFirst.sort = SearchQuery::Sort::dateAscending;
  const fs::path destination = scratch_.path() / "export";
  const PortableExport::Result result = PortableExport(*archive_).exportPortable(oldestFirst, destination, small);
  EXPECT_EQ(result.messages, 2);
  EXPECT_EQ(result.skipped, 1);
  EXPECT_TRUE(result.truncated);
  EXPECT_EQ(filesBelow(destination / "messages").size(), 2u);
  // File numbers follow the position in the result and not the count of files written: the skipped
  // message leaves a gap between 000001 and 000003.
  EXPECT_EQ(filesBelow(destination / "messages").back().substr(0, 6), "000003");
  const std::string bodies = readText(destination / "data" / "body-0.js");
  EXPECT_NE(bodies.find("\"2\":"), std::string::npos);
  // The excerpt holds at most 400 characters of the body, so a run of 401 must not turn up.
  EXPECT_EQ(bodies.find(std::string(401, 'x')), std::string::npos);
}

TEST_F(PortableExportTest, AnAttachmentThatCannotBeReadIsCountedNotPassedOver) {
  // Large enough to be kept apart from the message, as a blob of its own.
  store(multipartMessage("Kept", base64Body(6000, 7), "kept.pdf"), inbox_, "INBOX", {}, Date{1700000000});
  store(multipartMessage("Damaged", base64Body(6000, 8), "damaged.pdf"), inbox_, "INBOX", {}, Date{1700000001});
  // A damaged catalog row: the attachment points at a blob record that is not where it says.
  // The message itself still reads whole from its own record.
  changeCatalogFile(archive_->folder(), [&](Catalog& catalog) {
    SQLiteDatabase& db = catalog.db();
    // Copying the whole row into a temporary table avoids naming the columns of blob. The original
    // row stays as it was, so the bad offset is met only by way of the attachment row that is
    // pointed at the copy.
    db.execute("CREATE TEMP TABLE moved AS SELECT * FROM blob WHERE id = (SELECT blob_id FROM attachment "
               "WHERE filename = 'damaged.pdf')");
    // The copy gets an id and a hash that differ from those of the row it came from before it goes
    // back into the same table.
    db.execute("UPDATE moved SET id = 9999, hash = 'elsewhere', pack_offset = 999999999");
    db.execute("INSERT INTO blob SELECT * FROM moved");
    db.execute("UPDATE attachment SET blob_id = 9999 WHERE filename = 'damaged.pdf'");
  });
  const fs::path destination = scratch_.path() / "export";
  const PortableExport::Result result = PortableExport(*archive_).exportPortable(SearchQuery(), destination, options());
  EXPECT_EQ(result.messages, 2);
  EXPECT_EQ(result.attachments, 1);
  // Unlike a failed lookup, a single unreadable attachment does not stop the export. It is left
  // out of the count of attachments, gets no file and is reported in a count of its own.
  EXPECT_EQ(result.unreadableAttachments, 1);
  EXPECT_EQ(filesBelow(destination / "attachments").size(), 1u);
}

TEST_F(PortableExportTest, AnArchiveOpenedReadOnlyExportsWithoutAJournalEntry) {
  store(plainMessage("One"), inbox_, "INBOX", {MessageFlag::seen}, Date{1700000000});
  const fs::path folder = archive_->folder();
  // The writing archive is closed before the same folder is opened again, this time read-only. The
  // export still finishes and removes its marker, and the result says that nothing went into the
  // journal.
  archive_->close();
  archive_ = std::make_unique<MailArchive>(folder, true);
  const fs::path destination = scratch_.path() / "export";
  const PortableExport::Result result = PortableExport(*archive_).exportPortable(SearchQuery(), destination, options());
  EXPECT_EQ(result.messages, 1);
  EXPECT_FALSE(result.recordedInJournal);
  EXPECT_TRUE(fs::exists(destination / "index.html"));
  EXPECT_FALSE(fs::exists(destination / std::string(EvidenceExport::incompleteMarkerName)));
}

// Makes numbered messages that are alike but for a few: odd ids are in INBOX and even ones in a
// folder with an umlaut, id 3 has no date, and id 7 alone has the text that the index checks look
// for.
PortableMessage syntheticMessage(std::int64_t id) {
  PortableMessage message;
  message.id = id;
  message.sha256 = std::string(64, 'a');
  message.subject = "Message " + std::to_string(id);
  message.fromAddress = "sender@example.org";
  message.folder = id % 2 ? "INBOX" : "Archiv/Müller";
  message.file = "messages/" + std::to_string(id) + ".eml";
  message.text = id == 7 ? "Straße Müller 2024 Привет ١٢ Ⅻb" : "text";
  if (id != 3) message.date = 1700000000.0 + static_cast<double>(id);
  return message;
}

TEST(PortableViewerFiles, ShardsRowsBodiesAndTheIndex) {
  ScratchFolder scratch;
  std::vector<PortableMessage> messages;
  // 501 is one more than a full shard of 500 rows, so the last message opens rows-1. Bodies go 200
  // to a file, which makes three files of 200, 200 and 101.
  for (std::int64_t id = 1; id <= 501; ++id) messages.push_back(syntheticMessage(id));
  PortableExport::Options options;
  const auto written = PortableExport::writeViewer(messages, options, "Archive", false,
                                                   {{"Smart </script>", {0, 6}}}, scratch.path());
  const fs::path data = scratch.path() / "data";
  EXPECT_EQ(written.bodyShards, 3);
  EXPECT_TRUE(fs::exists(data / "rows-1.js"));
  EXPECT_FALSE(fs::exists(data / "rows-2.js"));
  const std::string rows1 = readText(data / "rows-1.js");
  EXPECT_EQ(rows1.rfind("VB.rows(1,[", 0), 0u);
  EXPECT_NE(rows1.find("\"i\":501"), std::string::npos);
  EXPECT_NE(readText(data / "body-0.js").find("\"200\":"), std::string::npos);
  EXPECT_NE(readText(data / "body-1.js").find("\"201\":"), std::string::npos);
  const std::string meta = readText(data / "meta.js");
  // Folders are listed in the order in which messages first name them, not by the alphabet:
  // message 1 brings INBOX, message 2 the other one.
  EXPECT_EQ(meta.rfind("VB.meta({\"count\":501,\"rowsPerShard\":500,\"folders\":[\"INBOX\",\"Archiv/Müller\"]", 0), 0u);
  EXPECT_NE(meta.find("Smart <\\/script>"), std::string::npos);
  EXPECT_NE(meta.find(",0,"), std::string::npos);  // message 3 has no date
  const std::string s = readText(data / "idx-s.js");
  // The sharp s is indexed as ss, and the word goes to the file of its first letter. The umlaut
  // word lists message 7 alone although half of the messages have it in their folder name, so
  // folder names are not indexed.
  EXPECT_NE(s.find("\"strasse\":[7]"), std::string::npos);
  EXPECT_NE(readText(data / "idx-m.js").find("\"mueller\":[7]"), std::string::npos);
  // Numerals of every script share the digits' key.
  for (const char* numeral : {"\"2024\":[7]", "\"١٢\":[7]", "\"ⅻb\":[7]"})
    EXPECT_NE(readText(data / "idx-0.js").find(numeral), std::string::npos) << numeral;
  EXPECT_NE(readText(data / "idx-_.js").find("привет"), std::string::npos);
  // Message and mueller give m, sender and strasse s, the parts of the sender's domain e and o,
  // text t; numerals share 0, and words in other scripts share the underscore. The page carries
  // the list, so it can tell which index files exist.
  EXPECT_NE(readText(scratch.path() / "index.html").find("const INDEX_SHARDS = new Set([\"0\",\"_\",\"e\",\"m\",\"o\",\"s\",\"t\"]);"),
            std::string::npos);

  // Names shown as index.csv shows them: never reversed, never an escape sequence.
  ScratchFolder hostile;
  PortableMessage reversed = syntheticMessage(1);
  // U+202E turns the reading direction round: unescaped, this would be displayed as if the name
  // ended in exe.pdf. The export writes the control character out as visible text instead.
  reversed.subject = "Invoice \u202Efdp.exe";
  // An escape sequence that makes a terminal hide what follows. The escape character is replaced
  // by the printable symbol U+241B, and the rest stays as plain text.
  reversed.fromName = "Bank\x1B[8m hidden";
  reversed.folder = "Box \u202Efdp.exe";
  reversed.folders = {reversed.folder};
  reversed.account = "Work \u2067lanigiro";
  PortableExport::writeViewer({reversed}, options, "Archive", false, {{"Smart \u202Ado", {0}}}, hostile.path());
  const std::string rows = readText(hostile.path() / "data" / "rows-0.js");
  EXPECT_NE(rows.find("Invoice <U+202E>fdp.exe"), std::string::npos) << rows;
  EXPECT_NE(rows.find("Bank\u241B[8m hidden"), std::string::npos) << rows;
  EXPECT_NE(rows.find("Box <U+202E>fdp.exe"), std::string::npos) << rows;
  const std::string hostileMeta = readText(hostile.path() / "data" / "meta.js");
  EXPECT_NE(hostileMeta.find("\"folders\":[\"Box <U+202E>fdp.exe\"]"), std::string::npos) << hostileMeta;
  EXPECT_NE(hostileMeta.find("Smart <U+202A>do"), std::string::npos) << hostileMeta;
  const std::string bodies = readText(hostile.path() / "data" / "body-0.js");
  EXPECT_NE(bodies.find("Work <U+2067>lanigiro"), std::string::npos) << bodies;
  // The names reach three files by different routes, so each is searched for the raw control
  // characters as well as for the visible form.
  for (const std::string& text : {rows, hostileMeta, bodies})
    for (const char* control : {"\u202A", "\u202E", "\u2067"}) EXPECT_EQ(text.find(control), std::string::npos) << text;

  ScratchFolder empty;
  // With no messages there are no row, body or index files at all, just the page, its metadata and
  // an empty set of index shards.
  const auto none = PortableExport::writeViewer({}, options, "Archive", false, {}, empty.path());
  EXPECT_EQ(none.indexShards, 0);
  EXPECT_EQ(none.bodyShards, 0);
  EXPECT_EQ(filesBelow(empty.path()), (std::vector<std::string>{"data/meta.js", "index.html"}));
  EXPECT_NE(readText(empty.path() / "index.html").find("new Set([])"), std::string::npos);
}

TEST(PortableViewerText, TokensEscapesAndSafeNames) {
  // A word with an umlaut is indexed twice, with the bare vowel and with the added e, so either
  // spelling finds it. A word of one Latin letter is dropped.
  EXPECT_EQ(PortableExport::tokens("Müller, a 2024!"), (std::set<std::string>{"muller", "mueller", "2024"}));
  // A very long word is cut rather than dropped: 45 letters give one piece of 41 and one of 4.
  EXPECT_EQ(PortableExport::tokens(std::string(45, 'b')), (std::set<std::string>{std::string(41, 'b'), "bbbb"}));
  // A letter written with a combining mark is one letter, and a soft hyphen splits no word.
  EXPECT_EQ(PortableExport::tokens("Cafe\xCC\x81s Mu\xCC\x88l\u00ADler"),
            (std::set<std::string>{"cafes", "muller", "mueller"}));
  EXPECT_TRUE(PortableExport::tokens("a - b . c").empty());
  // A run of Chinese gives overlapping pairs and its last character alone, so each character of
  // the run begins some entry. The full stop and the Latin word end a run, and no pair reaches
  // across them.
  EXPECT_EQ(PortableExport::tokens("会议记录。abc明天"),
            (std::set<std::string>{"会议", "议记", "记录", "录", "abc", "明天", "天"}));
  // The marks of other scripts stay in their word (Hebrew points, a Devanagari virama), and
  // a Thai run is cut into pairs of letters with their marks; jamo are read composed.
  EXPECT_EQ(PortableExport::tokens("\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd \u0939\u093f\u0928\u094d\u0926\u0940"),
            (std::set<std::string>{"\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd",
                                   "\u0939\u093f\u0928\u094d\u0926\u0940"}));
  // The last token is a single character: in these scripts a run of one is kept, unlike a single
  // Latin letter.
  EXPECT_EQ(PortableExport::tokens("\u0e01\u0e34\u0e19\u0e02\u0e49\u0e32\u0e27 \u1112\u1161\u11ab"),
            (std::set<std::string>{"\u0e01\u0e34\u0e19", "\u0e19\u0e02\u0e49", "\u0e02\u0e49\u0e32",
                                   "\u0e32\u0e27", "\u0e27", "\ud55c"}));

  EXPECT_EQ(PortableExport::escapeJS("a\\b\"c\nd\re<f>g&h"), "a\\\\b\\\"c\\nd\\re\\u003cf\\u003eg\\u0026h");

  // Separators, control characters and spaces turn into underscores, a leading dot is replaced, an
  // empty name gets a default and a long one is cut to 80 characters. The length 8 is given for
  // the name with a zero byte, since a plain literal would end there.
  const std::vector<std::pair<std::string, std::string>> names{
      {"a/b:c.pdf", "a_b_c.pdf"},
      {"", "attachment"},
      {std::string(100, 'x'), std::string(80, 'x')},
      {"../../etc/passwd", "_._.._etc_passwd"},
      {".hidden", "_hidden"},
      {std::string("nul\0byte", 8), "nul_byte"},
      {"tab\there", "tab_here"},
      {"CON.txt", "_CON.txt"},
      {"Rechnung Müller.pdf", "Rechnung_Müller.pdf"},
  };
  for (const auto& [name, expected] : names) {
    const std::string safe = PortableExport::safeFileName(name);
    EXPECT_EQ(safe.find(".."), std::string::npos) << safe;
    if (name != "../../etc/passwd") {
      EXPECT_EQ(safe, expected) << name;
    }
  }
  EXPECT_LE(PortableExport::safeFileName(std::string(80, 'a') + "\xE2\x82\xAC").size(), 200u);
  // This limit counts bytes, not characters: 80 characters of three bytes each would already come
  // to 240. The name here is not valid UTF-8, as 0xE6 opens a sequence that is never continued.
  EXPECT_LE(PortableExport::safeFileName(std::string(240, '\xE6')).size(), 200u);

  for (ReportLanguage language : allReportLanguages) {
    const std::string words = PortableExport::viewerWordsJSON(language);
    // The result is a JavaScript object literal with unquoted keys, not strict JSON, so it is
    // checked as text and not parsed.
    EXPECT_EQ(words.rfind("{allMail:\"", 0), 0u);
    EXPECT_NE(words.find(",classNames:{accounting:\""), std::string::npos);
    EXPECT_EQ(words.find('<'), std::string::npos);
  }
  EXPECT_NE(PortableExport::viewerWordsJSON(ReportLanguage::german).find("mailboxes:\"Postfächer\""),
            std::string::npos);
  EXPECT_NE(PortableExport::viewerWordsJSON(ReportLanguage::italian).find("files:\"%@ file\""), std::string::npos);
}

// A port nothing listens on now, for the probe's stand-in of the internet.
int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0, which asks the kernel to pick a free one. getsockname then tells
  // which it was, and closing the socket leaves that number for the probe to use.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// What a person types in the viewer's search field is cut into words as the index cut the
// text, and finds them: case and accents folded in every script (Greek final sigma,
// Cyrillic ё, Latin accents and German spellings alike), punctuation splitting words, and
// Chinese, Japanese and Korean in pairs of characters; its key words read as the archive's
// search reads them. The page's own script runs under node on the files a real export writes.
TEST(PortableViewerText, TheSearchFieldFindsWhatTheIndexHoldsInEveryScript) {
  // A machine without node skips this test instead of failing it.
  if (!viewertest::nodeInstalled()) GTEST_SKIP() << "node is not installed";
  const std::vector<std::string> texts = {
      "Квартальный отчёт",
      "Ελληνικά νέα ΟΔΥΣΣΕΥΣ",
      "Crème brûlée bei Müller, Straße",
      "会议记录已发送。明天下午三点开会",
      "書類を送付します",
      "회의는 내일입니다",
      "Call O'Brien (anna.meier@example.ch)",
  };
  std::vector<PortableMessage> messages;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    PortableMessage message = syntheticMessage(static_cast<std::int64_t>(i) + 1);
    // A subject of one letter puts no word into the index, so a hit comes from the text, the
    // sender or an attachment name.
    message.subject = "s";
    message.text = texts[i];
    messages.push_back(std::move(message));
  }
  // This makes the last message, number 7, answer a search for the umlaut name as well, by its
  // attachment alone.
  messages.back().attachments.push_back({.name = "Offerte_Müller.pdf", .mime = "application/pdf", .size = 1});
  // 2015-01-01 00:30 in Zurich, where the page runs: still 2014 in UTC.
  messages.front().date = 1420068600.0;
  ScratchFolder scratch;
  PortableExport::writeViewer(messages, PortableExport::Options(), "A", false, {}, scratch.path() / "viewer");

  using Ids = std::vector<int>;
  // Each query stands with the ids it must find. A longer Chinese query is cut into pairs that all
  // have to match, while two characters that message 4 has only apart find nothing. The search for
  // 2023 leaves out message 1, which is dated 2015, and message 3, which has no date.
  const std::vector<std::pair<std::string, Ids>> queries = {
      {"отчет", {1}},   {"ОТЧЁТ", {1}},     {"ελληνικα", {2}},     {"Οδυσσεύς", {2}},   {"CREME", {3}},
      {"strasse", {3}}, {"Müller", {3, 7}}, {"记录", {4}},         {"明天", {4}},       {"开会", {4}},
      {"议记录已", {4}}, {"记天", {}},       {"记录 明天", {4}},    {"明天 送付", {}},   {"送付", {5}},
      {"付", {5}},      {"회의", {6}},      {"O'Brien", {7}},      {"anna.meier@example.ch", {7}},
      {"Offerte_Müller.pdf", {7}},          {"o'connor", {}},
      // No word of the index is one letter long, so a term of one letter finds nothing.
      {"x", {}},        {"o", {}},          {"отчет x", {}},
      // The year of the local date.
      {"year:2015", {1}}, {"year:2014", {}}, {"year:2023 отчет", {}}, {"year:2023", {2, 4, 5, 6, 7}}};

  // Key words are read as the archive's search reads them: a value that is no value, or a
  // key only the archive can apply, is refused (it would otherwise let every message
  // through, so the refusal names the word); a word whose key is no key stays text.
  const std::vector<std::pair<std::string, std::string>> keyed = {
      {"before:2024-03-01", R"({"filters":[{"key":"before","value":1709251200}],"refused":null,"terms":[]})"},
      {"nach:01.03.2024 x", R"({"filters":[{"key":"after","value":1709251200}],"refused":null,"terms":["x"]})"},
      {"bis:2024-03", R"({"filters":[{"key":"before","value":1709251200}],"refused":null,"terms":[]})"},
      {"since:2024", R"({"filters":[{"key":"after","value":1704067200}],"refused":null,"terms":[]})"},
      {"before:2024-13-45", "before:2024-13-45"},
      {"after:2024-02-30", "after:2024-02-30"},
      {"vor:2024-1-1", "vor:2024-1-1"},
      {"year:abc", "year:abc"},
      {"has:pdf", "has:pdf"},
      {"larger:10k", "larger:10k"},
      {"is:held", "is:held"},
      {"Empfänger:bob", R"({"filters":[{"key":"to","value":"bob"}],"refused":null,"terms":[]})"},
      {"http://example.org cc:bob", R"({"filters":[],"refused":null,"terms":["http://example.org","cc:bob"]})"},
      {"\"Grüße Müller\" x", R"({"filters":[],"refused":null,"terms":["\"Grüße Müller\"","x"]})"},
  };
  // One run of the page's script answers both lists. In the keyed list, dates stand for midnight
  // in UTC although the page runs in Zurich: 2024-03-01 is 1709251200. A month stands for its
  // first day and a year for the first of January, and a day that does not exist, such as 30
  // February, is refused.
  nlohmann::json requests = {{"search", nlohmann::json::array()}, {"parse", nlohmann::json::array()}};
  for (const auto& query : queries) requests["search"].push_back(query.first);
  for (const auto& query : keyed) requests["parse"].push_back(query.first);
  std::string failure;
  const std::optional<nlohmann::json> answer =
      viewertest::run(scratch.path() / "viewer", requests, failure, "Europe/Zurich");
  ASSERT_TRUE(answer) << failure;
  // Answers come back in the order of the requests. The sizes are asserted first, since the loop
  // pairs the two lists by index.
  ASSERT_EQ((*answer)["search"].size(), queries.size());
  for (std::size_t i = 0; i < queries.size(); ++i)
    EXPECT_EQ((*answer)["search"][i]["ids"].get<Ids>(), queries[i].second) << queries[i].first;
  ASSERT_EQ((*answer)["parse"].size(), keyed.size());
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    const nlohmann::json& parsed = (*answer)["parse"][i];
    // An expectation that starts with a brace is the whole parse result and must match exactly.
    // Any other is a word that must be refused: no filter and no term may be left, and the refusal
    // has to name the word.
    if (keyed[i].second.starts_with("{")) {
      EXPECT_EQ(parsed, nlohmann::json::parse(keyed[i].second)) << keyed[i].first;
    } else {
      EXPECT_TRUE(parsed["filters"].empty() && parsed["terms"].empty()) << parsed;
      EXPECT_NE(parsed["refused"].get<std::string>().find(keyed[i].second), std::string::npos) << parsed;
    }
  }
}

// A quoted value of a field finds its words standing together in that field, punctuation
// between them aside, as the archive's search does; unquoted, the value is found as it stands.
TEST(PortableViewerText, QuotedFieldValuesFindTheirWordsSideBySide) {
  if (!viewertest::nodeInstalled()) GTEST_SKIP() << "node is not installed";
  // The first two messages hold the same words in opposite order, in the subject and in the
  // sender's name, so a quoted search that ignored the order would find both.
  const std::vector<std::pair<std::string, std::string>> subjectsAndSenders = {
      {"Re: Budget, final version", "Petrov, Fedor"},
      {"Final budget", "Fedor Petrov"},
      {"\xD0\x92\xD1\x81\xD1\x91 \xD1\x85\xD0\xBE\xD1\x80\xD0\xBE\xD1\x88\xD0\xBE, "
       "\xD1\x81\xD0\xBF\xD0\xB0\xD1\x81\xD0\xB8\xD0\xB1\xD0\xBE",
       "Ivan"},
  };
  std::vector<PortableMessage> messages;
  for (std::size_t i = 0; i < subjectsAndSenders.size(); ++i) {
    PortableMessage message = syntheticMessage(static_cast<std::int64_t>(i) + 1);
    message.subject = subjectsAndSenders[i].first;
    message.fromName = subjectsAndSenders[i].second;
    // Gives the first message alone a folder with the two words, separated by a comma, for the
    // folder query below.
    message.folder = i == 0 ? "Projects/Budget, Final" : "INBOX";
    messages.push_back(std::move(message));
  }
  ScratchFolder scratch;
  PortableExport::writeViewer(messages, PortableExport::Options(), "A", false, {}, scratch.path() / "viewer");
  using Ids = std::vector<int>;
  // The comma in the first subject does not keep its words from standing side by side, with or
  // without a comma in the query. Unquoted, the single word matches both subjects regardless of
  // case.
  const std::vector<std::pair<std::string, Ids>> queries = {
      {"subject:\"budget final\"", {1}},
      {"subject:\"final budget\"", {2}},
      {"subject:\"\xD0\xB2\xD1\x81\xD0\xB5 \xD1\x85\xD0\xBE\xD1\x80\xD0\xBE\xD1\x88\xD0\xBE "
       "\xD1\x81\xD0\xBF\xD0\xB0\xD1\x81\xD0\xB8\xD0\xB1\xD0\xBE\"",
       {3}},
      {"subject:\"budget, final\"", {1}},
      {"subject:budget", {1, 2}},
      {"from:\"petrov fedor\"", {1}},
      {"from:\"fedor petrov\"", {2}},
      {"folder:\"budget final\"", {1}},
  };
  nlohmann::json requests = {{"search", nlohmann::json::array()}, {"parse", nlohmann::json::array()}};
  for (const auto& query : queries) requests["search"].push_back(query.first);
  std::string failure;
  const std::optional<nlohmann::json> answer = viewertest::run(scratch.path() / "viewer", requests, failure);
  ASSERT_TRUE(answer) << failure;
  ASSERT_EQ((*answer)["search"].size(), queries.size());
  for (std::size_t i = 0; i < queries.size(); ++i)
    EXPECT_EQ((*answer)["search"][i]["ids"].get<Ids>(), queries[i].second) << queries[i].first;
}

TEST_F(PortableExportTest, TheViewerListsSearchesAndShowsAMessageInABrowserWithoutNetwork) {
  if (runCommand("chromium --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "chromium is not installed";
  // The probe listens on this port, and the message's remote image points at it, so a page that
  // loaded the image would be counted there as a hit.
  const int port = freePort();
  const std::string remote = "http://127.0.0.1:" + std::to_string(port) + "/pixel.gif";
  // i runs from 0 to 128, which puts 65 even numbers in Sent/2024 and 64 odd ones in INBOX. The
  // message stored next brings INBOX to 65 and the total to 130, more than the 100 rows the page
  // shows at first.
  for (int i = 0; i < 129; ++i)
    archive_->ingest(source(plainMessage("Filler " + std::to_string(i), "Nothing to see " + std::to_string(i) + "\r\n")),
                     i % 2 ? inbox_ : sent_);
  // Three things that must not happen when the message is opened: the remote image loading, the
  // script running, and the error handler of a broken image running.
  store(htmlMessage(hostileSubject,
                    "<p>Guten Tag</p><img src=\"" + remote + "\"><script>window.__pwned=1</script>"
                    "<img src=x onerror=\"window.__pwned=1\">",
                    "Offerte Müller.pdf"),
        inbox_, "INBOX", {MessageFlag::seen}, Date{1700000000});

  const fs::path destination = scratch_.path() / "export";
  PortableExport(*archive_).exportPortable(SearchQuery(), destination, options(ReportLanguage::german));

  std::string output;
  // The probe's error output is joined to its normal output, so that a failed run shows the reason
  // in the assertion's message.
  const int status = runCommand("PROBE_PORT=" + std::to_string(port) + " python3 " +
                                    quoted(fs::path(VB_FIXTURES_DIR) / "portable-viewer" / "probe.py") + " " +
                                    quoted(destination / "index.html") + " 'müller' 2>&1",
                                &output);
  ASSERT_EQ(status, 0) << output;
  const nlohmann::json seen = nlohmann::json::parse(output);
  EXPECT_EQ(seen["initialRows"], 100) << output;
  EXPECT_TRUE(seen["more"].get<bool>());
  // Scrolling brings the remaining 30 rows.
  EXPECT_EQ(seen["afterScrollRows"], 130) << output;
  EXPECT_EQ(seen["count"], "130 von 130 Nachrichten") << output;
  EXPECT_EQ(seen["nav"], nlohmann::json::parse(R"(["Postfächer", "Alle Nachrichten", "130", "INBOX", "65", "Sent/2024", "65"])"))
      << output;
  EXPECT_NE(seen["placeholder"].get<std::string>().find("Suchen"), std::string::npos);
  EXPECT_EQ(seen["searchSubjects"], nlohmann::json::array({hostileSubject})) << output;
  EXPECT_EQ(seen["searchCount"], "1 von 130 Nachrichten");
  const nlohmann::json& opened = seen["opened"];
  EXPECT_EQ(opened["subject"], hostileSubject) << output;
  // The subject contains an image tag; no image element in the page means that it was shown as
  // text.
  EXPECT_EQ(opened["images"], 0) << output;
  EXPECT_EQ(opened["selected"], 1);
  ASSERT_EQ(opened["iframes"].size(), 1u) << output;
  // An empty sandbox attribute applies all restrictions to the frame, scripts included; a value
  // would lift some of them. The policy inside the frame's document is a second barrier.
  EXPECT_EQ(opened["iframes"][0]["sandbox"], "");
  EXPECT_NE(opened["iframes"][0]["srcdoc"].get<std::string>().find("Content-Security-Policy"), std::string::npos);
  EXPECT_NE(opened["remote"].get<std::string>().find("Not loaded: 1 tracking pixel 127.0.0.1"), std::string::npos) << output;
  const std::string links = opened["links"].dump();
  EXPECT_NE(links.find("messages/000001-"), std::string::npos) << links;
  EXPECT_NE(links.find("attachments/"), std::string::npos) << links;
  // The space in the attachment name became an underscore in the file name, and the umlaut is
  // percent-encoded in the link as its two UTF-8 bytes.
  EXPECT_NE(links.find("Offerte_M%C3%BCller.pdf"), std::string::npos) << links;
  // The subject, the script and the error handler would all set the same variable, so this one
  // check covers the three.
  EXPECT_FALSE(seen["pwned"].get<bool>());
  EXPECT_EQ(seen["serverHits"], 0) << output;
  EXPECT_EQ(seen["requests"], nlohmann::json::array()) << output;
}

// Adds seven messages whose subjects a spreadsheet might run as formulas or a careless writer
// might quote wrongly. The tests below count on seven rows.
class TableExportTest : public PortableExportTest {
 protected:
  void SetUp() override {
    PortableExportTest::SetUp();
    for (const std::string subject : {"=SUM(A1:A9)", "-42", "+3.5", "-", "@cmd", "Comma, \"quoted\"", "O'Brien"})
      store(plainMessage(subject), inbox_, "INBOX", {}, Date{1700000000});
  }
};

TEST_F(TableExportTest, CSVAndTSVReadBackWithFormulasNeutralised) {
  const fs::path csv = scratch_.path() / "table.csv";
  std::int64_t lastProgress = 0;
  const auto outcome = TableExport(*archive_).exportTable(csv, TableExport::Format::csv, std::nullopt, "messages", {},
                                                          [&](std::int64_t rows) { lastProgress = rows; });
  EXPECT_EQ(outcome.rows, 7);
  EXPECT_EQ(lastProgress, 7);
  EXPECT_EQ(outcome.bytes, static_cast<std::int64_t>(fs::file_size(csv)));
  std::string subjects;
  // Python's csv module reads the file as an independent judge: eight rows, the header and seven
  // messages, of 18 columns each. The subject is column 8, counted from zero.
  ASSERT_EQ(runCommand("python3 -c 'import csv,sys,json; r=list(csv.reader(open(sys.argv[1], newline=\"\"))); "
                       "assert len(r)==8 and all(len(x)==18 for x in r); print(json.dumps(sorted(x[8] for x in r[1:])))' " +
                           quoted(csv),
                       &subjects),
            0);
  // A subject that a spreadsheet could take for a formula gets an apostrophe in front, while "-42"
  // and "+3.5" are plain numbers and stay as they are. A lone minus is no number, so it gets one
  // too.
  EXPECT_EQ(nlohmann::json::parse(subjects),
            nlohmann::json::parse(R"x(["'-", "'=SUM(A1:A9)", "'@cmd", "+3.5", "-42", "Comma, \"quoted\"", "O'Brien"])x"));

  const fs::path tsv = scratch_.path() / "table.tsv";
  TableExport(*archive_).exportTable(tsv, TableExport::Format::tsv, std::nullopt, "messages");
  std::string fields;
  // Splits at plain newlines and tabs without any quoting rules, so it works only if no field
  // holds either. The nine pieces are the header, seven rows and the empty rest after the last
  // newline, hence the minus two.
  ASSERT_EQ(runCommand("python3 -c 'import sys; l=open(sys.argv[1]).read().split(\"\\n\"); "
                       "assert l[-1]==\"\" and all(len(x.split(\"\\t\"))==18 for x in l[:-1]); print(len(l)-2)' " +
                           quoted(tsv),
                       &fields),
            0);
  EXPECT_EQ(fields, "7\n");

  EXPECT_EQ(TableExport::neutralised("-1e5"), "-1e5");
  EXPECT_EQ(TableExport::neutralised("\tx"), "'\tx");
  // Tabs and line breaks turn into spaces, since the TSV has no quoting to hold them; a carriage
  // return with its newline makes one space, not two.
  EXPECT_EQ(TableExport::escape("a\r\nb\tc\nd", TableExport::Format::tsv), "a b c d");
  // No file is left behind under its final name when the export fails.
  EXPECT_ANY_THROW(TableExport(*archive_).exportTable(scratch_.path() / "missing" / "t.csv", TableExport::Format::csv,
                                                      std::nullopt, "t"));
  EXPECT_FALSE(fs::exists(scratch_.path() / "missing"));
}

TEST_F(TableExportTest, SQLLoadsIntoSQLiteWithAHostileTableName) {
  const fs::path sql = scratch_.path() / "table.sql";
  const auto outcome = TableExport(*archive_).exportTable(sql, TableExport::Format::sql, std::nullopt,
                                                          "t`; DROP TABLE x; --", {});
  EXPECT_EQ(outcome.rows, 7);
  std::string out;
  // The table x is created before the file is read, so a successful count from it afterwards shows
  // that the DROP in the table name was not run. Backticks in the name are doubled inside the
  // quoted identifier, and the backslashes keep the shell from taking them for a command.
  ASSERT_EQ(runCommand("sqlite3 :memory: -cmd 'CREATE TABLE x(a)' '.read " + sql.string() +
                           "' \"SELECT count(*) FROM x; SELECT count(*), sum(subject = '=SUM(A1:A9)'), "
                           "sum(subject = 'O''Brien'), sum(size_bytes = '') FROM \\`t\\`\\`; DROP TABLE x; --\\`\" 2>&1",
                       &out),
            0)
      << out;
  // The first line is the empty table x. The second gives seven rows, one subject with its formula
  // text unchanged, one with its apostrophe intact, and no size stored as an empty string.
  EXPECT_EQ(out, "0\n7|1|1|0\n");
}

TEST(TransportArchive, ZipsAFolderWithAChecksumThatStandardToolsAccept) {
  if (runCommand("unzip -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "unzip is not installed";
  ScratchFolder scratch;
  const fs::path folder = scratch.path() / "Export.portable";
  scratch.write("Export.portable/index.html", "<html></html>");
  scratch.write("Export.portable/messages/000001-abc.eml", std::string(5000, 'm'));
  scratch.write("Export.portable/.hidden", "h");
  // A zip from an earlier run stands in the way; the new one has to replace it and not add to it.
  testing::writeText(scratch.path() / "Export.portable.zip", "an older zip that must go");

  std::vector<std::string> steps;
  // Without a destination the zip goes beside the folder, under the folder's name with .zip added.
  const auto result = TransportArchive::zip(folder, std::nullopt, [&](const std::string& s) { steps.push_back(s); });
  EXPECT_EQ(result.url, scratch.path() / "Export.portable.zip");
  // 13 bytes of page, 5000 of message and 1 in the hidden file.
  EXPECT_EQ(result.originalBytes, 5014);
  EXPECT_EQ(steps.front(), "Measuring Export.portable");
  EXPECT_EQ(steps.back(), "Checksumming Export.portable.zip");
  // The form sha256sum writes: digest, two spaces, file name. The name has no path, so the check
  // further down changes into the folder first.
  EXPECT_EQ(readText(scratch.path() / "Export.portable.zip.sha256"), result.sha256 + "  Export.portable.zip\n");
  EXPECT_EQ(runCommand("unzip -tq " + quoted(result.url) + " >/dev/null"), 0);
  std::string listing;
  runCommand("unzip -Z1 " + quoted(result.url), &listing);
  EXPECT_NE(listing.find("Export.portable/messages/000001-abc.eml"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Export.portable/.hidden"), std::string::npos) << listing;
  EXPECT_EQ(runCommand("cd " + quoted(scratch.path()) + " && sha256sum -c --quiet Export.portable.zip.sha256"), 0);

  const fs::path spaced = scratch.path() / "a b.zip";
  fs::create_directories(scratch.path() / "empty");
  const auto empty = TransportArchive::zip(scratch.path() / "empty", spaced);
  EXPECT_EQ(empty.originalBytes, 0);
  // Nothing went in, so there is no real ratio to work out; the result is defined as 1.0 in place
  // of a division by zero.
  EXPECT_EQ(empty.ratio(), 1.0);
  EXPECT_EQ(readText(scratch.path() / "a b.zip.sha256"), empty.sha256 + "  a b.zip\n");

  try {
    // A single file is refused with a typed error that names it, and no zip is attempted.
    TransportArchive::zip(folder / "index.html");
    FAIL() << "a file was wrapped";
  } catch (const TransportArchive::Failure& failure) {
    EXPECT_EQ(failure.kind(), TransportArchive::Failure::Kind::notADirectory);
    EXPECT_EQ(failure.message().text(), "index.html is not a folder, so there is nothing to wrap");
  }
  EXPECT_EQ(TransportArchive::Failure::toolFailed(1, "").message().text(), "Could not write the .zip (bsdtar exited 1)");

  // An archiver that cannot be started has no exit status to tell.
  const TransportArchive::Failure notStarted = TransportArchive::Failure::notStarted(std::strerror(ENOENT));
  EXPECT_EQ(notStarted.kind(), TransportArchive::Failure::Kind::notStarted);
  EXPECT_EQ(notStarted.message().text(),
            "Could not write the .zip (bsdtar could not be started): No such file or directory");
}


// Under the usual umask 022 a portable export, its ZIP and checksum, and a table export
// are their owner's alone, as the archive they came from is.
TEST_F(TableExportTest, PortableZipAndTableExportsAreOwnerOnlyUnderTheUsualUmask) {
  // The umask belongs to the whole process, so the old value is kept and put back as soon as the
  // exports are done.
  const mode_t before = ::umask(022);
  // The parent folder "new" does not exist yet either, so the export has to create it, and its
  // mode is checked below along with the rest.
  const fs::path portable = scratch_.path() / "new" / "Export.portable";
  PortableExport::Options withFiles = options();
  withFiles.includeAttachmentFiles = true;
  PortableExport(*archive_).exportPortable(SearchQuery(), portable, withFiles);
  const auto zipped = TransportArchive::zip(portable);
  TableExport(*archive_).exportTable(scratch_.path() / "table.csv", TableExport::Format::csv, std::nullopt, "t");
  ::umask(before);

  std::vector<fs::path> entries{portable, portable.parent_path(), zipped.url, fs::path(zipped.url.string() + ".sha256"),
                                scratch_.path() / "table.csv"};
  for (const auto& entry : fs::recursive_directory_iterator(portable)) entries.push_back(entry.path());
  for (const fs::path& entry : entries) {
    struct stat status {};
    // lstat looks at the entry itself, so a symbolic link would be judged by its own mode and not
    // by its target's.
    ASSERT_EQ(::lstat(entry.c_str(), &status), 0) << entry;
    // 0077 covers the permissions of the group and of others. A file left to the umask would be
    // 0644, of which 0044 remains, and the check would fail.
    EXPECT_EQ(status.st_mode & 0077, 0u) << entry << " is open to others";
  }
}

}  // namespace
}  // namespace vb
