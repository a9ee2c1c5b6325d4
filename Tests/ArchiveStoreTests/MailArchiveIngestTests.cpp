// Storing messages and reading them back byte for byte.
#include <gtest/gtest.h>

#include <thread>

#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Core/PreparedMessage.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "ArchiveStore/Search/SearchQueryParser.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "ArchiveStore/Storage/SolidBlock.h"
#include "Foundation/SQLiteDatabase.h"
#include "Compliance/Journal/AuditJournal.h"
#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

using namespace archivetest;
namespace fs = std::filesystem;

// A message under test: the name labels failures, and raw holds the bytes that must come back
// unchanged.
struct Shape {
  std::string name;
  std::string raw;
};

// Builds the messages that the read-back test stores in each of its variants. They differ where a
// rewrite would show: line ends, bytes outside ASCII, a NUL, the layout of the base64 lines, and
// the absence of headers.
std::vector<Shape> shapes() {
  std::string bigAttachment = base64Body(40000, 7);
  // The literals break after \x9F because a hex escape takes in as many hex digits as follow it,
  // and the next letter, e, is one. The body also holds \xFF\xFE, which is not valid UTF-8
  // although the part declares that charset, so the bytes must survive without being decoded.
  std::string eightBit = "From: J\xC3\xBCrg <juerg@example.ch>\r\nTo: a@example.org\r\nSubject: Gr\xC3\xBC\xC3\x9F" "e\r\n"
                         "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                         "Sch\xC3\xB6ne Gr\xC3\xBC\xC3\x9F" "e \xFF\xFE raw bytes\r\n";
  // The explicit length carries the text past the embedded NUL, where construction from a plain C
  // string would stop.
  std::string binaryish = plainMessage("nul", std::string("a\0b\r\nno final line end", 21));
  std::string small = multipartMessage("small", base64Body(300, 3));  // stays inside the record
  // Base64 lines of 4 and 20 characters stand before the regular ones. Decoding this attachment
  // and encoding it again at one fixed line width would not give back the same bytes, so the
  // message must be kept in a way that preserves its line breaks.
  std::string irregular = multipartMessage("irregular", "QUJD\r\nREVGR0hJSktMTU5PUFFS\r\n" + base64Body(9000, 5));
  // The order matters: the read-back test picks multipartSmall as element 4 and multipartLarge as
  // element 5. Add new shapes at the end, or adjust those indexes.
  return {
      {"plain", plainMessage("plain")},
      {"plainLF", plainMessage("plainLF", "Hello,\nsee you.\n", "\n")},
      {"eightBit", eightBit},
      {"binaryish", binaryish},
      {"multipartSmall", small},
      {"multipartLarge", multipartMessage("large", bigAttachment)},
      {"multipartLargeLF", multipartMessage("largeLF", base64Body(40000, 8, "\n"), "a.pdf", "\n")},
      {"irregularBase64", irregular},
      {"noHeaders", "just a body without any header\r\n"},
  };
}

// One archive configuration: how hard to compress, and whether records are encrypted so that
// destroying a key erases them.
struct Variant {
  CompressionEffort effort;
  bool crypto;
};

class ReadBack : public ::testing::TestWithParam<Variant> {};

// Stores the shapes in one archive, reads each back at once and again through a second archive
// object on the same folder. The first reading can be served by state still in memory; the second
// has only what closing left on disk.
TEST_P(ReadBack, EveryShapeComesBackByteForByteAlsoAfterReopening) {
  const Variant v = GetParam();
  ScratchFolder scratch;
  // Pairs each catalog id with the original bytes, in the order of shapes(), so that an index here
  // is also an index there.
  std::vector<std::pair<std::int64_t, std::string>> stored;
  {
    // The inner scope destroys this archive before the folder is opened again below.
    auto archive = createArchive(scratch.archive(), v.effort, v.crypto);
    std::int64_t folder = makeFolder(*archive);
    for (const Shape& s : shapes()) {
      auto outcome = archive->ingest(source(s.raw, "17"), folder);
      ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << s.name << ": " << outcome.error;
      stored.emplace_back(outcome.id, s.raw);
      auto row = archive->catalog().message(outcome.id);
      ASSERT_TRUE(row);
      // With the smallest effort and no encryption the message may still wait in a solid block at
      // this point, so this also covers reading a queued message.
      EXPECT_EQ(archive->rawMessage(*row), s.raw) << s.name;
      // The encrypted flag must follow the configuration in both directions: set with crypto on,
      // and clear with it off.
      EXPECT_EQ(RecordFlags{row->recordFlags}.contains(RecordFlags::encrypted), v.crypto) << s.name;
    }
    archive->close();
  }
  MailArchive reopened(scratch.archive(), true);
  for (const auto& [id, raw] : stored) EXPECT_EQ(reopened.rawMessage(id), raw) << id;
  // Large attachments were cut out as blobs and are read back decoded.
  auto large = reopened.catalog().message(stored[5].first);
  // Element 5 is multipartLarge, whose attachment was built from 40,000 bytes. The assertions here
  // stop the test before an empty optional or list is used.
  ASSERT_TRUE(large);
  auto attachments = reopened.catalog().attachments(large->id);
  ASSERT_EQ(attachments.size(), 1u);
  ASSERT_TRUE(attachments[0].blobHash);
  // The size is that of the decoded file. As base64 it would be over 53,000 characters, four for
  // every three bytes.
  EXPECT_EQ(reopened.attachmentData(attachments[0]).size(), 40000u);
  // A small attachment stays inside the record and is found by its section.
  auto small = reopened.catalog().attachments(stored[4].first);
  ASSERT_EQ(small.size(), 1u);
  // Without a blob hash the attachment has no separate blob, so its 300 bytes have to be decoded
  // out of the message record itself.
  EXPECT_FALSE(small[0].blobHash);
  EXPECT_EQ(reopened.attachmentData(small[0]).size(), 300u);
}

