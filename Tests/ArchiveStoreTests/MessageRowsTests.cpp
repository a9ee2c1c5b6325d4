// A message's catalog rows are the same whichever road brought it: the import, a rebuild
// from the packs, a merge into another archive, a conversion to another effort and the
// re-import of the archive's portable export. The
// shapes are those where the roads used to part: more parts and more addresses than the
// catalog lists, a chain of forwards whose attachments overlap, attachments cut out as
// blobs, HTML.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ArchiveStore/Core/MessageRows.h"
#include "ArchiveStore/Export/PortableExport.h"
#include "Foundation/StrictNumber.h"
#include "MailArchiveTestSupport.h"
#include "MailFormats/Import/PortableExportReader.h"
#include "Support/PeakHeap.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using namespace archivetest;

// The message row's columns that say where and how a road stored the record, not what the
// message is.
const std::set<std::string> storageColumns{"id",          "pack_id",      "pack_offset",  "block_member",
                                           "stored_size", "record_flags", "dictionary_id"};
// What the road that brought a message knew of it besides its bytes: when it was archived
// and where it came from.
const std::set<std::string> arrivalColumns{"ingested_at", "origin", "origin_source"};

std::string text(const SQLValue& value) {
  if (value.isNull()) return "NULL";
  if (value.kind() == SQLValue::Kind::blob) return "blob " + sha256Hex(value.bytesPayload());
  return *value.stringValue();
}

// Everything the catalog holds of one message, apart from where its record lies.
struct MessageRowsSeen {
  std::map<std::string, std::string> message;
  std::map<std::string, std::string> arrival;
  std::vector<std::string> attachments;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::string> indexTerms;
};

std::map<std::string, MessageRowsSeen> rowsOf(MailArchive& archive) {
  const Catalog& catalog = archive.catalog();
  std::map<std::string, MessageRowsSeen> out;
  for (const Row& row : catalog.select("SELECT * FROM message ORDER BY id")) {
    MessageRowsSeen seen;
    for (std::size_t i = 0; i < row.columns().size(); ++i) {
      const std::string& column = row.columns()[i];
      if (storageColumns.count(column)) continue;
      (arrivalColumns.count(column) ? seen.arrival : seen.message)[column] = text(row[static_cast<std::ptrdiff_t>(i)]);
    }
    const std::int64_t id = *row.integer("id");
    for (const Row& a : catalog.select(
             "SELECT a.filename, a.mime_type, a.section, a.size_encoded, a.size_decoded, a.content_hash, a.is_inline, "
             "a.transfer_encoding, b.hash AS blob, b.refcount FROM attachment a LEFT JOIN blob b ON b.id = a.blob_id "
             "WHERE a.message_id = ? ORDER BY a.id",
             {id})) {
      std::string line;
      for (const SQLValue& value : a.values()) line += text(value) + "|";
      seen.attachments.push_back(line);
    }
    for (const Row& h :
         catalog.select("SELECT name, value FROM message_header WHERE message_id = ? ORDER BY rowid", {id}))
      seen.headers.emplace_back(*h.string("name"), *h.string("value"));
    for (const Row& t : catalog.select(
             "SELECT col, offset, term FROM message_fts_terms WHERE doc = ? ORDER BY col, offset, term", {id}))
      seen.indexTerms.push_back(text(t["col"]) + ":" + text(t["offset"]) + ":" + text(t["term"]));
    out[*row.string("sha256")] = std::move(seen);
  }
  return out;
}

std::string header(const std::string& subject, const std::string& extra = "") {
  return "From: Anna Muster <anna@example.org>\r\nTo: Bob <bob@example.com>\r\nSubject: " + subject +
         "\r\nDate: Tue, 14 Nov 2023 10:00:00 +0100\r\nMessage-ID: <" + subject + "@example.org>\r\n"
         "References: <root@example.org> <" + subject + "-parent@example.org>\r\n" + extra + "MIME-Version: 1.0\r\n";
}

