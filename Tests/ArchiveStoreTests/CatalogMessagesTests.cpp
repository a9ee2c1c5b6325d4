/*
 * Checks how a catalog stores messages, header fields, attachments and full-text entries, and what
 * erasing a message leaves behind. Each test opens a new catalog in its own scratch folder, writes
 * through the catalog's methods and reads back through them or with plain SQL where the stored
 * form matters. A message is either inserted whole or reserved under a chosen id and completed
 * later; a solid-block member gets its pack location in a further step, and until then it counts
 * as incomplete. Headers, attachments and index entries hang on the message id, so the message has
 * to be inserted first.
 */
#include <gtest/gtest.h>

#include "ArchiveStore/Catalog/Catalog.h"
#include "CatalogTestSupport.h"

using namespace vb;
using namespace vb::catalogtest;

namespace {

class CatalogMessagesTest : public ::testing::Test {
 protected:
  // Must stay declared before catalog: members are built in this order and destroyed in reverse,
  // so the folder exists when the database is opened and outlives the connection.
  ScratchFolder scratch;
  Catalog catalog{scratch.file("catalog.sqlite"), false};

  // A NULL or non-integer result becomes -1, which no count can be, so the comparison in the test
  // fails instead of an empty optional being read.
  std::int64_t count(const std::string& sql, const SQLParameters& parameters = {}) {
    return catalog.db().scalar(sql, parameters).intValue().value_or(-1);
  }
  std::vector<std::pair<std::string, std::string>> headerRows(std::int64_t id) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Row& row : catalog.db().query("SELECT name, value FROM message_header WHERE message_id = ? "
                                             "ORDER BY rowid",
                                             {id}))
      rows.emplace_back(*row.string("name"), *row.string("value"));
    return rows;
  }
  // Whether a full-text query (an FTS5 phrase per word, joined with OR) finds the message.
  bool finds(std::int64_t id, const std::vector<std::string>& words) {
    std::string match;
    // Each word is put in double quotes with inner quotes doubled, so FTS5 reads it as a phrase
    // and not as query syntax: {a, b} becomes "a" OR "b". The rowid condition then limits the
    // answer to the one message.
    for (const std::string& word : words) {
      if (!match.empty()) match += " OR ";
      std::string quoted;
      for (char c : word) quoted += (c == '"') ? std::string("\"\"") : std::string(1, c);
      match += "\"" + quoted + "\"";
    }
    return !catalog.db().query("SELECT rowid FROM message_fts WHERE message_fts MATCH ? AND rowid = ?", {match, id})
                .empty();
  }
};

}  // namespace