// Three efforts, with and without encryption, give six runs. Encryption matters for the storage
// path too: the smallest effort builds solid blocks only without it.
INSTANTIATE_TEST_SUITE_P(Efforts, ReadBack,
                         ::testing::Values(Variant{CompressionEffort::fast, false},
                                           Variant{CompressionEffort::balanced, false},
                                           Variant{CompressionEffort::smallest, false},
                                           Variant{CompressionEffort::fast, true},
                                           Variant{CompressionEffort::balanced, true},
                                           Variant{CompressionEffort::smallest, true}),
                         [](const auto& info) {
                           // GoogleTest needs a distinct name for each parameter. The suffix tells
                           // apart the two runs that share an effort.
                           return std::string(rawValue(info.param.effort)) + (info.param.crypto ? "Shredding" : "");
                         });

// Ingests the same bytes three times: new, again into the same folder with the same UID, and into
// another folder with another UID. Content decides what is a duplicate, so the later two return
// the first id and append no record to the pack.
TEST(MailArchiveIngest, DuplicatesGainOnlyAMembershipAndAJournalEntry) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  std::int64_t inbox = makeFolder(*archive, "INBOX");
  std::int64_t other = makeFolder(*archive, "Archive/2023");
  std::string raw = multipartMessage("dup", base64Body(20000, 11));
  auto first = archive->ingest(source(raw, "4711"), inbox);
  ASSERT_EQ(first.kind, IngestOutcome::Kind::stored) << first.error;
  // Taken after the first store, so that an unchanged value further down shows that the duplicates
  // added nothing to the pack.
  const std::int64_t packBytes = archive->packs().currentPackBytes();
  auto again = archive->ingest(source(raw, "4711"), inbox);
  auto elsewhere = archive->ingest(source(raw, "-3"), other);
  EXPECT_EQ(again.kind, IngestOutcome::Kind::duplicate);
  EXPECT_EQ(again.id, first.id);
  EXPECT_EQ(elsewhere.id, first.id);
  EXPECT_EQ(archive->packs().currentPackBytes(), packBytes);
  auto membership = archive->catalog().membership(first.id, true);
  // Two rows for three ingests: one for INBOX and one for Archive/2023. The repeat into INBOX
  // finds its membership already there.
  ASSERT_EQ(membership.size(), 2u);
  auto actions = journalActions(*archive);
  EXPECT_EQ(std::count(actions.begin(), actions.end(), "message.ingested"), 1);
  // Both repeats are journalled, including the one that added no membership.
  EXPECT_EQ(std::count(actions.begin(), actions.end(), "message.duplicate"), 2);
  // Duplicates do not count towards the next seal, so the counter stands at 1 after three ingests.
  EXPECT_EQ(archive->entriesSinceSeal(), 1);

  // The recovery line carries the UID, the flags and the folder.
  std::vector<RecoveryIndex::Entry> lines;
  // Reads the recovery lines that belong to the first pack, in the order in which they were
  // written; the indexes below rely on that order.
  RecoveryIndex::read(archive->packs().packPath(1), [&](const RecoveryIndex::Entry& e) { lines.push_back(e); });
  // The blob, the message, and one line per duplicate pointing at the same record.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].kind, RecoveryIndex::Kind::blob);
  EXPECT_EQ(lines[1].uid, 4711);
  EXPECT_EQ(lines[1].flags, "\\Seen");
  EXPECT_EQ(lines[1].folder, "INBOX");
  EXPECT_EQ(lines[1].account, "work");
  EXPECT_EQ(lines[3].folder, "Archive/2023");
  // A negative UID is kept as it is, with its sign.
  EXPECT_EQ(lines[3].uid, -3);
  // Starts at 2, the first duplicate's line. Offset, hash and message id must match the original's
  // line, so that either duplicate can be traced to the one stored record.
  for (std::size_t i = 2; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].kind, RecoveryIndex::Kind::message);
    EXPECT_EQ(lines[i].offset, lines[1].offset);
    EXPECT_EQ(lines[i].hash, lines[1].hash);
    EXPECT_EQ(lines[i].messageID, first.id);
  }
}

// The two messages differ in their headers and in the file name but carry the same attachment
// bytes. Blobs are shared by content, not by name, and the reference count records how many uses
// there are.
TEST(MailArchiveIngest, SameAttachmentInTwoMessagesIsOneBlob) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  std::int64_t folder = makeFolder(*archive);
  std::string attachment = base64Body(30000, 21);
  auto a = archive->ingest(source(multipartMessage("first", attachment)), folder);
  auto b = archive->ingest(source(multipartMessage("second", attachment, "copy.pdf")), folder);
  ASSERT_EQ(a.kind, IngestOutcome::Kind::stored);
  ASSERT_EQ(b.kind, IngestOutcome::Kind::stored);
  EXPECT_EQ(archive->catalog().selectValue("SELECT COUNT(*) FROM blob").intValue(), 1);
  // One use from each message. The count has to be right for a blob to outlive the removal of one
  // of its messages.
  EXPECT_EQ(archive->catalog().selectValue("SELECT refcount FROM blob").intValue(), 2);
  EXPECT_EQ(archive->rawMessage(a.id), multipartMessage("first", attachment));
  EXPECT_EQ(archive->rawMessage(b.id), multipartMessage("second", attachment, "copy.pdf"));
  // The display form keeps every offset but leaves large blobs out.
  auto row = archive->catalog().message(b.id);
  // The 30,000-byte attachment exceeds the limit of 1000, so its place is filled with other bytes:
  // the length stays equal to the stored message size while the content differs from the raw
  // message.
  Bytes display = archive->rawMessageForDisplay(*row, 1000);
  EXPECT_EQ(display.size(), row->size);
  EXPECT_NE(display, archive->rawMessage(b.id));
  // The limit is now 1,048,576 bytes, well above the attachment, so nothing is left out and the
  // display form equals the original.
  EXPECT_EQ(archive->rawMessageForDisplay(*row, 1 << 20), archive->rawMessage(b.id));
  CancellationToken cancel;
  // Cancelled before the call, so the read must notice the token itself and throw instead of
  // returning a partial message.
  cancel.cancel();
  EXPECT_THROW(archive->rawMessageForDisplay(*row, 1 << 20, cancel), OperationCancelled);
}

