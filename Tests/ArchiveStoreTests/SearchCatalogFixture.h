/*
 * Builds the catalog anew for each test and turns filter trees into sets of message names. SetUp
 * inserts each message through add, which notes the database id under the name; attachments,
 * headers, folder links, tags and holds then look that id up, so add has to come first. To answer
 * a search, filterHits compiles the tree to an SQL condition, runs it over the message table and
 * maps the ids it finds back to names through namesOf and nameOf.
 */
#pragma once
// A small real catalog for the search tests: six messages that differ in every way a
// search can tell apart (text with umlauts, "%" and "_", mailboxes of two accounts, flags,
// tags, attachments, headers, holds, sizes, dates, retention, one erased), indexed in
// message_fts. Hits are reported as the messages' names.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Search/FilterCompiler.h"
#include "Foundation/ISO8601.h"
#include "Support/ScratchFolder.h"

namespace vb::searchtest {

using Names = std::set<std::string>;

inline Date utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return Date::fromSecondsSince1970(
      static_cast<double>(*iso8601::secondsFromCivil(year, month, day, hour, minute, second)));
}

// The moment "in the last N days" counts back from in these tests.
inline const Date testNow = utc(2024, 3, 10);

class SearchCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalog = std::make_unique<Catalog>(scratch_.path() / "catalog.sqlite", false);
    // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body, so tests may rely
    // on both indexes.
    ASSERT_TRUE(catalog->supportsFTS());
    ASSERT_TRUE(catalog->supportsHeaderIndex());
    const std::int64_t work = catalog->upsertAccount("Work", "imap", "imap.example.org", "anna", std::nullopt);
    const std::int64_t home = catalog->upsertAccount("Private", "imap", "mail.example.net", "anna", std::nullopt);
    inbox = catalog->upsertFolder(work, "INBOX", "/");
    archive = catalog->upsertFolder(work, "Archive/2024", "/");
    privateInbox = catalog->upsertFolder(home, "INBOX", "/");
    workAccount = work;

    // The subject holds % and _, which are wildcards in SQL LIKE. In the body, splitting the
    // string literal keeps the letter e out of the hex escape before it, which would otherwise
    // take it in as a digit.
    add("invoice", {.subject = "Invoice 50%_off March", .fromName = "Anna M\xC3\xBCller",
                    .fromAddress = "anna@example.org", .fromDomain = "example.org", .toAddresses = "bob@example.com",
                    .ccAddresses = "carol@example.net",
                    .participants = "anna@example.org bob@example.com carol@example.net",
                    .sentAt = utc(2024, 3, 5, 10), .size = 2048, .attachmentCount = 1, .snippet = "Please pay"},
        "Please pay the invoice. Gr\xC3\xBC\xC3\x9F" "e aus Z\xC3\xBCrich");
    catalog->insertAttachment(id("invoice"), std::nullopt, "invoice.pdf", "application/pdf", "2", 100, 80,
                              std::nullopt, false, "base64");
    catalog->insertHeaders({{"X-Spam-Flag", "YES"}, {"List-Id", "<news.example.org>"}}, id("invoice"));
    catalog->linkMessage(id("invoice"), inbox, 1, {MessageFlag::seen}, std::nullopt);
    catalog->applyTag(catalog->upsertTag("urgent", "red", Date{0}), id("invoice"), "anna", Date{0});

    // Sent one second before 5 March begins, right at the edge of a day. The size is 1.5 × 1024 ×
    // 1024 bytes.
    add("report", {.subject = "Quarterly report", .fromName = "Dave", .fromAddress = "dave@corp.example",
                   .fromDomain = "corp.example", .toAddresses = "anna@example.org",
                   .participants = "dave@corp.example anna@example.org", .sentAt = utc(2024, 3, 4, 23, 59, 59),
                   .size = 1572864, .retentionClass = "tax", .expiresAt = utc(2030, 1, 1), .snippet = "Figures"},
        "annual report final figures Strasse");
    // Both breaks in the literal stop a hex escape from taking in the B or the F that follows.
    catalog->insertHeaders({{"X-\xC3\x9C" "BERPR\xC3\x9C" "FT", "ja"}}, id("report"));
    catalog->linkMessage(id("report"), archive, 7, {}, std::nullopt);
    hold("active", std::nullopt, "report");

    // Easy to confuse in a search: the subject is empty, Mueller stands beside the invoice's
    // Müller, and some body words look like FTS query syntax.
    add("newsletter", {.subject = "", .fromAddress = "news@spam.example", .fromDomain = "spam.example",
                       .participants = "news@spam.example", .sentAt = utc(2023, 12, 31, 12), .size = 500,
                       .snippet = "Offers"},
        "Mueller offers NEAR(a b) col:x ^start");
    catalog->linkMessage(id("newsletter"), privateInbox, 3, {MessageFlag::flagged, MessageFlag::seen}, std::nullopt);

    // Filed and indexed like the others before it is marked erased; it shares the word invoice and
    // the sender with the first message.
    add("erased", {.subject = "Secret invoice", .fromAddress = "anna@example.org", .participants = "anna@example.org",
                   .sentAt = utc(2024, 1, 10), .size = 900},
        "secret invoice");
    catalog->linkMessage(id("erased"), inbox, 2, {}, std::nullopt);
    catalog->markErased(id("erased"), "request");

    // Has no sent date and no folder link, so conditions on either meet missing values.
    add("undated", {.subject = "C:\\path to 100%", .fromAddress = "eve@example.org",
                    .participants = "eve@example.org", .size = 10, .snippet = "a\\b"},
        "backslash a\\b");
    hold("released", utc(2024, 2, 1), "undated");

    add("meeting", {.subject = "Meeting notes", .fromName = "Bob", .fromAddress = "bob@example.com",
                    .fromDomain = "example.com", .toAddresses = "anna@example.org",
                    .participants = "bob@example.com anna@example.org", .sentAt = utc(2024, 3, 8), .size = 3000,
                    .attachmentCount = 2, .snippet = "Agenda"},
        "meeting agenda");
    catalog->insertAttachment(id("meeting"), std::nullopt, "agenda.docx", "application/msword", "2", 10, 10,
                              std::nullopt, false, "base64");
    // Filed in two folders at once, which a join over the links would return as two rows.
    catalog->linkMessage(id("meeting"), inbox, 4, {}, std::nullopt);
    catalog->linkMessage(id("meeting"), archive, 8, {}, std::nullopt);
  }
  // Because scratch_ is declared after catalog, it is destroyed before it; the reset lets go of
  // the catalog while its folder still exists.
  void TearDown() override { catalog.reset(); }

  std::int64_t id(const std::string& name) const { return ids_.at(name); }

  // The query must return a column named id. The set drops duplicates and order, so a message hit
  // twice counts once.
  Names namesOf(const std::string& sql, const SQLParameters& params) {
    Names names;
    for (const Row& row : catalog->db().query(sql, params)) names.insert(nameOf(*row.integer("id")));
    return names;
  }

  std::string nameOf(std::int64_t messageID) const {
    for (const auto& [name, value] : ids_)
      if (value == messageID) return name;
    return "?";
  }

  // The messages (erased ones included) the tree selects; nothing compiled selects none.
  Names filterHits(const FilterNode& node, bool fts = true) {
    // The fixed testNow goes into the compiler, so relative dates do not depend on the clock.
    std::optional<CompiledFilter> compiled = FilterCompiler::compile(node, fts, true, testNow);
    if (!compiled) return {};
    return namesOf("SELECT m.id AS id FROM message m WHERE " + compiled->sql, compiled->params);
  }

  std::unique_ptr<Catalog> catalog;
  std::int64_t inbox = 0, archive = 0, privateInbox = 0, workAccount = 0;

  // A message named `name` (at most 32 characters), its text indexed.
  void add(const std::string& name, Catalog::MessageInsert m, const std::string& body) {
    m.sha256 = shaFor(name);
    m.subjectNormalized = m.subject;
    m.storedSize = m.size;
    m.location = PackLocation{1, 16, 10, 10};
    const std::int64_t messageID = catalog->insertMessage(m);
    ids_[name] = messageID;
    catalog->indexText(messageID, m.subject, m.participants, body, "");
  }

 private:

  // Saves a hold without setting criteria and ties it to one message directly. With no release
  // date it stays open.
  void hold(const std::string& holdID, std::optional<Date> released, const std::string& message) {
    LegalHold h;
    h.id = holdID;
    h.name = holdID;
    h.createdAt = Date{0};
    h.releasedAt = released;
    catalog->saveHold(h);
    catalog->applyHold(holdID, {id(message)});
  }

  testing::ScratchFolder scratch_{"search-catalog"};
  std::map<std::string, std::int64_t> ids_;

 public:
  // A stable made-up digest per message: its name's letters in hex, padded with zeros.
  static std::string shaFor(const std::string& name) {
    // Two digits per character: erased gives 657261736564 and 52 zeros. Names over 32 characters
    // are cut, so two that share their first 32 would get the same digest.
    static const char* hex = "0123456789abcdef";
    std::string digest;
    for (char c : name) {
      digest += hex[(static_cast<unsigned char>(c) >> 4) & 15];
      digest += hex[static_cast<unsigned char>(c) & 15];
    }
    digest.resize(64, '0');
    return digest;
  }
};

}  // namespace vb::searchtest