TEST_F(CatalogMessagesTest, InsertedMessageReadsBackWithEveryColumn) {
  Catalog::MessageInsert insert = sampleInsert("aa01");
  // Taken before the insert because insertMessage sets the ingestion time itself; the test can
  // only bound it from below.
  Date before = Date::now();
  std::int64_t id = catalog.insertMessage(insert);
  auto row = catalog.message(id);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->id, id);
  EXPECT_EQ(row->sha256, "aa01");
  EXPECT_EQ(row->messageID, insert.messageID);
  EXPECT_EQ(row->threadKey, "thread-1");
  EXPECT_EQ(row->subject, insert.subject);
  EXPECT_EQ(row->fromName, insert.fromName);
  EXPECT_EQ(row->fromAddress, "anna@example.org");
  EXPECT_EQ(row->fromDomain, "example.org");
  EXPECT_EQ(row->toAddresses, "bob@example.com");
  EXPECT_EQ(row->ccAddresses, "");
  EXPECT_EQ(row->participants, insert.participants);
  EXPECT_EQ(row->sentAt, Date{1700000000.25});
  EXPECT_EQ(row->internalAt, Date{1700000100});
  EXPECT_GE(row->ingestedAt, before);
  EXPECT_EQ(row->size, 4321);
  EXPECT_EQ(row->storedSize, 1234);
  EXPECT_TRUE(row->hasAttachments);
  EXPECT_EQ(row->attachmentCount, 2);
  EXPECT_EQ(row->location(), (PackLocation{3, 16, 1234, 4321}));
  EXPECT_EQ(row->blockMember, std::nullopt);
  EXPECT_EQ(row->origin, MessageOrigin::reconstructed);
  EXPECT_EQ(row->originSource, "pst");
  EXPECT_EQ(row->recordFlags, 0x0023);
  EXPECT_EQ(row->dictionaryID, 7);
  EXPECT_EQ(row->retentionClass, "tax");
  EXPECT_EQ(row->expiresAt, Date{2000000000});
  EXPECT_FALSE(row->erased);
  EXPECT_EQ(row->snippet, "Hallo Bob");
  // Plain SQL shows the stored form: the origin is kept as text, and the date as a real, which
  // preserves the quarter second in 1700000000.25.
  Row raw = catalog.db().query("SELECT * FROM message WHERE id = ?", {id}).at(0);
  EXPECT_EQ(raw.string("subject_norm"), insert.subjectNormalized);
  EXPECT_EQ(raw.string("in_reply_to"), "<parent@example.org>");
  EXPECT_EQ(raw.string("reference_ids"), insert.references);
  EXPECT_EQ(raw.string("origin"), "reconstructed");
  EXPECT_EQ(raw["sent_at"].kind(), SQLValue::Kind::real);

  EXPECT_EQ(catalog.message(std::string("aa01")), row);
  EXPECT_EQ(catalog.messageID("aa01"), id);
  EXPECT_EQ(catalog.messageID("unknown"), std::nullopt);
  EXPECT_EQ(catalog.message(std::int64_t{999}), std::nullopt);

  // Absent optionals are stored as NULL.
  Catalog::MessageInsert bare{.sha256 = "aa02", .subject = "s", .retentionClass = "business"};
  // Only hash, subject and retention class are set. The origin still reads received, because that
  // is the default and not an absent value.
  std::int64_t bareID = catalog.insertMessage(bare);
  auto bareRow = catalog.message(bareID);
  EXPECT_EQ(bareRow->fromName, std::nullopt);
  EXPECT_EQ(bareRow->sentAt, std::nullopt);
  EXPECT_EQ(bareRow->location(), std::nullopt);
  EXPECT_FALSE(bareRow->hasAttachments);
  EXPECT_EQ(bareRow->origin, MessageOrigin::received);
  EXPECT_EQ(catalog.db().scalar("SELECT origin FROM message WHERE id = ?", {bareID}).stringValue(), "received");
}