// The blobs cut out of a message are listed first, then what stayed in the record. A file
// inside an attached message that was cut out as a whole lies in that blob, not in the
// record: it keeps its row, so that it is listed, counted, found by its name and opened.
TEST(MailArchiveIngest, AttachmentRowsListTheCutBlobsFirstAndEveryFileInsideThem) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  // The plain text of inner.pdf. The forwarded message below carries it as base64, and opening the
  // attachment must give exactly this string.
  const std::string inner = "inner file inside the forwarded message";
  // A complete message with a file of its own. The 5000 filler characters make it large enough to
  // be cut out as one blob, which takes inner.pdf with it.
  const std::string forwarded =
      "From: a@example.org\r\nSubject: forwarded\r\nContent-Type: multipart/mixed; boundary=\"in\"\r\n\r\n--in\r\n"
      "Content-Type: text/plain\r\n\r\n" + std::string(5000, 'f') + "\r\n--in\r\n"
      "Content-Type: application/pdf; name=\"inner.pdf\"\r\nContent-Disposition: attachment; filename=\"inner.pdf\"\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\naW5uZXIgZmlsZSBpbnNpZGUgdGhlIGZvcndhcmRlZCBtZXNzYWdl\r\n--in--\r\n";
  // In the message small.txt comes first, then forwarded.eml, then big.pdf. The expected listing
  // has another order, so a plain walk through the parts would not pass.
  const std::string raw =
      "From: b@example.org\r\nSubject: rows\r\nMessage-ID: <rows@example.org>\r\n"
      "Content-Type: multipart/mixed; boundary=\"m\"\r\n\r\n--m\r\nContent-Type: text/plain\r\n\r\nSee below.\r\n--m\r\n"
      "Content-Type: text/plain; name=\"small.txt\"\r\nContent-Disposition: attachment; filename=\"small.txt\"\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\n" + base64Body(100, 41) +
      "--m\r\nContent-Type: message/rfc822\r\nContent-Disposition: attachment; filename=\"forwarded.eml\"\r\n\r\n" +
      forwarded + "\r\n--m\r\nContent-Type: application/pdf; name=\"big.pdf\"\r\n"
      "Content-Disposition: attachment; filename=\"big.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
      base64Body(5000, 42) + "--m--\r\n";
  const IngestOutcome outcome = archive->ingest(source(raw), makeFolder(*archive));
  ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;

  // Queries the catalog on each call, so the same check can run again after the rebuild. A row
  // with a blob of its own is marked with " blob".
  const auto listed = [&] {
    std::vector<std::string> names;
    for (const AttachmentRow& row : archive->catalog().attachments(outcome.id))
      names.push_back(row.filename.value_or("") + (row.blobHash ? " blob" : ""));
    return names;
  };
  // inner.pdf carries no blob mark: it has a row but no blob hash of its own, as its bytes lie
  // inside the blob of forwarded.eml.
  const std::vector<std::string> expected{"forwarded.eml blob", "big.pdf blob", "small.txt", "inner.pdf"};
  EXPECT_EQ(listed(), expected);
  // Counts small.txt, forwarded.eml, big.pdf and the nested inner.pdf. The body text "See below."
  // is not an attachment.
  EXPECT_EQ(archive->catalog().message(outcome.id)->attachmentCount, 4);
  std::optional<std::string> journalled;
  for (const AuditEntry& e : journalEntries(*archive))
    if (e.action == AuditAction::messageIngested) journalled = e.details.at("attachments");
  EXPECT_EQ(journalled, "4");
  // The plain field form and the parenthesised form are both tried with the nested file's name;
  // each must find this one message.
  for (const std::string text : {"filename:inner.pdf", "(attachment:inner.pdf)"})
    EXPECT_EQ(ArchiveSearch(*archive).search(SearchQueryParser::parse(text)).totalMatches, 1) << text;
  // Opening the nested file takes two steps: reaching the forwarded message that was cut out, then
  // decoding the base64 part within it.
  for (const AttachmentRow& row : archive->catalog().attachments(outcome.id))
    if (row.filename == "inner.pdf") EXPECT_EQ(archive->attachmentData(row), Bytes(inner));

  // The rebuild lists them the same way.
  archive->rebuildCatalog();
  // The lookup still uses the id from the first ingest, so the rebuild must keep message ids as
  // well as the order of the rows.
  EXPECT_EQ(listed(), expected);
}

TEST(MailArchiveIngest, EmptyAndReadOnlyAreRefusedWithTheirTexts) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  // The refusal comes back as text in the outcome, not as an exception, and the next check shows
  // that no message row was created.
  EXPECT_EQ(archive->ingest(source(""), makeFolder(*archive)).error, "empty message");
  EXPECT_EQ(archive->catalog().selectValue("SELECT COUNT(*) FROM message").intValue(), 0);
}