// One part more than a message's tree lists.
std::string manyParts() {
  std::string body;
  for (int i = 0; i < 10'001; ++i) body += "--p\r\nContent-Disposition: attachment\r\n\r\nx\r\n";
  return header("parts") + "Content-Type: multipart/mixed; boundary=\"p\"\r\n\r\n" + body + "--p--\r\n";
}

// More recipients than bring their allowance to a message's budget: every one is listed.
std::string manyRecipients() {
  std::string cc = "Cc: r0@x.io";
  for (int i = 1; i < 20'005; ++i) cc += ", r" + std::to_string(i) + "@x.io";
  return header("recipients", cc + "\r\n") + "Content-Type: text/plain\r\n\r\nTo everyone.\r\n";
}

// A message forwarded 15 times, each forward an attachment of the one before, the last
// carrying a file: the outer forwards are large enough to be cut out as blobs, and each
// holds the next.
std::string forwardChain(int level = 0) {
  const std::string boundary = "f" + std::to_string(level);
  std::string out = header("forward-" + std::to_string(level)) + "Content-Type: multipart/mixed; boundary=\"" +
                    boundary + "\"\r\n\r\n--" + boundary + "\r\nContent-Type: text/plain\r\n\r\n" +
                    std::string(300, static_cast<char>('a' + level % 26)) + " forwarded\r\n--" + boundary + "\r\n";
  if (level < 15)
    out += "Content-Type: message/rfc822\r\nContent-Disposition: attachment; filename=\"level-" +
           std::to_string(level + 1) + ".eml\"\r\n\r\n" + forwardChain(level + 1) + "\r\n";
  else
    out += "Content-Type: text/plain; name=\"deep.txt\"\r\nContent-Disposition: attachment; filename=\"deep.txt\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\nZGVlcCBpbnNpZGU=\r\n";
  return out + "--" + boundary + "--\r\n";
}

std::string withAttachments() {
  return header("attachments") +
         "Content-Type: multipart/mixed; boundary=\"m\"\r\n\r\n--m\r\nContent-Type: text/plain\r\n\r\nSee the "
         "contract.\r\n--m\r\nContent-Type: application/pdf; name=\"contract.pdf\"\r\nContent-Disposition: attachment; "
         "filename=\"contract.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
         base64Body(9000, 3) +
         "--m\r\nContent-Type: image/png\r\nContent-ID: <logo>\r\nContent-Transfer-Encoding: base64\r\n\r\n"
         "iVBORw0KGgo=\r\n--m--\r\n";
}

std::string html() {
  return header("html") +
         "Content-Type: text/html; charset=utf-8\r\n\r\n<html><body><p>Dear Bob,</p><p>the <b>Übergabe</b> is on "
         "Friday.</p></body></html>\r\n";
}

SourceMessage mail(const std::string& raw, Date internal = Date{1690000000},
                   MessageOrigin origin = MessageOrigin::received, std::optional<std::string> originSource = {}) {
  return SourceMessage(Bytes(raw), "INBOX", {MessageFlag::seen}, internal, std::nullopt, std::nullopt, origin,
                       std::move(originSource));
}

std::size_t blobRows(const MessageRowsSeen& rows) {
  return std::count_if(rows.attachments.begin(), rows.attachments.end(),
                       [](const std::string& a) { return a.find("|NULL|NULL|") == std::string::npos; });
}

struct Shape {
  const char* name;
  std::function<std::vector<SourceMessage>()> messages;
  // What makes the shape what it is, in the import's rows of its first message.
  std::function<void(const MessageRowsSeen&)> check;
  // The class the person chose at the import (and again at the re-import), in place of
  // the one the rules give.
  std::optional<RetentionClass> chosenClass = std::nullopt;
};

class MessageRowsRoads : public ::testing::TestWithParam<Shape> {};

TEST_P(MessageRowsRoads, EveryRoadGivesAMessageTheRowsItsImportGave) {
  ScratchFolder scratch;
  const Shape& shape = GetParam();
  const std::vector<SourceMessage> sources = shape.messages();
  auto archive = createArchive(scratch.archive());
  const IngestSummary summary =
      archive->ingestAll(MessageList(sources), MailArchive::IngestOptions("work", "mbox", std::nullopt, std::nullopt,
                                                                          std::nullopt, shape.chosenClass));
  ASSERT_EQ(summary.added, static_cast<std::int64_t>(sources.size()));
  const std::map<std::string, MessageRowsSeen> imported = rowsOf(*archive);
  ASSERT_EQ(imported.size(), sources.size());
  shape.check(imported.at(sha256Hex(sources.front().raw)));

  // Each road, compared row by row with the import. The rebuild reads neither when a
  // message was archived nor where it came from in its pack: the journal tells.
  struct Road {
    const char* name;
    bool knowsArrival;
    std::map<std::string, MessageRowsSeen> rows;
  };
  std::vector<Road> roads;
  ScratchFolder merged;
  {
    auto other = createArchive(merged.archive());
    ASSERT_EQ(other->merge(*archive, "auditor").messages, static_cast<std::int64_t>(sources.size()));
    roads.push_back({"merge", true, rowsOf(*other)});
  }
  const fs::path converted = scratch.path() / "Converted.vellumbox";
  ASSERT_EQ(archive->convert(converted, CompressionEffort::smallest, std::nullopt, "auditor").messages,
            static_cast<std::int64_t>(sources.size()));
  {
    MailArchive opened(converted);
    roads.push_back({"conversion", true, rowsOf(opened)});
  }
  // The re-import takes the message in anew: it is archived now, from the export.
  ScratchFolder reimported;
  {
    const fs::path exported = scratch.path() / "export";
    ASSERT_EQ(PortableExport(*archive).exportPortable(SearchQuery(), exported, PortableExport::Options(), {}).messages,
              static_cast<std::int64_t>(sources.size()));
    auto other = createArchive(reimported.archive());
    ASSERT_EQ(other
                  ->ingestAll(PortableExportReader(exported),
                              MailArchive::IngestOptions("Export", "portable", std::nullopt, std::nullopt,
                                                         exported.string(), shape.chosenClass))
                  .added,
              static_cast<std::int64_t>(sources.size()));
    roads.push_back({"re-import", false, rowsOf(*other)});
  }
  const MailArchive::RebuildProgress rebuilt = archive->rebuildCatalog();
  EXPECT_EQ(rebuilt.skipped, 0) << rebuilt.note.text();
  roads.push_back({"rebuild", false, rowsOf(*archive)});

  for (Road& road : roads) {
    ASSERT_EQ(road.rows.size(), imported.size()) << road.name;
    for (const auto& [hash, expected] : imported) {
      MessageRowsSeen& got = road.rows[hash];
      const std::string what = std::string(road.name) + ", message " + expected.message.at("subject");
      EXPECT_EQ(got.message, expected.message) << what;
      if (road.knowsArrival) EXPECT_EQ(got.arrival, expected.arrival) << what;
      EXPECT_EQ(got.attachments, expected.attachments) << what;
      EXPECT_EQ(got.headers, expected.headers) << what;
      EXPECT_EQ(got.indexTerms, expected.indexTerms) << what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MessageRowsRoads,
    ::testing::Values(
        Shape{"manyParts", [] { return std::vector{mail(manyParts())}; },
              [](const MessageRowsSeen& rows) { EXPECT_NE(rows.message.at("unlisted_parts"), "0"); }},
        Shape{"manyRecipients", [] { return std::vector{mail(manyRecipients())}; },
              [](const MessageRowsSeen& rows) {
                EXPECT_EQ(rows.message.at("unlisted_addresses"), "0");
                EXPECT_TRUE(rows.message.at("cc_addrs").ends_with(", r20003@x.io, r20004@x.io"));
                EXPECT_NE(rows.message.at("participants").find(" r20004@x.io "), std::string::npos);
              }},
        // Every forward and the file at the end has its row, the outermost pointing at its blob.
        Shape{"forwardChain", [] { return std::vector{mail(forwardChain())}; },
              [](const MessageRowsSeen& rows) {
                EXPECT_EQ(rows.attachments.size(), 16u);
                EXPECT_EQ(rows.message.at("attachment_count"), "16");
                EXPECT_EQ(blobRows(rows), 1u);
              }},
        // A blob and an inline picture; HTML; a message rebuilt from an Outlook store, whose
        // origin is part of its row; one without a mailbox date.
        Shape{"ordinary",
              [] {
                return std::vector{mail(withAttachments()), mail(html()),
                                   mail(html() + "Reconstructed.\r\n", Date{1690000100},
                                        MessageOrigin::reconstructed, "pst"),
                                   SourceMessage(Bytes(html() + "Undated.\r\n"), "INBOX", {}, std::nullopt,
                                                 std::nullopt, std::nullopt, MessageOrigin::received, std::nullopt)};
              },
              [](const MessageRowsSeen& rows) {
                ASSERT_EQ(rows.attachments.size(), 2u);
                EXPECT_EQ(blobRows(rows), 1u);
              }},
        // A class chosen at the import that the rules would not give, with a period of its
        // own: every road keeps it and its expiry.
        Shape{"chosenClass", [] { return std::vector{mail(html()), mail(withAttachments())}; },
              [](const MessageRowsSeen& rows) { EXPECT_EQ(rows.message.at("retention_class"), "leapcls"); },
              RetentionClass{"leapcls", "Chosen at import", 2, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// A message of many small parts, which the import stores with its parts counted, costs a
// rebuild what it cost the import: read whole, its tree took hundreds of bytes a part.
TEST(MessageRows, ARebuildReadsAMessageOfManyPartsWithinTheImportsBound) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  std::string raw = header("tiny parts") + "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
  for (int i = 0; i < 200'000; ++i) raw += "--b\n";
  raw += "--b--\n";
  ASSERT_EQ(archive->ingest(mail(raw), makeFolder(*archive)).kind, IngestOutcome::Kind::stored);
  const std::int64_t unlisted = archive->catalog().message(sha256Hex(raw))->unlistedParts;
  EXPECT_GT(unlisted, 0);
  const std::uint64_t peak = testing::peakMemoryOf([&] { archive->rebuildCatalog(); });
  EXPECT_LE(peak, 3 * raw.size() + (std::uint64_t{32} << 20)) << peak;
  EXPECT_EQ(archive->catalog().message(sha256Hex(raw))->unlistedParts, unlisted);
}

// The archived date comes from the caller, and the merge's journal entry carries it, so
// that the archive's record keeps when mail was first taken in.
TEST(MessageRows, AMergedMessageKeepsItsArchivedDateInItsRowAndItsJournalEntry) {
  ScratchFolder scratch, other;
  auto archive = createArchive(scratch.archive());
  ASSERT_EQ(archive->ingest(source(html()), makeFolder(*archive)).kind, IngestOutcome::Kind::stored);
  const Date archivedAt{1600000000.25};
  changeCatalogFile(scratch.archive(), [&](Catalog& catalog) {
    catalog.db().run("UPDATE message SET ingested_at = ?", {archivedAt});
  });
  auto into = createArchive(other.archive());
  ASSERT_EQ(into->merge(*archive, "auditor").messages, 1);
  EXPECT_EQ(into->catalog().message(sha256Hex(html()))->ingestedAt, archivedAt);
  std::optional<std::string> journalled;
  for (const AuditEntry& entry : journalEntries(*into))
    if (entry.action == AuditAction::messageIngested) journalled = entry.details.at("archived_at");
  EXPECT_EQ(journalled, formatFixed(archivedAt.secondsSince1970, 6));
}

}  // namespace
}  // namespace vb