TEST_F(CatalogMessagesTest, ReservationsCompletionAndSweep) {
  const Date reservedAt{1700000000};
  const std::int64_t id = 7;
  // The reservation time lies well in the past, so the check after completion can tell a kept
  // ingestion time from one set anew.
  catalog.reserveMessage(id, "bb01", reservedAt);
  EXPECT_THROW(catalog.reserveMessage(8, "bb01", reservedAt), SQLiteError);  // one row a message
  EXPECT_THROW(catalog.reserveMessage(id, "bb05", reservedAt), SQLiteError);  // one message an id
  auto placeholder = catalog.message(id);
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(placeholder->size, 0);
  EXPECT_EQ(placeholder->packID, std::nullopt);
  EXPECT_EQ(placeholder->ingestedAt, reservedAt);

  // Completion takes everything from this insert except the hash, which stays bb01, and the
  // ingestion time. The count of 3 set below is what turns hasAttachments on; with 0, as for the
  // next message, it is off.
  Catalog::MessageInsert insert = sampleInsert("ignored");
  insert.attachmentCount = 3;
  EXPECT_EQ(catalog.completeMessage(id, insert), id);
  auto complete = catalog.message(id);
  EXPECT_EQ(complete->sha256, "bb01");  // kept from the reservation
  EXPECT_EQ(complete->ingestedAt, reservedAt);
  EXPECT_TRUE(complete->hasAttachments);
  EXPECT_EQ(complete->location(), (PackLocation{3, 16, 1234, 4321}));

  // Completed without a location (a solid-block member): still a placeholder.
  const std::int64_t member = 9;
  catalog.reserveMessage(member, "bb02", reservedAt);
  insert.location.reset();
  insert.attachmentCount = 0;
  catalog.completeMessage(member, insert);
  EXPECT_FALSE(catalog.message(member)->hasAttachments);
  const std::int64_t lost = 10;
  catalog.reserveMessage(lost, "bb03", reservedAt);
  // This has to come before the sweep. The sweep removes messages that have no pack location:
  // member gets one here and survives, while lost was only reserved, so exactly one row goes. Of
  // the arguments, 2 is the place in the block and 0x0029 the record flags.
  catalog.attachSolidRecord(member, PackLocation{4, 16, 900, 5000}, 2, 0, 0x0029, 0);
  auto solid = catalog.message(member);
  EXPECT_EQ(solid->packID, 4);
  EXPECT_EQ(solid->blockMember, 2);
  EXPECT_EQ(solid->recordFlags, 0x0029);
  EXPECT_EQ(catalog.sweepIncompleteMessages(), 1);
  EXPECT_EQ(catalog.message(lost), std::nullopt);
  EXPECT_TRUE(catalog.message(member));

  catalog.discardReservation(id);  // complete: stays
  EXPECT_TRUE(catalog.message(id));
  const std::int64_t again = 11;
  catalog.reserveMessage(again, "bb04", reservedAt);
  catalog.discardReservation(again);
  EXPECT_EQ(catalog.message(again), std::nullopt);

  // Counts and sizes are checked before anything is written.
  struct Bad {
    const char* what;
    Catalog::MessageInsert insert;
  };
  // The hash bb05 was refused as a reservation above, so it is not in the catalog yet, and finding
  // it after the loop would mean that a rejected insert had written a row.
  Catalog::MessageInsert base = sampleInsert("bb05");
  // Each entry is a copy of the valid base with one field spoiled, so a missing exception points
  // to that field's check. For the location it is pack 0 that is refused.
  std::vector<Bad> bad;
  bad.push_back({"size", base});
  bad.back().insert.size = -1;
  bad.push_back({"stored", base});
  bad.back().insert.storedSize = -1;
  bad.push_back({"attachments", base});
  bad.back().insert.attachmentCount = -2;
  bad.push_back({"pack", base});
  bad.back().insert.location = PackLocation{0, 16, 1, 1};
  for (const Bad& b : bad) {
    EXPECT_THROW(catalog.insertMessage(b.insert), CatalogError) << b.what;
    EXPECT_THROW(catalog.completeMessage(member, b.insert), CatalogError) << b.what;
  }
  EXPECT_EQ(catalog.messageID("bb05"), std::nullopt);
  // 4321 comes from the earlier completion. The rejected completions did not touch it, and neither
  // did attachSolidRecord, whose location carried 5000.
  EXPECT_EQ(catalog.message(member)->size, 4321);
  EXPECT_THROW(catalog.attachSolidRecord(member, PackLocation{4, 16, 1, 1}, -1, 0, 0, 0), CatalogError);
}