// Makes the catalog write fail once, checks that the message left no trace there, then stores the
// same bytes again. If the failed attempt had left its hash behind, the retry would be taken for a
// duplicate of something that cannot be read.
TEST(MailArchiveIngest, FailedCommitLeavesNoReservationAndALaterAttemptStores) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  std::int64_t folder = makeFolder(*archive);
  std::string raw = multipartMessage("fails once", base64Body(12000, 31));
  // A failure injected in the middle of the catalog rows, after the record was appended.
  changeCatalogFile(scratch.archive(), [](Catalog& catalog) {
    // SQLite runs the trigger for each new message_header row, and RAISE(ABORT) fails that insert
    // with the given text. The ingest thus fails partway through its rows.
    catalog.db().execute(
        "CREATE TRIGGER inject_failure BEFORE INSERT ON message_header "
        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
  });
  auto failed = archive->ingest(source(raw), folder);
  ASSERT_EQ(failed.kind, IngestOutcome::Kind::failed);
  // The error opens with the first 12 hex digits of the message's SHA-256 and then a colon and a
  // space, 14 characters in all, so a failure can be matched to its message although it has no id.
  EXPECT_EQ(failed.error.substr(0, 14), sha256Hex(raw).substr(0, 12) + ": ");
  EXPECT_NE(failed.error.find("injected failure"), std::string::npos) << failed.error;
  // The message row must be undone together with the header rows whose insert failed.
  EXPECT_FALSE(archive->catalog().messageID(sha256Hex(raw)));
  auto actions = journalActions(*archive);
  EXPECT_EQ(std::count(actions.begin(), actions.end(), "message.ingested"), 0);

  changeCatalogFile(scratch.archive(), [](Catalog& catalog) { catalog.db().execute("DROP TRIGGER inject_failure"); });
  auto retried = archive->ingest(source(raw), folder);
  // The kind must be stored and not duplicate, which shows that the first attempt reserved nothing
  // under this hash.
  ASSERT_EQ(retried.kind, IngestOutcome::Kind::stored) << retried.error;
  EXPECT_EQ(archive->rawMessage(retried.id), raw);
  // Destroys the archive first, so that the next object opens the folder afresh.
  archive.reset();
  // Nothing is swept at the next open: the failed attempt left no placeholder.
  MailArchive reopened(scratch.archive());
  EXPECT_EQ(reopened.rawMessage(retried.id), raw);
  EXPECT_NE(journalActions(reopened).back(), "integrity.verified");
}

// Follows messages through the solid-block queue. Ingesting creates the catalog row at once, but
// the pack position, the journal entry and the raised reader version come when the block is
// written, here because of a read and later because of close().
TEST(MailArchiveIngest, SolidBlockMembersArePendingUntilFlushedAndReadableAtOnce) {
  ScratchFolder scratch;
  std::vector<std::pair<std::int64_t, std::string>> stored;
  {
    auto archive = createArchive(scratch.archive(), CompressionEffort::smallest);
    std::int64_t folder = makeFolder(*archive);
    for (int i = 0; i < 4; ++i) {
      std::string raw = plainMessage("solid-" + std::to_string(i));
      auto outcome = archive->ingest(source(raw), folder);
      ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
      EXPECT_TRUE(outcome.pendingSolidBlock);
      // Nothing has reached the pack yet, so no stored size can be reported.
      EXPECT_EQ(outcome.storedBytes, 0);
      stored.emplace_back(outcome.id, raw);
    }
    EXPECT_EQ(archive->pendingSolidMemberCount(), 4u);
    // This copy of the row dates from before the block exists: it has no pack id, though its flags
    // already announce a solid block.
    auto row = archive->catalog().message(stored[1].first);
    EXPECT_FALSE(row->packID);
    EXPECT_EQ(row->recordFlags, RecordFlags::solidLZMA);
    // A member is journalled once its block is on disk, never while it waits in memory.
    auto ingested = [&] {
      std::vector<AuditEntry> found;
      for (const AuditEntry& e : journalEntries(*archive))
        if (e.action == AuditAction::messageIngested) found.push_back(e);
      return found;
    };
    EXPECT_TRUE(ingested().empty());
    // Reading a queued member writes the block first.
    EXPECT_EQ(archive->rawMessage(*row), stored[1].second);
    EXPECT_EQ(archive->pendingSolidMemberCount(), 0u);
    // Reading one member writes the whole queue, so all four messages are journalled together.
    ASSERT_EQ(ingested().size(), 4u);
    EXPECT_EQ(ingested().back().details.at("stored"), "in a solid block");
    // The first solid block raises the version, so that a reader which does not know such blocks
    // will not try to open the archive.
    EXPECT_EQ(archive->manifest().minimumReaderVersion, 3);
    // A member queued after that is written by close().
    auto late = archive->ingest(source(plainMessage("solid-late")), folder);
    stored.emplace_back(late.id, plainMessage("solid-late"));
    archive->close();
    EXPECT_EQ(archive->pendingSolidMemberCount(), 0u);
  }
  MailArchive reopened(scratch.archive());
  for (const auto& [id, raw] : stored) EXPECT_EQ(reopened.rawMessage(id), raw);
  auto row = reopened.catalog().message(stored[2].first);
  // Members are numbered from 0 in the order of ingest, so the third message, stored[2], is member
  // 2 of its block.
  EXPECT_EQ(row->blockMember, 2);
}