TEST_F(CatalogMessagesTest, HeaderIndexLimits) {
  std::int64_t id = catalog.insertMessage(sampleInsert("cc01"));
  std::vector<std::pair<std::string, std::string>> headers;
  // Names are lower-cased before they are counted, so both spellings share one limit of 50: all 30
  // of the first loop and 20 of the second, b0 to b19.
  for (int i = 0; i < 30; ++i) headers.emplace_back("Received", "from a" + std::to_string(i));
  for (int i = 0; i < 30; ++i) headers.emplace_back("RECEIVED", "from b" + std::to_string(i));
  headers.emplace_back("DKIM-Signature", "v=1; a=rsa-sha256; b=abc");
  // A field without a name is skipped. That leaves 50 received rows plus the signature, the long
  // name, X-Long and X-Broken, 54 in all.
  headers.emplace_back("", "no name");
  headers.emplace_back(std::string(250, 'X'), "long name");
  std::string umlauts;
  // Each letter takes two bytes in UTF-8. The limit of 500 counts characters, so the stored value
  // is 1000 bytes long and no letter is cut in half.
  for (int i = 0; i < 2000; ++i) umlauts += "\xC3\xA4";
  headers.emplace_back("X-Long", umlauts);
  // The byte FF cannot occur in valid UTF-8; it is stored as the replacement character U+FFFD, the
  // three bytes EF BF BD.
  headers.emplace_back("X-Broken", "bad \xFF byte");
  catalog.insertHeaders(headers, id);
  auto rows = headerRows(id);
  ASSERT_EQ(rows.size(), 54u);
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](auto& r) { return r.first == "received"; }), 50);
  EXPECT_EQ(rows[49].second, "from b19");  // the first 50 occurrences, in order
  EXPECT_EQ(rows[50], (std::pair<std::string, std::string>{"dkim-signature", ""}));
  EXPECT_EQ(rows[51].first, std::string(200, 'x'));
  EXPECT_EQ(rows[52].second.size(), 1000u);  // 500 characters of two bytes
  EXPECT_EQ(rows[53].second, "bad \xEF\xBF\xBD byte");

  // 700 distinct fields: the first 500; skipped repeats do not count toward them.
  std::int64_t many = catalog.insertMessage(sampleInsert("cc02"));
  headers.clear();
  // Of these 60 the first 50 are kept, which leaves room for 450 of the distinct names, X-H0 to
  // X-H449.
  for (int i = 0; i < 60; ++i) headers.emplace_back("Received", "r");
  for (int i = 0; i < 700; ++i) headers.emplace_back("X-H" + std::to_string(i), "v");
  catalog.insertHeaders(headers, many);
  rows = headerRows(many);
  ASSERT_EQ(rows.size(), 500u);
  EXPECT_EQ(rows.back().first, "x-h449");

  catalog.insertHeaders({}, many);
  EXPECT_EQ(headerRows(many).size(), 500u);
  // received leads with 100 rows from two messages. The other names occur once each, so they
  // follow in ascending order, and x-broken comes before x-h0.
  EXPECT_EQ(catalog.headerNames(3), (std::vector<std::string>{"received", "dkim-signature", "x-broken"}));
}

TEST_F(CatalogMessagesTest, HeaderNamesTiesAreAscending) {
  std::int64_t id = catalog.insertMessage(sampleInsert("cc03"));
  catalog.insertHeaders({{"To", "a"}, {"From", "b"}, {"Subject", "c"}, {"To", "d"}}, id);
  // Rows are counted, not messages: To appears twice in this one message and leads. Counted by
  // message all three would tie, and from would come first.
  EXPECT_EQ(catalog.headerNames(10), (std::vector<std::string>{"to", "from", "subject"}));
  EXPECT_EQ(catalog.headerNames(1), (std::vector<std::string>{"to"}));
}