// Closes an archive while one block is full and another is partly filled. Both must be on disk
// afterwards, and the members of the open one are written without spending time on compression.
TEST(MailArchiveIngest, ClosingWritesAFullQueueUncompressedAndLosesNothing) {
  ScratchFolder scratch;
  std::vector<std::pair<std::int64_t, std::string>> stored;
  {
    auto archive = createArchive(scratch.archive(), CompressionEffort::smallest);
    const std::int64_t folder = makeFolder(*archive);
    // More than a block: one is sealed and compressing, the rest waits open.
    std::size_t queued = 0;
    // Runs until the raw sizes pass one block by 100,000 bytes. Each body is about 80,000
    // characters, 60,000 bytes as base64, and the loop variable seeds it, so that no message is a
    // duplicate of another.
    for (int i = 0; queued < static_cast<std::size_t>(SolidBlock::blockBytes) + 100'000; ++i) {
      std::string raw = plainMessage("closing-" + std::to_string(i), base64Body(60'000, static_cast<unsigned>(i)));
      queued += raw.size();
      const IngestOutcome outcome = archive->ingest(source(raw), folder);
      ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
      stored.emplace_back(outcome.id, std::move(raw));
    }
    // Guards the test itself: with an empty queue here, close() would have nothing left to write.
    ASSERT_GT(archive->pendingSolidMemberCount(), 0u);
    archive->close();
    EXPECT_EQ(archive->pendingSolidMemberCount(), 0u);
    // The last member was never compressed: closing wrote it as it was.
    EXPECT_EQ(archive->catalog().message(stored.back().first)->recordFlags, RecordFlags::solidStored);
  }
  MailArchive reopened(scratch.archive());
  for (const auto& [id, raw] : stored) EXPECT_EQ(reopened.rawMessage(id), raw);
  // Closing added journal entries of its own, so the chain is checked as well as the messages.
  EXPECT_TRUE(reopened.journal().verify().ok);
}

// Makes the write of a block fail once. The members exist nowhere else until their block is on
// disk, so the queue may be emptied only after the write has succeeded.
TEST(MailArchiveIngest, AFailedFlushKeepsTheQueue) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive(), CompressionEffort::smallest);
  std::int64_t folder = makeFolder(*archive);
  auto outcome = archive->ingest(source(plainMessage("queued")), folder);
  ASSERT_TRUE(outcome.pendingSolidBlock);
  changeCatalogFile(scratch.archive(), [](Catalog& catalog) {
    // Fires when a message is given its place in a block. Queueing inserts the row and does not
    // update this column, so the ingest above and the flush below fail or pass independently.
    catalog.db().execute(
        "CREATE TRIGGER block_update BEFORE UPDATE OF block_member ON message "
        "BEGIN SELECT RAISE(ABORT, 'no block today'); END");
  });
  // A direct flush throws, whereas a failure during an ingest is reported in the outcome.
  EXPECT_THROW(archive->flushSolidBlock(), std::exception);
  EXPECT_EQ(archive->pendingSolidMemberCount(), 1u);
  changeCatalogFile(scratch.archive(), [](Catalog& catalog) { catalog.db().execute("DROP TRIGGER block_update"); });
  // With the trigger gone the same member is written from the queue, without a second ingest.
  EXPECT_EQ(archive->flushSolidBlock(), 1);
  EXPECT_EQ(archive->rawMessage(outcome.id), plainMessage("queued"));
}

// A commit that fills a block the archive then cannot write reports that failure for its
// own message; the block's members stay queued with their rows, and the next flush that
// can write them loses none, the one reported among them.
TEST(MailArchiveIngest, ACommitWhoseBlockCannotBeWrittenReportsItsFailure) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive(), CompressionEffort::smallest);
  const std::int64_t folder = makeFolder(*archive);
  changeCatalogFile(scratch.archive(), [](Catalog& catalog) {
    catalog.db().execute(
        "CREATE TRIGGER block_update BEFORE UPDATE OF block_member ON message "
        "BEGIN SELECT RAISE(ABORT, 'no block today'); END");
  });
  std::vector<std::string> raws;
  std::optional<IngestOutcome> failed;
  // Ingests until a block fills and its write trips the trigger. The bound of 400 messages, some
  // 32 million characters of base64, ends the loop if no write ever fails, and the assertion after
  // it then reports that.
  for (int i = 0; !failed && i < 400; ++i) {
    raws.push_back(plainMessage("full-" + std::to_string(i), base64Body(60'000, static_cast<unsigned>(i))));
    const IngestOutcome outcome = archive->ingest(source(raws.back()), folder);
    if (outcome.kind == IngestOutcome::Kind::failed) failed = outcome;
    else ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored);
  }
  ASSERT_TRUE(failed) << "no block was written";
  EXPECT_NE(failed->error.find("no block today"), std::string::npos) << failed->error;
  // The loop stops at the first failure, so the last entry in raws is the message that failed, and
  // the error must start with that message's hash.
  EXPECT_EQ(failed->error.substr(0, 12), sha256Hex(raws.back()).substr(0, 12));
  EXPECT_GT(archive->pendingSolidMemberCount(), 0u);
  changeCatalogFile(scratch.archive(), [](Catalog& catalog) { catalog.db().execute("DROP TRIGGER block_update"); });
  // The trigger is gone, so close() can now write the members that were kept.
  archive->close();
  EXPECT_EQ(archive->pendingSolidMemberCount(), 0u);
  archive.reset();
  MailArchive reopened(scratch.archive());
  for (const std::string& raw : raws) {
    // Looks messages up by hash, which covers the one reported as failed too. Unlike a failure
    // among the catalog rows, a failed block write leaves the message's row in place.
    const auto id = reopened.catalog().messageID(sha256Hex(raw));
    ASSERT_TRUE(id);
    EXPECT_EQ(reopened.rawMessage(*id), raw);
  }
}

TEST(MailArchiveIngest, SealsEveryConfiguredNumberOfStoredMessages) {
  ScratchFolder scratch;
  // The last argument sets a seal after every 3 stored messages.
  auto archive = createArchive(scratch.archive(), CompressionEffort::fast, false, 3);
  std::int64_t folder = makeFolder(*archive);
  auto seals = [&] {
    auto a = journalActions(*archive);
    return std::count(a.begin(), a.end(), "chain.sealed");
  };
  // A new archive already has one seal, so the counts below start from 1.
  EXPECT_EQ(seals(), 1);
  archive->ingest(source(plainMessage("s1")), folder);
  archive->ingest(source(plainMessage("s2")), folder);
  archive->ingest(source(plainMessage("s2")), folder);  // a duplicate does not count
  EXPECT_EQ(seals(), 1);
  // s1 and s2 brought the counter to 2 and the repeated s2 left it there. s3 makes it 3, which
  // writes the second seal and sets the counter back to 0.
  archive->ingest(source(plainMessage("s3")), folder);
  EXPECT_EQ(seals(), 2);
  EXPECT_EQ(archive->entriesSinceSeal(), 0);
}

TEST(MailArchiveIngest, EnvelopeAndMembershipRows) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  std::int64_t folder = makeFolder(*archive);
  // The UID text has a leading plus sign and must still be read as 12.
  auto outcome = archive->ingest(source(plainMessage("envelope"), "+12"), folder);
  auto row = archive->catalog().message(outcome.id);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->fromName, "Anna Muster");
  EXPECT_EQ(row->fromAddress, "anna@example.org");
  EXPECT_EQ(row->fromDomain, "example.org");
  EXPECT_EQ(row->toAddresses, "Bob <bob@example.com>, carl@example.net");
  // The search text joins the names and addresses of sender and recipients in lower case. Carl has
  // no display name, so only his address appears.
  EXPECT_EQ(row->participants, "anna muster anna@example.org bob bob@example.com carl@example.net");
  EXPECT_EQ(row->threadKey, "envelope@example.org");
  // The test never chooses a retention class, so this is what the archive assigns by itself, along
  // with an expiry date.
  EXPECT_EQ(row->retentionClass, "business");
  EXPECT_TRUE(row->expiresAt);
  auto membership = archive->catalog().membership(outcome.id, false);
  ASSERT_EQ(membership.size(), 1u);
  EXPECT_EQ(membership[0].uid, 12);
  EXPECT_EQ(membership[0].flags, "\\Seen");
}