TEST_F(CatalogMessagesTest, AttachmentsBlobsAndSharing) {
  Catalog::MessageInsert first = sampleInsert("dd01");
  first.sentAt = Date{1000};
  Catalog::MessageInsert second = sampleInsert("dd02");
  second.sentAt = Date{2000};
  Catalog::MessageInsert third = sampleInsert("dd03");
  third.sentAt = Date{3000};
  std::int64_t a = catalog.insertMessage(first);
  std::int64_t b = catalog.insertMessage(second);
  std::int64_t c = catalog.insertMessage(third);
  std::int64_t blob = catalog.insertBlob("bh", "ch", PackLocation{2, 40, 100, 80}, 0x0005, 1, "{}", 120);

  // Inserting an attachment does not count a use of its blob; retainBlob does. Message a calls it
  // twice and message b not at all, so the references below report 2 although three attachments
  // point to the blob.
  std::int64_t att = catalog.insertAttachment(a, blob, "report.pdf", "application/pdf", "2", 120, 80, "ch", false,
                                              "base64");
  catalog.retainBlob(blob);
  catalog.insertAttachment(a, blob, std::nullopt, "application/pdf", "3", 120, 80, "ch", true, "base64");
  catalog.retainBlob(blob);
  catalog.insertAttachment(a, std::nullopt, "note.txt", "text/plain", "4", 10, 10, "other", false, "7bit");
  catalog.insertAttachment(b, blob, "copy.pdf", "application/pdf", "2", 120, 80, "ch", false, "base64");
  catalog.insertAttachment(c, std::nullopt, "erased.pdf", "application/pdf", "2", 120, 80, "ch", false, "base64");

  std::vector<AttachmentRow> rows = catalog.attachments(a);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, att);
  EXPECT_EQ(rows[0].messageID, a);
  EXPECT_EQ(rows[0].blobID, blob);
  EXPECT_EQ(rows[0].filename, "report.pdf");
  EXPECT_EQ(rows[0].sizeEncoded, 120);
  EXPECT_EQ(rows[0].sizeDecoded, 80);
  EXPECT_EQ(rows[0].contentHash, "ch");
  EXPECT_EQ(rows[0].blobLocation, (PackLocation{2, 40, 100, 80}));
  EXPECT_EQ(rows[0].blobFlags, 0x0005);
  EXPECT_EQ(rows[0].blobDictionaryID, 1);
  EXPECT_EQ(rows[0].blobRecipe, "{}");
  EXPECT_EQ(rows[0].blobHash, "bh");
  EXPECT_TRUE(rows[1].isInline);
  // This attachment has no filename, so the display name is built from its part number, 3.
  EXPECT_EQ(rows[1].displayName(), "part-3.bin");
  EXPECT_EQ(rows[2].blobLocation, std::nullopt);
  EXPECT_EQ(rows[2].blobHash, std::nullopt);
  EXPECT_EQ(rows[2].transferEncoding, "7bit");

  auto references = catalog.blobReferences(a);
  // There is one entry for each attachment that has a blob, repeats included; note.txt has none
  // and is left out.
  EXPECT_EQ(references, (std::vector<Catalog::BlobReference>{{blob, "bh", 2}, {blob, "bh", 2}}));

  // No blob has id 999, so the database itself refuses the row. The negative sizes below fail in
  // the catalog's own check, hence the other exception type.
  EXPECT_THROW(catalog.insertAttachment(a, 999, "x", "t", "1", 1, 1, std::nullopt, false, "base64"), SQLiteError);
  EXPECT_THROW(catalog.insertAttachment(a, std::nullopt, "x", "t", "1", -1, 1, std::nullopt, false, "base64"),
               CatalogError);
  EXPECT_THROW(catalog.insertAttachment(a, std::nullopt, "x", "t", "1", 1, -1, std::nullopt, false, "base64"),
               CatalogError);

  catalog.markErased(c, "request");
  // The second argument names a message to leave out, and -1 matches none. Results run newest
  // first, so b, dated 2000, precedes the two rows of a, dated 1000; leaving out a gives just b.
  auto all = catalog.messagesSharingAttachment("ch", -1, 50);
  ASSERT_EQ(all.size(), 3u);  // message a carries the content twice; c is erased
  EXPECT_EQ(all[0].message.id, b);
  EXPECT_EQ(all[0].filename, "copy.pdf");
  EXPECT_EQ(all[1].message.id, a);
  EXPECT_EQ(catalog.messagesSharingAttachment("ch", a, 50).size(), 1u);
  EXPECT_EQ(catalog.messagesSharingAttachment("ch", -1, 1).size(), 1u);
  // Counts messages, not attachments: a and b make 2, while the list above has three rows.
  EXPECT_EQ(catalog.sharedAttachmentCount("ch"), 2);
  EXPECT_EQ(catalog.sharedAttachmentCount("nothing"), 0);
}