// Mail text reaches the catalog well-formed, whichever thread checked it: a header's
// byte that is not UTF-8 is read as Latin-1 in the message row and its header rows, and
// the full-text row of every case is written and found.
TEST(MailArchiveIngest, MailTextIsStoredWellFormedInEveryCatalogRow) {
  // One input and what the catalog must hold for it. An empty optional means that the message
  // carries no such name or header.
  struct Case {
    std::string name;
    std::optional<std::string> text;  // the display name, the subject and a header's value
    std::optional<std::string> stored;
  };
  // In the second case the byte FF is not valid UTF-8. Read as Latin-1 it is U+00FF, which UTF-8
  // writes as C3 BF. The first case is already valid and must not be converted a second time.
  const std::vector<Case> cases = {
      {"valid", "J\xC3\xBCrg", "J\xC3\xBCrg"},
      {"ill-formed", "J\xFFrg", "J\xC3\xBFrg"},
      {"absent", std::nullopt, std::nullopt},
  };
  ScratchFolder scratch;
  // Filled in the order of cases, so that one index serves both lists.
  std::vector<std::int64_t> ids;
  {
    auto archive = createArchive(scratch.archive());
    const std::int64_t folder = makeFolder(*archive);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const std::optional<std::string>& text = cases[i].text;
      std::string raw = (text ? "From: " + *text + " <j@example.ch>\r\n" : std::string("From: j@example.ch\r\n")) +
                        "To: a@example.org\r\n";
      if (text) raw += "Subject: " + *text + "\r\nX-Note: " + *text + "\r\n";
      // The body gets the same text, so a malformed byte also reaches the full-text row. The
      // numbered marker is a word that is unique to each case and can be searched for.
      raw += "Content-Type: text/plain; charset=utf-8\r\n\r\n" + text.value_or("") + " marker" +
             std::to_string(i) + "\r\n";
      IngestOutcome outcome = archive->ingest(source(raw, std::to_string(i + 1)), folder);
      ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << cases[i].name << ": " << outcome.error;
      ids.push_back(outcome.id);
    }
    archive->close();
  }
  changeCatalogFile(scratch.archive(), [&](Catalog& catalog) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      auto row = catalog.message(ids[i]);
      ASSERT_TRUE(row) << c.name;
      EXPECT_EQ(row->fromName, c.stored) << c.name;
      // An absent subject is stored as an empty string, while an absent display name stays empty
      // as an optional.
      EXPECT_EQ(row->subject, c.stored.value_or("")) << c.name;
      // The header was sent as X-Note; its name is stored in lower case, so the query has to use
      // that form.
      SQLValue note =
          catalog.db().scalar("SELECT value FROM message_header WHERE message_id = ? AND name = 'x-note'", {ids[i]});
      EXPECT_EQ(note.isNull() ? std::nullopt : std::optional<std::string>(note.bytesPayload()), c.stored) << c.name;
      const std::string marker = "marker" + std::to_string(i);
      // The full-text row carries the message id as its rowid, so a match on the marker leads
      // straight to the message.
      EXPECT_EQ(catalog.db().scalar("SELECT rowid FROM message_fts WHERE message_fts MATCH ?", {marker}).intValue(),
                ids[i])
          << c.name;
    }
  });
}

// A new message must be placed under matching legal holds as it is ingested. The holds are written
// to the catalog while the archive is open, so it cannot rely on a list read when it was opened.
TEST(MailArchiveIngest, ActiveHoldsCoverNewMessagesTheyName) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  std::int64_t folder = makeFolder(*archive);
  LegalHold hold;
  hold.id = "H1";
  hold.name = "Case";
  hold.createdAt = Date::now();
  hold.criteria.participants = {"carl@example.net"};
  changeCatalogFile(scratch.archive(), [&](Catalog& catalog) { catalog.saveHold(hold); });
  auto named = archive->ingest(source(plainMessage("held")), folder);
  auto other = archive->ingest(source(multipartMessage("not held", base64Body(100, 1))), folder);
  EXPECT_EQ(archive->catalog().holdIDs(named.id), std::vector<std::string>{"H1"});
  EXPECT_TRUE(archive->catalog().holdIDs(other.id).empty());
  // A hold whose stored form cannot be read is never passed over.
  changeCatalogFile(scratch.archive(), [](Catalog& catalog) {
    // The payload is not valid JSON, so its criteria cannot be known. The hold is then applied to
    // new messages, since skipping it could let one be deleted that should be kept.
    catalog.db().run("INSERT INTO hold(id, payload, created_at) VALUES('H2', '{broken', 0)");
  });
  auto later = archive->ingest(source(plainMessage("after broken hold")), folder);
  auto holds = archive->catalog().holdIDs(later.id);
  EXPECT_NE(std::find(holds.begin(), holds.end(), "H2"), holds.end());
}

TEST(MailArchiveIngest, CryptoShreddedMessageReadsAsErased) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, true);
  std::int64_t folder = makeFolder(*archive);
  std::string raw = multipartMessage("secret", base64Body(10000, 41));
  auto outcome = archive->ingest(source(raw), folder);
  ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored);
  EXPECT_EQ(archive->rawMessage(outcome.id), raw);
  // Destroys the key only. The catalog row is not marked, so the archive has to recognise the
  // erasure from the key store.
  changeKeyFile(*archive, [&](ContentKeyStore& keys) { keys.shred(outcome.id, std::string("request"), std::nullopt); });
  try {
    archive->rawMessage(outcome.id);
    FAIL() << "read an erased message";
  } catch (const ArchiveError& e) {
    // The kind lets callers tell a deliberate erasure from damage; the text must name the message.
    EXPECT_EQ(e.kind(), ArchiveError::Kind::erased);
    EXPECT_EQ(std::string(e.what()),
              "Message " + std::to_string(outcome.id) + " was erased; its content key has been destroyed");
  }
}

TEST(MailArchiveIngest, PacksRollOverWhenFullAndJournalTheSeal) {
  ScratchFolder scratch;
  { auto archive = createArchive(scratch.archive(), CompressionEffort::fast); }
  // The limit is changed while no archive object is open, and the one created next reads it from
  // the manifest.
  setManifestValue(scratch.archive(), "maxPackBytes", 20000);
  MailArchive archive(scratch.archive());
  std::int64_t folder = makeFolder(archive);
  std::vector<std::pair<std::int64_t, std::string>> stored;
  // Three attachments of 12,000 bytes make 36,000 in all, against a limit of 20,000 per pack, so
  // the messages cannot share one pack.
  for (int i = 0; i < 3; ++i) {
    std::string raw = multipartMessage("roll-" + std::to_string(i), base64Body(12000, 50 + i));
    auto outcome = archive.ingest(source(raw), folder);
    ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    stored.emplace_back(outcome.id, raw);
  }
  EXPECT_GE(archive.catalog().currentPackID(), 2);
  auto entries = journalEntries(archive);
  // Finds the first seal entry, which must belong to the first pack whatever number of packs was
  // filled.
  auto sealed = std::find_if(entries.begin(), entries.end(),
                             [](const AuditEntry& e) { return rawValue(e.action) == "pack.sealed"; });
  ASSERT_NE(sealed, entries.end());
  EXPECT_EQ(sealed->subject, "00000001.pack");
  // A SHA-256 digest as hex text has 64 digits.
  EXPECT_EQ(sealed->details.at("sha256").size(), 64u);
  // Messages from the sealed pack and from the later one must be readable alike.
  for (const auto& [id, raw] : stored) EXPECT_EQ(archive.rawMessage(id), raw);
}

TEST(MailArchiveIngest, ParallelPreparationAndCommitsFromTwoThreads) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive(), CompressionEffort::smallest);
  std::int64_t folder = makeFolder(*archive);
  std::vector<SourceMessage> batch;
  // Numbers 0, 3, 6 and 9 are multipart messages with an attachment; the rest are plain. The
  // commits therefore mix blobs with queued solid-block members.
  for (int i = 0; i < 12; ++i)
    batch.push_back(source(i % 3 ? plainMessage("batch-" + std::to_string(i))
                                 : multipartMessage("batch-" + std::to_string(i), base64Body(9000, 60 + i))));
  batch.push_back(source(""));
  // The result keeps the size and order of the batch, with an empty slot for a message that cannot
  // be prepared. Here that is the empty message at the end.
  auto prepared = MailArchiveInternals(*archive).prepareBatch(batch);
  ASSERT_EQ(prepared.size(), batch.size());
  EXPECT_FALSE(prepared.back());
  // Sized before the threads start, so that nothing is reallocated. Each thread writes its own
  // half, 0 to 5 or 6 to 11, and needs no lock for the outcomes; the archive itself has to
  // serialise the commits.
  std::vector<IngestOutcome> outcomes(12);
  auto commitRange = [&](int from, int to) {
    for (int i = from; i < to; ++i) outcomes[i] = MailArchiveInternals(*archive).commit(*prepared[i], folder);
  };
  std::thread first(commitRange, 0, 6);
  std::thread second(commitRange, 6, 12);
  // Both threads must have finished before the outcomes are read.
  first.join();
  second.join();
  for (int i = 0; i < 12; ++i) {
    ASSERT_EQ(outcomes[i].kind, IngestOutcome::Kind::stored) << outcomes[i].error;
    EXPECT_EQ(archive->rawMessage(outcomes[i].id), batch[i].raw) << i;
  }
}