TEST_F(CatalogMessagesTest, ErasureBlanksPersonalColumnsAndTheIndex) {
  std::int64_t id = catalog.insertMessage(sampleInsert("ee01"));
  catalog.insertHeaders({{"Subject", "secret"}}, id);
  catalog.insertAttachment(id, std::nullopt, "a.txt", "text/plain", "2", 1, 1, std::nullopt, false, "base64");
  catalog.indexText(id, "Vertraulich", "anna@example.org", "geheimer Inhalt", "a.txt");
  // A neighbour with the same words keeps them: the contentless index deletes by rowid alone.
  ASSERT_TRUE(catalog.contentlessDelete());
  std::int64_t neighbour = catalog.insertMessage(sampleInsert("ee02"));
  catalog.indexText(neighbour, "Vertraulich", "anna@example.org", "geheimer Inhalt", "");
  ASSERT_TRUE(finds(id, {"geheimer"}));
  // A known start makes the steps visible: each markErased call adds one, so 4 becomes 5 here and
  // 7 after the two further calls.
  catalog.setMeta("mutation_generation", "4");

  catalog.markErased(id, std::nullopt);
  auto row = catalog.message(id);
  EXPECT_TRUE(row->erased);
  EXPECT_TRUE(row->erasedAt);
  EXPECT_EQ(row->erasureReason, std::nullopt);
  EXPECT_EQ(row->subject, "[erased]");
  EXPECT_EQ(row->fromName, std::nullopt);
  EXPECT_EQ(row->toAddresses, "");
  EXPECT_EQ(row->participants, "");
  EXPECT_EQ(row->snippet, std::nullopt);
  // Erasure keeps the sender's address, the message ID, the pack location and the attachment row;
  // the display name, recipients, snippet and header rows go.
  EXPECT_EQ(row->fromAddress, "anna@example.org");
  EXPECT_EQ(row->messageID, "<m-ee01@example.org>");
  EXPECT_EQ(row->location(), (PackLocation{3, 16, 1234, 4321}));
  // The comparison gives 1 only for an empty string. A NULL column would make it NULL, which count
  // turns into -1, so blanked and missing are told apart.
  EXPECT_EQ(count("SELECT subject_norm = '' FROM message WHERE id = ?", {id}), 1);
  EXPECT_EQ(count("SELECT count(*) FROM message_header WHERE message_id = ?", {id}), 0);
  EXPECT_EQ(count("SELECT count(*) FROM attachment WHERE message_id = ?", {id}), 1);
  EXPECT_FALSE(finds(id, {"geheimer"}));
  EXPECT_FALSE(finds(id, {"vertraulich"}));
  EXPECT_TRUE(finds(neighbour, {"geheimer"}));
  // FTS5 takes this insert as a command, not as a row to store, and fails it if the index is
  // inconsistent, for instance after a faulty delete.
  EXPECT_NO_THROW(catalog.db().execute("INSERT INTO message_fts(message_fts, rank) VALUES('integrity-check', 0)"));
  EXPECT_EQ(catalog.metaValue("mutation_generation"), "5");

  // Erasing an already erased message is allowed: it fills in the reason and raises the generation
  // again.
  catalog.markErased(id, "GDPR request");
  EXPECT_EQ(catalog.message(id)->erasureReason, "GDPR request");
  catalog.markErased(424242, std::nullopt);  // no such row: nothing but the generation
  EXPECT_EQ(catalog.metaValue("mutation_generation"), "7");
}