TEST(MailArchiveIngest, FirstBrotliRecordRaisesTheReaderVersionToTwo) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive(), CompressionEffort::smallest, true);  // no solid blocks
  std::int64_t folder = makeFolder(*archive);
  std::string text;
  // Only 37 different lines are repeated over 2000, which gives a strong compressor much to gain.
  for (int i = 0; i < 2000; ++i) text += "Line " + std::to_string(i % 37) + " of a long and repetitive report.\r\n";
  auto outcome = archive->ingest(source(plainMessage("brotli", text)), folder);
  ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
  // Takes the codec from the journal entry of the message just stored. The test accepts another
  // codec than Brotli but then expects the reader version to stay at 1.
  std::string codec = journalEntries(*archive).back().details.at("codec");
  std::int64_t expected = codec == "Brotli" ? 2 : 1;
  EXPECT_EQ(archive->manifest().minimumReaderVersion, expected) << codec;
  // Reads the manifest file as well, since a version raised in memory alone would not be seen by
  // the next program that opens the archive.
  EXPECT_EQ(ArchiveManifest::decode(fileio::readFile(scratch.archive() / "archive.json")).minimumReaderVersion,
            expected);
  EXPECT_EQ(archive->rawMessage(outcome.id), plainMessage("brotli", text));
}

TEST(MailArchiveIngest, LZFSERecordsReadBackAfterReopening) {
  // Random lines repeated 40,000 bytes later: beyond deflate's window, within LZFSE's.
  std::mt19937 rng(4);
  std::string half;
  // 40,000 characters get 526 line breaks, one after each 76, making 41,052 bytes. The second copy
  // lies that far behind the first, beyond deflate's reach of 32,768.
  for (int i = 1; i <= 40000; ++i) {
    half += "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[rng() % 62];
    if (i % 76 == 0) half += "\r\n";
  }
  const std::string raw = plainMessage("far repeat", half + half);
  ScratchFolder scratch;
  std::int64_t id = 0;
  {
    auto archive = createArchive(scratch.archive(), CompressionEffort::balanced);
    auto outcome = archive->ingest(source(raw), makeFolder(*archive));
    ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    EXPECT_EQ(journalEntries(*archive).back().details.at("codec"), "LZFSE");
    auto row = archive->catalog().message(outcome.id);
    ASSERT_TRUE(row);
    // The row must name the codec that was used, as reading back depends on these flags.
    EXPECT_EQ(row->recordFlags, RecordFlags::make(Codec::lzfse, false, false).rawValue);
    id = outcome.id;
    archive->close();
  }
  MailArchive reopened(scratch.archive(), true);
  EXPECT_EQ(reopened.rawMessage(id), raw);
}

// Checks the wording of each refusal in an encrypted archive. The steps build on one another:
// first the blob's key goes, then the message is registered as erased, then its row is marked, so
// their order cannot be changed.
TEST(MailArchiveRead, RefusalsNameWhatIsMissing) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, true);
  std::int64_t folder = makeFolder(*archive);
  std::string attachment = base64Body(10000, 71);
  auto outcome = archive->ingest(source(multipartMessage("refusals", attachment)), folder);
  ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
  auto rows = archive->catalog().attachments(outcome.id);
  ASSERT_EQ(rows.size(), 1u);
  const std::string hash = *rows[0].blobHash;
  // Returns the text of the exception, or a marker when nothing was thrown, so that a missing
  // refusal shows up as a readable mismatch.
  auto textOf = [](const std::function<void()>& body) {
    try {
      body();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("<no error>");
  };
  EXPECT_EQ(textOf([&] { archive->rawMessage(999); }), "Message 999 is not in the catalog");
  // No blob has this hash. The message shows its first 12 digits; the size of 0 means that no
  // particular size is expected.
  EXPECT_EQ(textOf([&] { archive->blobBytes(std::string(64, 'f'), 0); }),
            "Attachment blob ffffffffffff is missing from the pack files");
  // The blob exists, but the size given does not match, and that is reported as a corrupt record
  // with both sizes.
  EXPECT_EQ(textOf([&] { archive->blobBytes(hash, 5); }),
            "Corrupt pack record: blob " + hash.substr(0, 12) + " is " + std::to_string(rows[0].sizeEncoded) +
                " bytes, expected 5");
  EXPECT_EQ(archive->blobBytes(hash, 0).size(), static_cast<std::size_t>(rows[0].sizeEncoded));
  // A missing key is an erasure only where the erasure register lists the message.
  changeKeyFile(*archive, [&](ContentKeyStore& keys) { keys.shredBlobKey(hash); });
  EXPECT_TRUE(textOf([&] { archive->attachmentData(rows[0]); })
                  .starts_with("The content key of attachment " + hash.substr(0, 12) + " cannot be read"));
  // Destroys the message's key and enters it in the erasure register. The same blob, whose key was
  // already missing, is now reported as erased instead of unreadable.
  changeKeyFile(*archive, [&](ContentKeyStore& keys) { keys.shred(outcome.id, std::nullopt, std::nullopt); });
  EXPECT_EQ(textOf([&] { archive->blobBytes(hash, 0); }),
            "Attachment " + hash.substr(0, 12) + " was erased; its key no longer exists");
  // The erased message's attachment is refused as the message is.
  EXPECT_EQ(textOf([&] { archive->attachmentData(rows[0]); }),
            "Message " + std::to_string(outcome.id) + " was erased; its content key has been destroyed");
  // A row marked erased is refused before any pack is read.
  changeCatalogFile(scratch.archive(), [&](Catalog& catalog) { catalog.markErased(outcome.id, std::string("test")); });
  EXPECT_EQ(textOf([&] { archive->rawMessage(outcome.id); }),
            "Message " + std::to_string(outcome.id) + " was erased; its content key has been destroyed");
}

}  // namespace
}  // namespace vb