// The index keeps each word under every spelling, at the word's own place: a word typed
// with its umlaut finds it written either way or without marks, written out finds it
// written out or with the letter, without marks finds it without or with them; soft
// hyphens and joiners inside a word leave it whole.
TEST_F(CatalogMessagesTest, FullTextFindsEverySpellingOfAWordAndNoOtherWord) {
  ASSERT_TRUE(catalog.supportsFTS());
  struct Case {
    const char* indexed;
    const char* query;
    bool found;
  };
  // Each case gives the indexed text, the word searched for and whether it must match. The
  // negative ones set the limits: neu is not found by neue, so there is no stemming or prefix
  // match, and Michal is not found by Michael, because an ae in the query is not reduced to a.
  const Case cases[] = {
      {"Gr\u00FC\u00DFe aus Z\u00FCrich", "gruesse", true},
      {"Gr\u00FC\u00DFe aus Z\u00FCrich", "Gr\u00FC\u00DFe", true},
      {"Gr\u00FC\u00DFe aus Z\u00FCrich", "gr\u00FCsse", true},
      {"Gr\u00FC\u00DFe aus Z\u00FCrich", "zuerich", true},
      {"Gr\u00FC\u00DFe aus Z\u00FCrich", "zurich", true},
      {"Gr\u00FC\u00DFe aus Zuerich", "zurich", false},  // a written-out ü is no u
      {"Gr\u00FC\u00DFe aus Zurich", "zuerich", false},
      {"Gr\u00FC\u00DFe aus Zurich", "z\u00FCrich", true},
      {"Die Stra\u00DF" "e", "strasse", true},
      {"Treffen in \u00C5rhus", "aarhus", true},
      {"Treffen in \u00C5rhus", "arhus", true},
      {"\u00D8resund Br\u00FC" "cke", "oeresund", true},
      {"\u00D8resund Br\u00FC" "cke", "oresund", false},  // the index keeps ø as it is
      {"\u00C6gir", "aegir", true},
      {"Neue Buecher", "B\u00FC" "cher", true},
      {"Die Strasse", "Stra\u00DF" "e", true},
      {"Die neu Adresse", "neue", false},
      {"Michal Weber", "Michael", false},
      {"Rue du Rh\u00F4ne", "rhone", true},
      {"Kontoauszug M\u00E4rz", "maerz", true},
      {"Kontoauszug M\u00E4rz", "april", false},
      {"Herr M\u00FCl\u00ADler", "mueller", true},
      {"Herr Mu\u0308l\u200Dler", "m\u00FCller", true},
      {"B\u00FCs\u00FCm", "buesum", true},  // the letters of one word spelled each its own way
  };
  std::int64_t n = 0;
  // Every case gets its own message, and finds looks at that rowid alone, so a text from an
  // earlier case with the same word cannot make this one pass.
  for (const Case& c : cases) {
    std::int64_t id = catalog.insertMessage(sampleInsert("ff" + std::to_string(++n)));
    catalog.indexText(id, "", "", c.indexed, "");
    EXPECT_EQ(finds(id, {c.query}), c.found) << c.indexed << " / " << c.query;
  }

  // The text is stored as given, each word once; its other spellings are the tokenizer's.
  std::int64_t plain = catalog.insertMessage(sampleInsert("fe1"));
  catalog.indexText(plain, "Invoice", "bob@example.com", "Kontoauszug", "a.pdf");
  catalog.indexText(plain, "Rechnung", "bob@example.com", "Gr\u00FC\u00DF" "e", "");  // replaces the row
  EXPECT_EQ(count("SELECT count(*) FROM message_fts WHERE rowid = ?", {plain}), 1);
  EXPECT_FALSE(finds(plain, {"invoice"}));
  // Column values can be read back only when the index stores its content; a contentless FTS5
  // table returns NULL for them, so there the searches above have to do.
  if (!catalog.contentlessDelete()) {
    Row row = catalog.db().query("SELECT * FROM message_fts WHERE rowid = ?", {plain}).at(0);
    EXPECT_EQ(row.string("subject"), "Rechnung");
    EXPECT_EQ(row.string("body"), "Gr\u00FC\u00DF" "e");
  }
  EXPECT_NO_THROW(catalog.optimizeSearchIndex());
}
