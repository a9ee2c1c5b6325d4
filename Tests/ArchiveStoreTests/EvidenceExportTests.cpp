// Evidence exports of a small real archive, checked from outside: the README's own
// commands (sha256sum, python3, openssl) run on the export folder, and damage to the
// exported files must make them fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <chrono>
#include <thread>
#include <mutex>
#include <nlohmann/json.hpp>

#include "ArchiveStore/Export/EvidenceExport.h"
#include "Foundation/Base64.h"
#include "Foundation/SHA256.h"
#include "Foundation/ISO8601.h"
#include "Foundation/StrictBase64.h"
#include "MailCore/ParsedMessage.h"
#include "ComplianceTests/JournalTestSupport.h"
#include "MailArchiveTestSupport.h"
#include "Support/LoopbackHTTPS.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using namespace archivetest;
using testing::readText;
using testing::runCommand;

// Text after the last separator counts as a line only if it is not empty, so "a\nb\n" gives two
// lines and "a\n\nb" gives three, the middle one empty. The counts of journal and index lines
// below rely on this.
std::vector<std::string> linesOf(const std::string& text, const std::string& separator = "\n") {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + separator.size())
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Every entry name below a folder, relative to it.
std::vector<std::string> treeOf(const fs::path& folder) {
  // Folders are listed as well as files, so expected counts must include them. Sorting is needed
  // because directory iteration has no fixed order.
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.push_back(entry.path().lexically_relative(folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// Draws nothing: every page is typeset by the engine and counted so.
struct UndrawingRenderer final : HtmlPdfRenderer {
  void render(const std::string&, Completion done) override { done(std::nullopt); }
  bool drawsOnCurrentThread() const override { return false; }
};

// Gives each test a fresh, sealed archive of three messages: Alpha and Gamma in INBOX, Beta in
// Sent/2024. Tests export from it into exports_, then run the commands of the exported README
// against the result.
class EvidenceExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Seals are stamped by the throw-away authority of scripts/test when it runs.
    tsa_ = testing::servicesFolder("tsa");
    // The authority must be set before the archive is created and sealed, since the seals made in
    // this method are the ones that carry its stamps.
    if (tsa_) TimestampDefaults::setAuthorities({"http://127.0.0.1:" + readText(*tsa_ / "port") + "/tsr"});
    else disableTimestamps();
    archive_ = MailArchive::create(scratch_.archive(), "Evidence", policy(true), CompressionEffort::balanced);
    const std::int64_t inbox = makeFolder(*archive_, "INBOX");
    const std::int64_t sent = makeFolder(*archive_, "Sent/2024");
    // Alpha's subject holds a semicolon and double quotes, and Gamma's a bare carriage return, so
    // that the index tests meet values that need quoting. Searches for "Alpha" are meant to match
    // this message alone.
    alpha_ = store("Alpha; \"quoted\"", inbox);
    beta_ = store("Beta", sent);
    gamma_ = store("Gamma\rline", inbox);
    archive_->sealNow();
    // The authority setting belongs to the whole process, not to this archive, so it is withdrawn
    // as soon as the seal is made. TearDown withdraws it again, which also covers a SetUp that
    // ended early.
    disableTimestamps();
  }
  void TearDown() override { disableTimestamps(); }

  // Stores a message and returns its catalog id. The check is an EXPECT because gtest's fatal
  // ASSERT macros work only in functions returning void; after a failure the id is returned all
  // the same.
  std::int64_t store(const std::string& subject, std::int64_t folder) {
    IngestOutcome outcome = archive_->ingest(source(plainMessage(subject)), folder);
    EXPECT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    return outcome.id;
  }
  // The id must name a message in the catalog. An erased message still qualifies: a test below
  // asks for Beta's digest after erasing it.
  std::string digest(std::int64_t id) const { return archive_->catalog().message(id)->sha256; }

  // Runs one export without a cancellation token or a progress callback; tests that need either,
  // or a renderer, build their own options. The defaults are the EML format with the evidence
  // files included.
  EvidenceExport::Summary exportTo(const fs::path& destination, const SearchQuery& query,
                                   ExportFormat format = ExportFormat::eml, bool evidence = true) {
    EvidenceExport::Options options;
    options.format = format;
    options.includeEvidence = evidence;
    return EvidenceExport(*archive_).exportMessages(query, destination, options);
  }

  // The commands README.txt gives, as a script file.
  fs::path readmeScript(const fs::path& exported) {
    // Cuts the commands out of the README between their first comment line and the "Archive:" line
    // that follows them. The script is written to the scratch folder, not into the export, because
    // the checks report a file added to the export as BAD.
    const std::string readme = readText(exported / "README.txt");
    const std::size_t begin = readme.find("# One program makes every check.");
    const std::size_t end = readme.find("\n\nArchive: ");
    EXPECT_NE(begin, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    return scratch_.write("verify-" + exported.filename().string() + ".sh", readme.substr(begin, end - begin) + "\n");
  }
  // Runs a script of the README's commands in an export folder (with `environment`, as
  // "NAME=value " words, before it); its output.
  // The commands' output; `status` gets their exit status.
  std::string runScript(const fs::path& script, const fs::path& exported, std::string environment = "",
                        int* status = nullptr) {
    // The assignments stand directly before bash, so they reach the script and what it starts, but
    // not the cd before it. TSA_CA gives the certificate of the test authority and is set only
    // when that authority runs. Error output joins the normal output, so that a traceback would be
    // seen by the callers.
    if (tsa_) environment += "TSA_CA='" + (*tsa_ / "ca.crt").string() + "' ";
    std::string output;
    const int exited =
        runCommand("cd '" + exported.string() + "' && " + environment + "bash '" + script.string() + "' 2>&1", &output);
    if (status) *status = exited;
    return output;
  }
  // Takes the script from the very export it checks, so this is for exports whose README is
  // intact. Where the README itself may be damaged, the script is cut from the undamaged export
  // and passed to runScript.
  std::string runReadmeCommands(const fs::path& exported) { return runScript(readmeScript(exported), exported); }

  testing::ScratchFolder exports_{"evidence-export"};
  // Members are destroyed in reverse order, so the archive declared below goes before the folder
  // that holds its files.
  ScratchFolder scratch_;
  // Empty when no time-stamp authority is running; the checks on stamps are then left out.
  std::optional<fs::path> tsa_;
  std::unique_ptr<MailArchive> archive_;
  std::int64_t alpha_ = 0, beta_ = 0, gamma_ = 0;
};

TEST_F(EvidenceExportTest, WholeArchiveVerifiesWithStandardToolsAndDamageIsFound) {
  // Under scripts/test a missing authority is an error, because the stamp checks would otherwise
  // drop out unnoticed. Run by hand, the test goes on without them.
  if (!tsa_ && testing::inTestScript()) FAIL() << "the time-stamp authority of scripts/test is not running";
  const fs::path out = exports_.path() / "2026-12-13 Evidence";
  // Read before the export, because the export itself adds entries to the journal.
  const std::string journalBefore = readText(archive_->journal().path());
  std::vector<EvidenceExport::Progress> reports;
  EvidenceExport::Options options;
  EvidenceExport::Summary summary = EvidenceExport(*archive_).exportMessages(
      SearchQuery(), out, options, {}, [&](const EvidenceExport::Progress& p) { reports.push_back(p); });

  EXPECT_EQ(summary.written, 3);
  EXPECT_EQ(summary.skipped, 0);
  EXPECT_FALSE(summary.cancelled);
  // Empty for a whole-archive export, which copies the complete journal; a count is given only
  // when a subset of the entries is copied.
  EXPECT_FALSE(summary.journalEntriesIncluded);
  EXPECT_TRUE(summary.recordedInJournal);
  EXPECT_EQ(summary.manifestPath, out / "compliance-report.txt");
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports.back().written, 3);
  EXPECT_EQ(reports.back().total, 3);

  // The whole journal as it stood after the export's own verification, without the
  // export's entry, which comes last.
  const std::string copied = readText(out / "audit-journal.jsonl");
  EXPECT_TRUE(copied.starts_with(journalBefore));
  std::vector<AuditEntry> entries = journalEntries(*archive_);
  ASSERT_GE(entries.size(), 2u);
  // The export verifies the archive before it copies the journal and records itself afterwards, so
  // these are the last two entries, in this order.
  EXPECT_EQ(entries[entries.size() - 2].action, AuditAction::integrityVerified);
  // The copy plus exactly one line equals the live journal, which proves that the export's own
  // entry is the only thing missing from the copy.
  EXPECT_EQ(copied + entries.back().jsonLine() + "\n", readText(archive_->journal().path()));
  const AuditEntry& exported = entries.back();
  EXPECT_EQ(exported.action, AuditAction::messageExported);
  EXPECT_EQ(exported.subject, "2026-12-13 Evidence");
  // The whole map is compared, so a detail added, dropped or renamed fails here. The digest of
  // SHA256SUMS ties the exported files to the journal: the list covers the files, and this entry
  // covers the list.
  EXPECT_EQ(exported.details, (AuditEntry::Details{{"format", "eml"},
                                                    {"written", "3"},
                                                    {"cancelled", "no"},
                                                    {"fetched_linked_resources", "no"},
                                                    {"skipped", "0"},
                                                    {"bytes", std::to_string(summary.bytes)},
                                                    {"pages_set_plainly", "0"},
                                                    {"attachments_embedded", "no"},
                                                    {"digest_list", "SHA256SUMS"},
                                                    {"digest_list_sha256", sha256Hex(readText(out / "SHA256SUMS"))}}));

  const std::string readme = readText(out / "README.txt");
  EXPECT_TRUE(readme.starts_with("Vellumbox export\n================\n\n"));
  EXPECT_NE(readme.find("audit-journal.jsonl  The complete hash-chained audit journal.\n"), std::string::npos);
  EXPECT_NE(readme.find("Python 3.7 or newer and OpenSSL 3.0 or newer, and test both first."), std::string::npos);
  // The fingerprint is taken over the decoded key bytes, not over their Base64 text.
  EXPECT_NE(readme.find("fingerprint SHA-256 " + sha256Hex(*strictbase64::decode(archive_->sealer().allSeals()[0].publicKey)) + "."),
            std::string::npos);
  EXPECT_TRUE(readme.ends_with("\nArchive: Evidence [" + archive_->manifest().archiveID +
                               "]\nRegimes: Switzerland \u2014 GeBüV / OR 957\u2013958f"))
      << readme.substr(readme.size() - 200);

  std::string output = runReadmeCommands(out);
  EXPECT_NE(output.find("messages: 3 in the index, 3 found: OK"), std::string::npos) << output;
  EXPECT_NE(output.find("journal: " + std::to_string(linesOf(copied).size()) + " entries"), std::string::npos) << output;
  EXPECT_NE(output.find("checked: OK"), std::string::npos) << output;
  const std::size_t seals = archive_->sealer().allSeals().size();
  std::size_t signaturesOK = 0;
  // Counts the matches by searching on from one character past the last one; the number must equal
  // the number of seals, so a seal that was passed over in silence is noticed.
  for (std::size_t at = 0; (at = output.find("signature OK", at)) != std::string::npos; ++at) ++signaturesOK;
  EXPECT_EQ(signaturesOK, seals) << output;
  EXPECT_NE(output.find(".seal.json: journal entry "), std::string::npos) << output;
  if (tsa_) {
    std::size_t stampsOK = 0;
    // A stamp counts only if its line both names the local authority and ends in OK.
    for (const std::string& line : linesOf(output))
      if (line.find(": time stamp of http://127.0.0.1:") != std::string::npos && line.ends_with(" OK")) ++stampsOK;
    EXPECT_EQ(stampsOK, seals) << output;
  }
  EXPECT_NE(output.find("files: SHA256SUMS has the SHA-256 " + exported.details.at("digest_list_sha256")),
            std::string::npos)
      << output;
  // The entries after the newest seal, which no seal covers, are named.
  const std::int64_t sealed = archive_->sealer().allSeals().back().entryCount;
  // If the newest seal covers 7 entries and the copy holds 9, the output must name entries 8-9.
  // Such entries are no failure, only a limit of what the seals prove, so the verdict below is
  // still OK.
  EXPECT_NE(output.find("journal: no seal covers entries " + std::to_string(sealed + 1) + "-" +
                        std::to_string(linesOf(copied).size()) + ", which come after the newest seal"),
            std::string::npos)
      << output;
  EXPECT_EQ(output.find("BAD"), std::string::npos) << output;
  EXPECT_TRUE(output.ends_with("verdict: OK, every check passed\n")) << output;

  // Damage: a changed message, a changed journal line, a changed seal.
  for (const auto& entry : fs::recursive_directory_iterator(out / "messages"))
    if (entry.is_regular_file()) {
      // Appending changes the digest of the message while its row in the index stays, so the file
      // no longer matches any listed digest. One file is enough, hence the break.
      std::ofstream(entry.path(), std::ios::app) << "tampered";
      break;
    }
  std::string journal = copied;
  // The 17 characters replaced are the action name with its two quotes. The new name is as long as
  // the old one, so only the content changes, and the entry's stored hash no longer fits it.
  journal.replace(journal.find("\"archive.created\""), 17, "\"archive.CREATED\"");
  std::ofstream(out / "audit-journal.jsonl", std::ios::trunc) << journal;
  const fs::path sealFile = *fs::directory_iterator(out / "seals");
  ChainSeal seal = ChainSeal::fromFileText(readText(sealFile));
  // The count is changed but the signature is kept, so the seal still reads as a well-formed file
  // and only the signature check can find the change.
  seal.messageCount += 1;
  std::ofstream(sealFile, std::ios::trunc) << seal.fileText();
  output = runReadmeCommands(out);
  EXPECT_NE(output.find("holds a message that is not in the index"), std::string::npos) << output;
  EXPECT_NE(output.find("BAD audit-journal.jsonl: entry 1: its entryHash does not match"), std::string::npos)
      << output;
  EXPECT_NE(output.find("signature BAD"), std::string::npos) << output;
  EXPECT_NE(output.find("\nverdict: BAD, "), std::string::npos) << output;
}

// Exports one message as Maildir and checks that the journal copy holds the entries about that
// message and about the archive as a whole, but none about other mail, and that the README's
// commands accept such a journal with gaps.
TEST_F(EvidenceExportTest, SearchExportsCarryOnlyTheirJournalEntriesAndStillVerify) {
  // Puts an entry about another message into the journal; it must not turn up in the export.
  archive_->addNote(beta_, "about Beta only", "anna");
  SearchQuery query;
  query.subject = "Alpha";
  const fs::path out = exports_.path() / "alpha";
  EvidenceExport::Summary summary = exportTo(out, query, ExportFormat::maildir);
  EXPECT_EQ(summary.written, 1);

  const std::vector<std::string> lines = linesOf(readText(out / "audit-journal.jsonl"));
  ASSERT_TRUE(summary.journalEntriesIncluded);
  // The count is present here because only part of the journal was copied, and it must equal the
  // lines of the file.
  EXPECT_EQ(*summary.journalEntriesIncluded, static_cast<std::int64_t>(lines.size()));
  std::set<AuditAction> actions;
  for (const std::string& line : lines) {
    std::optional<AuditEntry> entry = AuditEntry::fromJSONLine(line);
    ASSERT_TRUE(entry) << line;
    // Parsing a line and writing it again must give the same text, so the copied line is in the
    // form the journal itself writes.
    EXPECT_EQ(entry->jsonLine(), line);
    actions.insert(entry->action);
    // These four kinds of entry concern the archive and not one message, so a subset carries them
    // whatever was searched for. An entry of any other kind must have Alpha's digest as its
    // subject.
    const bool structural = entry->action == AuditAction::archiveCreated ||
                            entry->action == AuditAction::policyChanged ||
                            entry->action == AuditAction::integrityVerified ||
                            entry->action == AuditAction::chainSealed;
    EXPECT_TRUE(structural || entry->subject == digest(alpha_)) << line;
  }
  EXPECT_TRUE(actions.count(AuditAction::messageIngested));
  EXPECT_TRUE(actions.count(AuditAction::integrityVerified));
  EXPECT_FALSE(actions.count(AuditAction::noteAdded));

  const std::string readme = readText(out / "README.txt");
  // The 21 spaces put the second line under the description, as the file name has 19 characters
  // and two spaces follow it. One is taken off the journal's count because the export's own entry
  // was added after the README's figures were set.
  EXPECT_NE(readme.find("audit-journal.jsonl  The audit entries concerning the messages in this export\n" +
                        std::string(21, ' ') + "(" + std::to_string(lines.size()) + " of " +
                        std::to_string(archive_->journal().count() - 1) + "), together with the\n"),
            std::string::npos)
      << readme;
  const std::string output = runReadmeCommands(out);
  EXPECT_NE(output.find("messages: 1 in the index, 1 found: OK"), std::string::npos) << output;
  EXPECT_NE(output.find("journal: " + std::to_string(lines.size()) + " entries"), std::string::npos) << output;
  EXPECT_EQ(output.find("BAD"), std::string::npos) << output;
}

// A subset whose seals sign heads about other messages still ties every seal to its
// journal entries, and the README's commands find each kind of damage, in an EML and in
// an mbox export alike.
TEST_F(EvidenceExportTest, SubsetReadmeCommandsFindEveryKindOfDamage) {
  if (!tsa_ && testing::inTestScript()) FAIL() << "the time-stamp authority of scripts/test is not running";
  // Two more seals whose heads are entries about Beta and Gamma.
  archive_->addNote(beta_, "about Beta", "anna");
  // Sealing directly after each note makes that note the newest entry the seal covers, which gives
  // seals whose heads are entries the subset must not disclose.
  archive_->sealNow();
  archive_->addNote(gamma_, "about Gamma", "anna");
  archive_->sealNow();
  const std::size_t seals = archive_->sealer().allSeals().size();
  // Further down seal 1 and seal 2 are altered and the last seal is removed. With fewer than three
  // seals two of those damages would fall on the same file.
  ASSERT_GE(seals, 3u);
  SearchQuery query;
  query.subject = "Alpha";

  // Counts matches that do not overlap, as the search goes on after the end of each one.
  auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
  };
  for (ExportFormat format : {ExportFormat::eml, ExportFormat::mboxrd}) {
    const std::string kind(rawValue(format));
    const fs::path out = exports_.path() / ("subset-" + kind);
    ASSERT_EQ(exportTo(out, query, format).written, 1);
    const std::string journal = readText(out / "audit-journal.jsonl");
    // Beta's digest must not appear anywhere in the copied journal, although a seal signs a head
    // about Beta.
    EXPECT_EQ(journal.find(digest(beta_)), std::string::npos) << "an entry about Beta is disclosed";

    std::string output = runReadmeCommands(out);
    EXPECT_NE(output.find("messages: 1 in the index, 1 found: OK"), std::string::npos) << output;
    // Each seal must yield its signature, its journal head and its closing OK, even where the head
    // entry itself is not in the export.
    EXPECT_EQ(count(output, "signature OK"), seals) << output;
    EXPECT_EQ(count(output, ": journal head at entry "), seals) << output;
    EXPECT_EQ(count(output, " of this seal OK"), seals) << output;
    EXPECT_EQ(output.find("BAD"), std::string::npos) << output;

    // Every kind of damage at once, each to its own file, so that one run shows that each
    // is found: the commands name each problem on a line of its own.
    fs::path message;
    // Only one message was written, so there is one file to find: the .eml itself, or the .mbox
    // that holds it.
    for (const auto& entry : fs::recursive_directory_iterator(out / "messages"))
      if (entry.is_regular_file()) message = entry.path();
    ASSERT_FALSE(message.empty());
    if (format == ExportFormat::eml) fs::remove(message);
    else std::ofstream(message, std::ios::trunc);  // the mbox loses its only message
    std::ofstream(out / "messages" / "added.eml") << "Subject: planted\r\n\r\nx\r\n";
    std::string changed = journal;
    // The 20 characters are the action name with its quotes, replaced by a text of equal length
    // while the stored hash stays as it was.
    changed.replace(changed.find("\"integrity.verified\""), 20, "\"integrity.VERIFIED\"");
    std::ofstream(out / "audit-journal.jsonl", std::ios::trunc) << changed;
    // Reads a seal, lets the caller change one field and writes it back through fileText, so the
    // file keeps its form and only its content contradicts the signature or the stamp.
    auto rewriteSeal = [&](const std::string& name, const std::function<void(ChainSeal&)>& change) {
      ChainSeal seal = ChainSeal::fromFileText(readText(out / "seals" / name));
      change(seal);
      std::ofstream(out / "seals" / name, std::ios::trunc) << seal.fileText();
    };
    rewriteSeal("00000001.seal.json", [](ChainSeal& seal) { seal.entryCount += 1; });
    if (tsa_) {
      rewriteSeal("00000002.seal.json", [](ChainSeal& seal) {
        ASSERT_TRUE(seal.timestampToken);
        // The token is decoded, changed by a single bit and encoded again, so it stays valid
        // Base64 and the check has to look at the stamp itself to find the damage.
        Bytes token = *strictbase64::decode(*seal.timestampToken);
        token[token.size() - 40] ^= 0x01;
        seal.timestampToken = strictbase64::encode(token);
      });
    }
    // Seven zeros and one digit make up the eight-digit file name, which holds for up to nine
    // seals.
    ASSERT_TRUE(fs::remove(out / "seals" / ("0000000" + std::to_string(seals) + ".seal.json")));

    output = runReadmeCommands(out);
    std::vector<std::string> expected = {
        "of the index is not in messages/", "messages/added.eml: it holds a message that is not in the index",
        "its entryHash does not match", "seals/00000001.seal.json: signature BAD",
        "names seal " + std::to_string(seals) + ", which is not in seals/"};
    // Without an authority seal 2 was left alone, so its stamp is expected to be BAD only when one
    // is running.
    if (tsa_) expected.push_back("seals/00000002.seal.json: time stamp of http://127.0.0.1:");
    for (const std::string& finding : expected) {
      bool found = false;
      // The finding and the word BAD must stand on the same line; finding both somewhere in the
      // output would also accept a problem that was printed but not judged.
      for (const std::string& line : linesOf(output))
        found = found || (line.find(finding) != std::string::npos && line.find("BAD") != std::string::npos);
      EXPECT_TRUE(found) << kind << ": no BAD line with \"" << finding << "\" in\n" << output;
    }
  }
}

// With no hits and no evidence files, the export still writes both indexes and an empty messages
// folder. The exact listing also shows that no README, journal or seal is left there.
TEST_F(EvidenceExportTest, NothingSelectedGivesEmptyIndexesAndOnlyThem) {
  SearchQuery query;
  query.subject = "no such subject";
  const fs::path out = exports_.path() / "nothing";
  EvidenceExport::Summary summary = exportTo(out, query, ExportFormat::mboxrd, false);
  EXPECT_EQ(summary.written, 0);
  EXPECT_FALSE(summary.manifestPath);
  EXPECT_EQ(treeOf(out), (std::vector<std::string>{"index.csv", "index.json", "messages"}));
  EXPECT_EQ(readText(out / "index.csv"),
            "sha256;message_id;date;from;to;subject;folder;account;size;attachments;retention_class;expires_at\r\n");
  // An empty list keeps the line that would hold the records, so the brackets stand on lines one
  // and three and the text is still valid JSON.
  EXPECT_EQ(readText(out / "index.json"), "[\n\n]\n");
  // An export that wrote nothing is recorded in the journal all the same.
  EXPECT_EQ(journalEntries(*archive_).back().details.at("written"), "0");
}

// What a spreadsheet or a terminal that opens the index would act on never reaches it:
// escape sequences and other control bytes as visible symbols, line breaks in mailbox and
// account names too, bidirectional controls by name, formulas with an apostrophe in
// front; a carriage return alone is quoted, so that no reader takes it for a line's end.
TEST(EvidenceExportIndex, WhatAReaderWouldActOnIsWrittenVisiblyOrQuoted) {
  // Positions in the twelve columns of the index, counted from zero. The free-text subject and the
  // mailbox and account names are treated differently: a subject keeps its line breaks inside
  // quotes, while a folder or account name shows them as symbols.
  constexpr std::size_t subject = 5, folder = 6, account = 7;
  const struct {
    std::size_t column;
    // Held as a std::string because one value contains a zero byte and is built with an explicit
    // length; a plain C string would end at that byte.
    std::string value;
    std::string written;
  } cases[] = {
      {folder, "\x1b]0;owned\x07\x1b[2J\x7f\x01", "\"\u241B]0;owned\u2407\u241B[2J\u2421\u2401\""},
      {folder, "a\x1b;b", "\"a\u241B;b\""},
      {folder, std::string("nul\0x", 5), "nul\u2400x"},
      {folder, "Inbox\r\nFake;row", "\"Inbox\u240D\u240AFake;row\""},
      {account, "tab\there\rcr", "tab\there\u240Dcr"},
      {folder, "Invoices \u202Efdp.exe", "Invoices <U+202E>fdp.exe"},
      {subject, "\u2066isolated\u2069 \u200Fmark", "<U+2066>isolated<U+2069> <U+200F>mark"},
      {subject, "Gamma\rline", "\"Gamma\rline\""},
      {subject, "two\nlines", "\"two\nlines\""},
      {subject, "=@SUM(1+1)", "'=@SUM(1+1)"},
      {subject, "+1 555", "'+1 555"},
      {subject, "-42", "-42"},
      {subject, "@here; now", "\"'@here; now\""},
  };
  for (const auto& c : cases) {
    std::array<std::string, 12> fields{};
    fields[c.column] = c.value;
    // A row of twelve fields has 11 semicolons. For the folder column, 6 come before the value and
    // 11 - 6 = 5 after it. The line comes back without a line end, which the caller adds.
    std::string expected(c.column, ';');
    expected += c.written + std::string(11 - c.column, ';');
    EXPECT_EQ(EvidenceExport::csvLine(fields), expected) << c.value;
  }
}

// Compares whole index rows for the three stored messages, so that the order of the columns, the
// quoting and the date format are all fixed, and checks that each written message has one row in
// either index.
TEST_F(EvidenceExportTest, IndexesQuoteWhatNeedsQuotingAndListEveryWrittenMessage) {
  const fs::path out = exports_.path() / "index";
  SearchQuery query;
  // Sorting by subject fixes the order Alpha, Beta, Gamma, on which the row numbers below depend.
  query.sort = SearchQuery::Sort::subject;
  exportTo(out, query, ExportFormat::eml, false);
  // Split at CR LF and not at a lone CR, because Gamma's subject contains one inside its quotes.
  // The header and three messages make four lines.
  const std::vector<std::string> csv = linesOf(readText(out / "index.csv"), "\r\n");
  ASSERT_EQ(csv.size(), 4u);
  // A quote inside a quoted field is written twice, and the semicolon makes the quotes around the
  // field necessary. The message id goes through the same rule as the subject, since it holds the
  // same characters.
  EXPECT_EQ(csv[1], digest(alpha_) + ";\"Alpha; \"\"quoted\"\"@example.org\";2023-11-14T09:00:00Z;anna@example.org;"
                                     "Bob <bob@example.com>, carl@example.net;\"Alpha; \"\"quoted\"\"\";INBOX;work;" +
                        std::to_string(archive_->catalog().message(alpha_)->size) + ";0;" +
                        archive_->catalog().message(alpha_)->retentionClass + ";" +
                        iso8601::formatWholeSeconds(*archive_->catalog().message(alpha_)->expiresAt))
      << csv[1];
  EXPECT_NE(csv[2].find(";Sent/2024;work;"), std::string::npos) << csv[2];
  EXPECT_NE(csv[3].find(";\"Gamma\rline\";"), std::string::npos) << csv[3];  // a CR alone is quoted too

  const std::vector<std::string> json = linesOf(readText(out / "index.json"));
  // An opening bracket, one line for each of the three records and a closing bracket.
  ASSERT_EQ(json.size(), 5u);
  EXPECT_EQ(json[0], "[");
  EXPECT_EQ(json[4], "]");
  // Keys come in alphabetical order and the attachment count is written as a string, not as a
  // number. A reader of the index may depend on either.
  EXPECT_TRUE(json[2].starts_with("{\"account\":\"work\",\"attachments\":\"0\",\"date\":\"2023-11-14T09:00:00Z\","))
      << json[2];
  // The slash in the folder name is escaped, which JSON permits and parsers undo.
  EXPECT_NE(json[2].find("\"folder\":\"Sent\\/2024\""), std::string::npos) << json[2];
  EXPECT_TRUE(json[1].ends_with("},")) << json[1];

  std::vector<std::string> files = treeOf(out / "messages");
  EXPECT_EQ(files.size(), 6u) << files.size();  // INBOX, Sent, Sent/2024 and three .eml files
}

// Names with a comma are quoted as a header quotes them: a mail parser reads back from the
// index the recipients that were stored, not twice as many.
TEST_F(EvidenceExportTest, IndexesQuoteDisplayNamesSoTheRecipientsReadBack) {
  // The four recipients cover a quoted name with a comma, an encoded word whose comma appears only
  // after decoding, a quoted name with no comma and a bare name. The second is the hard case:
  // unless quotes are added, its decoded comma would split one recipient into two.
  const std::string raw =
      "From: a@example.org\r\nTo: \"Schmidt, Anna\" <a@example.de>, =?UTF-8?Q?Wei=C3=9F=2C_Peter?= <p@example.de>,"
      " \"Dr. Who\" <who@example.de>, plain <plain@example.de>\r\nSubject: commas\r\n\r\nHello\r\n";
  const IngestOutcome outcome = archive_->ingest(source(raw), makeFolder(*archive_, "Names"));
  ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
  const fs::path out = exports_.path() / "names";
  SearchQuery query;
  // Selected by id and not by a search, so that the export holds this message alone.
  query.messageIDs = std::vector<std::int64_t>{outcome.id};
  exportTo(out, query, ExportFormat::eml, false);
  const std::vector<std::string> json = linesOf(readText(out / "index.json"));
  ASSERT_EQ(json.size(), 3u);
  const std::string to = nlohmann::json::parse(json[1]).at("to").get<std::string>();
  EXPECT_EQ(to, "\"Schmidt, Anna\" <a@example.de>, \"Wei\u00DF, Peter\" <p@example.de>, \"Dr. Who\" "
                "<who@example.de>, plain <plain@example.de>");
  // The text in the index and the original header must parse to the same list of addresses, names
  // included.
  EXPECT_EQ(AddressParser::parseList(to), ParsedMessage(raw).to());
  // Three quotes start the field: one opens it and two stand for the single quote that begins the
  // name.
  EXPECT_NE(readText(out / "index.csv").find(";\"\"\"Schmidt, Anna\"\" <a@example.de>, \"\"Wei\u00DF, Peter\"\" <"),
            std::string::npos);
}

// A message erased from the archive cannot be written and has no row in the index, but it was
// selected. Its journal entries, above all the one that records the erasure, therefore belong in
// the export.
TEST_F(EvidenceExportTest, SkippedErasedMessagesStillSelectTheirJournalEntries) {
  archive_->eraseMessage(beta_, "request", "anna");
  SearchQuery query;
  // Without this the search would not return Beta, and nothing would be skipped.
  query.includeErased = true;
  query.messageIDs = std::vector<std::int64_t>{alpha_, beta_};
  const fs::path out = exports_.path() / "erased";
  EvidenceExport::Summary summary = exportTo(out, query, ExportFormat::eml);
  EXPECT_EQ(summary.skipped, 1);
  EXPECT_EQ(summary.written, 1);
  const std::string journal = readText(out / "audit-journal.jsonl");
  EXPECT_NE(journal.find("\"action\":\"message.erased\""), std::string::npos);
  EXPECT_EQ(readText(out / "index.csv").find(digest(beta_)), std::string::npos);
}

// Cancels after the first of three messages and checks that what remains is a usable but openly
// incomplete export: indexes, README and journal entry are still written, and the messages not
// reached are listed by digest.
TEST_F(EvidenceExportTest, CancellingStopsBeforeTheNextMessageAndStillFinishes) {
  const fs::path out = exports_.path() / "cancelled";
  CancellationToken cancel;
  EvidenceExport::Options options;
  // The callback runs after a message has been written and before the next is started, so
  // cancelling when one is written leaves exactly one in the export.
  EvidenceExport::Summary summary = EvidenceExport(*archive_).exportMessages(
      SearchQuery(), out, options, cancel, [&](const EvidenceExport::Progress& p) {
        if (p.written == 1) cancel.cancel();
      });
  EXPECT_TRUE(summary.cancelled);
  EXPECT_EQ(summary.written, 1);
  // Two brackets and the single record between them.
  EXPECT_EQ(linesOf(readText(out / "index.json")).size(), 3u);
  EXPECT_TRUE(fs::exists(out / "README.txt"));
  EXPECT_EQ(journalEntries(*archive_).back().details.at("cancelled"), "yes");
  // Cut short by the person: the folder says so itself, and its README does not pass the
  // messages it never reached off as left out by the search.
  EXPECT_EQ(readText(out / std::string(EvidenceExport::incompleteMarkerName)),
            EvidenceExport::incompleteMarkerText);
  const std::string index = readText(out / "index.json"), readme = readText(out / "README.txt");
  int unreached = 0;
  // The order of export is not assumed here: whichever digests are absent from the index are the
  // ones the README has to name, and there must be two of them.
  for (std::int64_t id : {alpha_, beta_, gamma_}) {
    if (index.find(digest(id)) != std::string::npos) continue;
    ++unreached;
    EXPECT_NE(readme.find("  " + digest(id) + "  selected, but not exported: the export was cancelled\n"),
              std::string::npos)
        << readme;
  }
  EXPECT_EQ(unreached, 2);
  EXPECT_EQ(readme.find("not selected"), std::string::npos) << readme;
}

// A cancel after the last message was written, before the export's closing files, cut
// nothing short: the export is whole and says so.
TEST_F(EvidenceExportTest, ACancelAfterTheLastMessageLeavesAWholeExport) {
  // Each format is tried, because the ways of writing and finishing messages differ between them.
  for (const ExportFormat format : {ExportFormat::eml, ExportFormat::mboxrd, ExportFormat::maildir}) {
    SCOPED_TRACE(static_cast<int>(format));
    const fs::path out = exports_.path() / ("late-cancel-" + std::to_string(static_cast<int>(format)));
    CancellationToken cancel;
    EvidenceExport::Options options;
    options.format = format;
    EvidenceExport::Summary summary = EvidenceExport(*archive_).exportMessages(
        SearchQuery(), out, options, cancel, [&](const EvidenceExport::Progress& p) {
          // At this point each selected message is on disk and only the closing files are still to
          // come.
          if (p.written == p.total) cancel.cancel();
        });
    EXPECT_FALSE(summary.cancelled);
    EXPECT_EQ(summary.written, 3);
    EXPECT_FALSE(fs::exists(out / std::string(EvidenceExport::incompleteMarkerName)));
    EXPECT_EQ(readText(out / "README.txt").find("CANCELLED"), std::string::npos);
    EXPECT_EQ(journalEntries(*archive_).back().details.at("cancelled"), "no");
  }
}

// The marker file has to exist from before the first message is complete until the export is
// whole, so that an export cut off at any moment in between can be told from a finished one.
TEST_F(EvidenceExportTest, AnExportKilledHalfWayIsMarkedIncompleteAndAFinishedOneIsNot) {
  const fs::path killed = exports_.path() / "killed";
  const fs::path finished = exports_.path() / "finished";
  const fs::path folder = archive_->folder();
  // The fixture's archive is closed and released first, since the code below opens the same folder
  // itself.
  archive_->close();
  archive_.reset();
  // Stops the export at the moment a message has been written. The marker must already be there by
  // then, and the README, which comes later, must not.
  ASSERT_TRUE(archivetest::killedAt("export.message-written", [&] {
    MailArchive archive(folder);
    EvidenceExport(archive).exportMessages(SearchQuery(), killed, EvidenceExport::Options(), {});
  }));
  EXPECT_TRUE(fs::exists(killed / std::string(EvidenceExport::incompleteMarkerName)));
  EXPECT_FALSE(fs::exists(killed / "README.txt"));

  // The archive is opened again after the kill, which the tests that follow in this body need, and
  // a complete export is made for comparison.
  archive_ = std::make_unique<MailArchive>(folder);
  exportTo(finished, SearchQuery(), ExportFormat::eml, false);
  EXPECT_FALSE(fs::exists(finished / std::string(EvidenceExport::incompleteMarkerName)));

  // The journal or a seal that cannot be copied fails the export, which stays marked: a
  // file of that name put in the folder while the messages are written is in the way.
  for (const std::string& inTheWay : {"audit-journal.jsonl", "seals/00000001.seal.json"}) {
    SCOPED_TRACE(inTheWay);
    const fs::path failed = exports_.path() / ("failed " + fs::path(inTheWay).filename().string());
    // The handler runs inside the export. It places the file when the first message is written,
    // and the exists test makes it do nothing on later calls. Planting it beforehand would not do,
    // as the export refuses a folder already in use.
    testpoint::setHandler([&](std::string_view point) {
      if (point != "export.message-written" || fs::exists(failed / inTheWay)) return;
      fs::create_directories((failed / inTheWay).parent_path());
      std::ofstream(failed / inTheWay) << "in the way\n";
    });
    // The file in the way is not overwritten: the copy fails, the error reaches the caller and the
    // marker stays.
    EXPECT_THROW(exportTo(failed, SearchQuery()), fileio::IOError);
    // The handler refers to variables of this loop round, so it must be removed before they go out
    // of scope.
    testpoint::setHandler({});
    EXPECT_TRUE(fs::exists(failed / std::string(EvidenceExport::incompleteMarkerName)));
  }
}

// Both refusals have to come before anything is written. The first is checked by comparing the
// folder's contents before and after, the second by the folder not existing at all.
TEST_F(EvidenceExportTest, AnEarlierExportIsNeverOverwrittenAndPDFIsRefusedBeforeWriting) {
  const fs::path out = exports_.path() / "once";
  exportTo(out, SearchQuery(), ExportFormat::eml, false);
  const auto before = snapshot(out);
  try {
    // Asks for evidence files this time, so that an export which went ahead would leave files the
    // first one did not have.
    exportTo(out, SearchQuery(), ExportFormat::eml, true);
    FAIL() << "a second export into the same folder was accepted";
  } catch (const EvidenceExportError& e) {
    EXPECT_EQ(e.kind(), EvidenceExportError::Kind::destinationInUse);
  }
  EXPECT_EQ(snapshot(out), before);
  try {
    // No renderer is set in exportTo's options, which is why this format is unavailable here.
    exportTo(exports_.path() / "pdf", SearchQuery(), ExportFormat::pdf, true);
    FAIL() << "PDF was accepted";
  } catch (const EvidenceExportError& e) {
    EXPECT_EQ(e.kind(), EvidenceExportError::Kind::formatUnavailable);
  }
  EXPECT_FALSE(fs::exists(exports_.path() / "pdf"));
}

TEST_F(EvidenceExportTest, WithARendererThePDFFormatWritesOnePDFPerMessage) {
  UndrawingRenderer renderer;
  EvidenceExport::Options options;
  options.format = ExportFormat::pdf;
  options.includeEvidence = false;
  options.renderHTML = &renderer;
  const fs::path out = exports_.path() / "pdf";
  // The renderer returns no drawing for any page, so each PDF is set by the export itself, and the
  // summary counts all three as set plainly.
  const EvidenceExport::Summary summary = EvidenceExport(*archive_).exportMessages(SearchQuery(), out, options);
  EXPECT_EQ(summary.written, 3);
  EXPECT_EQ(summary.skipped, 0);
  EXPECT_EQ(summary.pagesSetPlainly, 3);
  std::int64_t pdfs = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out / "messages"))
    if (entry.path().extension() == ".pdf") ++pdfs;
  EXPECT_EQ(pdfs, 3);
}

// One PDF fails while the others succeed. The failed message must be absent from both indexes,
// named in the README and counted as skipped, and the export stays marked as incomplete although
// nobody cancelled it.
TEST_F(EvidenceExportTest, APDFThatCannotBeWrittenIsSkippedNamedAndLeftOutOfTheIndex) {
  // Puts a folder where Beta's PDF is to go, once its .eml is written: the page fails
  // after the writer took the message.
  struct BlockingBeta final : HtmlPdfRenderer {
    fs::path messages;
    // Finds Beta's .eml by its subject line and makes a folder with the same name but the
    // extension .pdf. This happens before done is called, so the obstacle is in place when the
    // export goes on to write the PDF.
    void render(const std::string& html, Completion done) override {
      if (html.find("Beta") != std::string::npos)
        for (const auto& entry : fs::recursive_directory_iterator(messages))
          if (entry.path().extension() == ".eml" && readText(entry.path()).find("Subject: Beta\r\n") != std::string::npos)
            fs::create_directory(fs::path(entry.path()).replace_extension(".pdf"));
      done(std::nullopt);
    }
    bool drawsOnCurrentThread() const override { return false; }
  };
  const fs::path out = exports_.path() / "pdf";
  BlockingBeta renderer;
  // The folder does not exist yet; the path is read only when render is called, by which time the
  // .eml files are there.
  renderer.messages = out / "messages";
  EvidenceExport::Options options;
  options.format = ExportFormat::pdf;
  options.renderHTML = &renderer;
  const EvidenceExport::Summary summary = EvidenceExport(*archive_).exportMessages(SearchQuery(), out, options);
  EXPECT_EQ(summary.written, 2);
  EXPECT_EQ(summary.skipped, 1);
  ASSERT_EQ(summary.pdfsNotWritten.size(), 1u);
  // The reported path is relative to the export folder, and being a directory proves that it names
  // the very obstacle the renderer made.
  EXPECT_TRUE(fs::is_directory(out / summary.pdfsNotWritten[0])) << summary.pdfsNotWritten[0];
  const std::string csv = readText(out / "index.csv"), json = readText(out / "index.json");
  for (std::int64_t id : {alpha_, gamma_}) {
    EXPECT_NE(csv.find(digest(id)), std::string::npos);
    EXPECT_NE(json.find(digest(id)), std::string::npos);
  }
  EXPECT_EQ(csv.find(digest(beta_)), std::string::npos);
  EXPECT_EQ(json.find(digest(beta_)), std::string::npos);
  EXPECT_TRUE(fs::exists(out / std::string(EvidenceExport::incompleteMarkerName)));
  const std::string readme = readText(out / "README.txt");
  EXPECT_EQ(readme.find("One PDF per message"), std::string::npos);
  EXPECT_NE(readme.find("A PDF per message, but for 1 whose PDF could not"), std::string::npos);
  EXPECT_NE(readme.find(digest(beta_) + "  could not be exported"), std::string::npos);
}

// Runs the same message through every way of handling pictures and compares three things each
// time: the page handed to the renderer, the requests the server saw and the details in the
// journal.
TEST_F(EvidenceExportTest, PDFPicturesAreFetchedOnlyWhenAskedAndEveryFetchIsJournalled) {
  struct Recording final : HtmlPdfRenderer {
    void render(const std::string& html, Completion done) override {
      {
        // The lock keeps the list intact should pages be rendered from more than one thread; it is
        // released before done is called, so the callback never runs while it is held.
        std::lock_guard lock(mutex);
        pages.push_back(html);
      }
      done(std::nullopt);
    }
    bool drawsOnCurrentThread() const override { return false; }
    std::mutex mutex;
    std::vector<std::string> pages;
  };
  const std::string chart = std::string("\x89PNG\r\n\x1A\n", 8) + "chart bytes";
  // Two addresses are served. The message also names /gone.png, which is not among them and gives
  // the failed fetch.
  testing::LoopbackHTTPS server(scratch_.path(), {{"/chart.png", {"image/png", chart}},
                                                  {"/page.html", {"text/html", "<p>a page</p>"}}});
  ASSERT_TRUE(server.ready());
  const std::int64_t inbox = makeFolder(*archive_, "Pictures");
  // Names pictures in each place the export has to look: an embedded data picture, a linked img, a
  // table background and a style url. The linked chart appears twice, and the anchor is there to
  // show that links are not followed.
  const std::string message =
      "From: ann@example.org\r\nSubject: Chart\r\nDate: Tue, 14 Nov 2023 10:00:00 +0100\r\n"
      "MIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>See <img alt=\"own\" "
      "src=\"data:image/png;base64,iVBORw0KGgo=\"> <img alt=\"chart\" src=\"" + server.url("/chart.png") +
      "\"></p><table background='" + server.url("/gone.png") + "'><tr><td style=\"background: url(" +
      server.url("/chart.png") + ")\"><a href=\"" + server.url("/page.html") + "\">more</a></td></tr></table>\r\n";
  ASSERT_EQ(archive_->ingest(source(message), inbox).kind, IngestOutcome::Kind::stored);
  const std::string digest = sha256Hex(message);
  std::string chartData = "data:image/png;base64,";
  // Makes room for the encoded chart behind the data prefix and encodes straight into that tail.
  // The result is what the page must contain in place of the chart's address.
  chartData.resize(chartData.size() + base64::encodedLength(chart.size()));
  base64::encodeInto(chart, chartData.data() + chartData.size() - base64::encodedLength(chart.size()));

  for (const MessageReport::ImageHandling images : MessageReport::allImageHandlings) {
    SCOPED_TRACE(std::string(rawValue(images)));
    // The server runs through all rounds and its list of requests grows, so each round notes where
    // its own requests begin.
    const std::size_t requestsBefore = server.requests().size();
    Recording renderer;
    EvidenceExport::Options options;
    options.format = ExportFormat::pdf;
    options.includeEvidence = false;
    options.images = images;
    options.linkedPictures.authorityFile = server.certificateFile();
    options.renderHTML = &renderer;
    SearchQuery query;
    query.subject = "Chart";
    const EvidenceExport::Summary summary =
        EvidenceExport(*archive_).exportMessages(query, exports_.path() / std::string(rawValue(images)), options);
    ASSERT_EQ(renderer.pages.size(), 1u);
    const std::string& page = renderer.pages[0];
    // Whatever was asked for, the page itself loads nothing from a server; the link stays a link.
    EXPECT_EQ(page.find("/chart.png"), std::string::npos);
    EXPECT_EQ(page.find("/gone.png"), std::string::npos);
    EXPECT_NE(page.find("href=\"" + server.url("/page.html") + "\""), std::string::npos);
    // Compares two truths: img elements are missing exactly when pictures are omitted. The next
    // check does the same for the embedded picture, which needs no fetch and so survives in each
    // of the other modes.
    EXPECT_EQ(page.find("<img") == std::string::npos, images == MessageReport::ImageHandling::omitted);
    EXPECT_EQ(page.find("iVBORw0KGgo=") != std::string::npos, images != MessageReport::ImageHandling::omitted);
    const AuditEntry exported = journalEntries(*archive_).back();
    ASSERT_EQ(exported.action, AuditAction::messageExported);
    std::vector<std::string> requests = server.requests();
    requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(requestsBefore));
    // Unless linked pictures were asked for, there must be no request at all, and the journal must
    // say so without listing any pictures.
    if (images != MessageReport::ImageHandling::includingLinked) {
      EXPECT_TRUE(requests.empty());
      EXPECT_EQ(exported.details.at("fetched_linked_resources"), "no");
      EXPECT_FALSE(exported.details.count("linked_pictures_fetched"));
      continue;
    }
    // Each picture once, however often the message names it; the link is not followed.
    EXPECT_EQ(requests, (std::vector<std::string>{"/chart.png", "/gone.png"}));
    EXPECT_NE(page.find("src=\"" + chartData + "\""), std::string::npos);
    EXPECT_NE(page.find("url(" + chartData + ")"), std::string::npos);
    EXPECT_EQ(summary.linkedPicturesFetched, 1);
    EXPECT_EQ(summary.linkedPicturesFailed, 1);
    EXPECT_EQ(exported.details.at("fetched_linked_resources"), "yes");
    // Both sides are compared as parsed JSON, so key order and spacing do not matter. The record
    // ties the address to the message's digest and to the digest of the bytes received.
    EXPECT_EQ(nlohmann::json::parse(exported.details.at("linked_pictures_fetched")),
              nlohmann::json::parse(nlohmann::json::array({{{"address", server.url("/chart.png")},
                                                            {"bytes", chart.size()},
                                                            {"message", digest},
                                                            {"sha256", sha256Hex(chart)}}})
                                        .dump()));
    // A failed fetch is journalled too, with the reason and without a size or digest, as no
    // picture was received.
    EXPECT_EQ(nlohmann::json::parse(exported.details.at("linked_pictures_failed")),
              nlohmann::json::parse(nlohmann::json::array({{{"address", server.url("/gone.png")},
                                                            {"message", digest},
                                                            {"reason", "HTTP 404"}}})
                                        .dump()));
  }
}

// Cancelling an export that fetches stops the transfers under way and starts no other:
// the export ends at once, cancelled, with what was not fetched recorded as such.
TEST_F(EvidenceExportTest, CancellingAFetchingExportEndsItAtOnce) {
  UndrawingRenderer renderer;
  testing::LoopbackHTTPS server(scratch_.path(), {{"/hangs.png", {"image/png", "", "", true}}});
  ASSERT_TRUE(server.ready());
  const std::int64_t inbox = makeFolder(*archive_, "Pictures");
  // All three messages point at a picture whose answer does not come, so the export is certain to
  // be waiting for it when the cancel arrives.
  for (const std::string subject : {"Pixel one", "Pixel two", "Pixel three"})
    ASSERT_EQ(archive_->ingest(source("From: ann@example.org\r\nSubject: " + subject +
                                      "\r\nMIME-Version: 1.0\r\nContent-Type: text/html\r\n\r\n<img src=\"" +
                                      server.url("/hangs.png") + "\">\r\n"),
                               inbox)
                  .kind,
              IngestOutcome::Kind::stored);
  EvidenceExport::Options options;
  options.format = ExportFormat::pdf;
  options.includeEvidence = false;
  options.images = MessageReport::ImageHandling::includingLinked;
  options.linkedPictures.authorityFile = server.certificateFile();
  // Long enough that an export which sat out its requests would far overrun the limit checked
  // below.
  options.linkedPictures.requestTime = std::chrono::milliseconds(30000);
  options.renderHTML = &renderer;
  SearchQuery query;
  query.subject = "Pixel";
  CancellationToken cancel;
  // The export blocks this thread, so the cancel has to come from another one. The 300 ms give the
  // first transfer time to start.
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel.cancel();
  });
  const auto started = std::chrono::steady_clock::now();
  const EvidenceExport::Summary summary =
      EvidenceExport(*archive_).exportMessages(query, exports_.path() / "cancelled", options, cancel);
  const auto took = std::chrono::steady_clock::now() - started;
  // Joined before the first fatal check, because leaving the function with a running thread object
  // would end the process.
  stopper.join();
  // Far below the 30 seconds each hanging picture would otherwise be given.
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_TRUE(summary.cancelled);
  EXPECT_EQ(summary.linkedPicturesFetched, 0);
  const AuditEntry exported = journalEntries(*archive_).back();
  ASSERT_EQ(exported.action, AuditAction::messageExported);
  // Every picture recorded as failed must give the cancel as its reason, and not a timeout or a
  // network error.
  for (const nlohmann::json& failed : nlohmann::json::parse(exported.details.at("linked_pictures_failed")))
    EXPECT_EQ(failed.at("reason"), "not fetched: the export was cancelled");
}

// A server chooses its mailbox names, so they cannot be used as paths unchanged. In each format
// every part of each written path is checked for parent references, leading dots and control
// characters.
TEST_F(EvidenceExportTest, MailboxNamesFromServersStayInsideTheExport) {
  // The name combines climbing out of the folder, a control character that hides a leading dot
  // until it is removed, a parent reference with a trailing control character, and a colon.
  const std::int64_t hostile = makeFolder(*archive_, "../../\x01.hidden/..\x7f/Re:port");
  store("Delta", hostile);
  for (ExportFormat format : {ExportFormat::mboxrd, ExportFormat::maildir, ExportFormat::eml}) {
    const fs::path out = exports_.path() / std::string(rawValue(format));
    SearchQuery query;
    query.subject = "Delta";
    ASSERT_EQ(exportTo(out, query, format, false).written, 1);
    for (const std::string& name : treeOf(out / "messages")) {
      // Goes through the path part by part, because a check on the whole string could miss a bad
      // part in the middle.
      for (const auto& part : fs::path(name)) {
        const std::string level = part.string();
        EXPECT_NE(level, "..") << name;
        // Maildir++ marks subfolders with one leading dot of its own.
        EXPECT_FALSE(level.starts_with(format == ExportFormat::maildir ? ".." : ".")) << name;
        for (unsigned char c : level) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << name;
      }
      EXPECT_NE(name.find("hidden"), std::string::npos) << name;  // still recognisable
    }
  }
}

// A read-only archive can still be exported with its evidence, but it cannot record the fact. The
// journal must stay as it was, and the papers must say that there is no entry instead of claiming
// one.
TEST_F(EvidenceExportTest, ReadOnlyArchiveExportsWithoutJournalling) {
  // The writable archive is released before the same folder is opened read-only.
  archive_.reset();
  archive_ = std::make_unique<MailArchive>(scratch_.archive(), true);
  const std::int64_t before = archive_->journal().count();
  EvidenceExport::Summary summary = exportTo(exports_.path() / "read-only", SearchQuery());
  EXPECT_EQ(summary.written, 3);
  EXPECT_FALSE(summary.recordedInJournal);
  EXPECT_EQ(archive_->journal().count(), before);
  // Its papers claim no journal entry: the README says the export was not recorded, and its
  // checks still pass without one.
  const std::string readme = readText(exports_.path() / "read-only" / "README.txt");
  EXPECT_TRUE(readme.starts_with("Vellumbox export\n================\n\nThis export was NOT recorded in the archive's journal"))
      << readme.substr(0, 300);
  EXPECT_EQ(readme.find("Its own SHA-256 is recorded"), std::string::npos);
  EXPECT_EQ(readme.find("is recorded in the archive's journal"), std::string::npos);
  EXPECT_NE(readme.find("This export was not recorded in the archive's journal"), std::string::npos);
  const std::string checked = runReadmeCommands(exports_.path() / "read-only");
  EXPECT_NE(checked.find("this export was not recorded in the archive's journal"), std::string::npos) << checked;
  // The missing entry is reported as information, not as damage, so the verdict is unaffected.
  EXPECT_TRUE(checked.ends_with("verdict: OK, every check passed\n")) << checked;
}

// Clearing the path removes the stored value instead of leaving an empty one, and it is journalled
// like a change, with "(cleared)" in place of the path.
TEST_F(EvidenceExportTest, DuplicateCopyPathIsStoredClearedAndJournalled) {
  archive_->setDuplicateCopyPath("/mnt/copy");
  EXPECT_EQ(archive_->catalog().metaValue("duplicate_copy_path"), "/mnt/copy");
  archive_->setDuplicateCopyPath(std::nullopt);
  EXPECT_FALSE(archive_->catalog().metaValue("duplicate_copy_path"));
  const AuditEntry last = journalEntries(*archive_).back();
  EXPECT_EQ(last.action, AuditAction::policyChanged);
  EXPECT_EQ(last.subject, "duplicate_copy");
  EXPECT_EQ(last.details, (AuditEntry::Details{{"path", "(cleared)"}}));
}


// Copies an export folder whole, so that each damage is made to an intact export of its own.
fs::path copyOfExport(const fs::path& from, const fs::path& to) {
  fs::copy(from, to, fs::copy_options::recursive);
  return to;
}

void rewrite(const fs::path& file, const std::function<std::string(std::string)>& change) {
  // The file is read and changed in full before the next line opens it, since opening with trunc
  // empties it at once. Binary mode keeps every byte as given, including CR LF and invalid UTF-8.
  const std::string changed = change(readText(file));
  std::ofstream(file, std::ios::binary | std::ios::trunc) << changed;
}

// The message files of an export: the .eml beside each PDF, else every file.
std::vector<fs::path> messageFiles(const fs::path& exported) {
  // Sorted, so that front and back name the same files on every run. The callers remove a message
  // from the first file and damage the last, which keeps the two damages apart.
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(exported / "messages"))
    if (entry.is_regular_file() && entry.path().extension() != ".pdf") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Takes one message out of an export as a forger would: from messages/ (the file, or its
// entry of an .mbox file, with the PDF beside an .eml) and from both indexes alike.
void removeMessageConsistently(const fs::path& exported) {
  const fs::path file = messageFiles(exported).front();
  std::string digest;
  if (file.extension() == ".mbox") {
    const std::string text = readText(file);
    // The start of the second message marks the end of the first. If the .mbox held only one
    // message there would be nothing left in it, so the test stops here.
    const std::size_t second = text.find("\nFrom ");
    ASSERT_NE(second, std::string::npos);
    // Skips the separator line and takes the text up to the second one. In "From x\nA\n\nFrom
    // y\nB" this gives "A\n\n", and dropping the last line feed leaves the message "A\n".
    std::string first = text.substr(text.find('\n') + 1, second + 1 - (text.find('\n') + 1));
    first.pop_back();  // the blank line that follows every message
    digest = sha256Hex(first);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(second + 1);
  } else {
    digest = sha256Hex(readText(file));
    fs::remove(file);
    fs::path pdf = file;
    fs::remove(pdf.replace_extension(".pdf"));
  }
  // Builds a change for rewrite that deletes the line holding the digest, from just after the
  // separator before it to the end of the separator behind it. It needs a line before the record,
  // which the header of index.csv provides.
  auto withoutLineOf = [&](const std::string& separator) {
    return [&digest, separator](std::string text) {
      const std::size_t at = text.find(digest);
      EXPECT_NE(at, std::string::npos) << "the index does not name " << digest;
      if (at == std::string::npos) return text;
      const std::size_t begin = text.rfind(separator, at) + separator.size();
      return text.erase(begin, text.find(separator, at) + separator.size() - begin);
    };
  };
  rewrite(exported / "index.csv", withoutLineOf("\r\n"));
  // Filtered as parsed JSON, not as text, so the commas stay right whichever record is taken out.
  // The size check shows that exactly one was removed.
  rewrite(exported / "index.json", [&](std::string text) {
    nlohmann::json records = nlohmann::json::parse(text), kept = nlohmann::json::array();
    for (const auto& record : records)
      if (record["sha256"] != digest) kept.push_back(record);
    EXPECT_EQ(kept.size() + 1, records.size());
    return kept.dump();
  });
}

// For each format, an intact export passes every check its README gives, and damage makes
// them name what is BAD: a changed byte of one message and another message taken out of
// messages/ and both indexes alike, in each format; an entry taken out of the complete
// journal and a changed seal, which no format changes.
TEST_F(EvidenceExportTest, ReadmeChecksPassOnEachIntactFormatAndFailOnEachDamage) {
  // Adds a message with bare LF line ends, body text that begins with "From " and no final line
  // break. Such text is hard to store in an .mbox and read back byte for byte, as its digest
  // requires.
  ASSERT_EQ(archive_
                ->ingest(source("From: lf@example.org\nSubject: Lines end in LF\nDate: Tue, 14 Nov 2023 10:00:00 +0100\n"
                                "\nFrom the start of a line\nbody without a final line break"),
                         makeFolder(*archive_, "Plain"))
                .kind,
            IngestOutcome::Kind::stored);
  UndrawingRenderer renderer;
  auto hasBADLine = [](const std::string& output, const std::string& finding) {
    for (const std::string& line : linesOf(output))
      if (line.find("BAD") != std::string::npos && line.find(finding) != std::string::npos) return true;
    return false;
  };
  fs::path intactEML;
  for (ExportFormat format : {ExportFormat::eml, ExportFormat::mboxrd, ExportFormat::maildir, ExportFormat::pdf}) {
    const std::string kind(rawValue(format));
    EvidenceExport::Options options;
    options.format = format;
    options.renderHTML = &renderer;
    const fs::path intact = exports_.path() / ("intact-" + kind);
    // Kept for the journal and seal damages after the loop, which are made only once.
    if (format == ExportFormat::eml) intactEML = intact;
    const EvidenceExport::Summary summary = EvidenceExport(*archive_).exportMessages(SearchQuery(), intact, options);
    // The three messages of the fixture and the one added above.
    ASSERT_EQ(summary.written, 4) << kind;
    // How to hash a message inside an mbox file is told only where there is one.
    EXPECT_EQ(readText(intact / "README.txt").find("\n   An .mbox file holds many messages") != std::string::npos,
              format == ExportFormat::mboxrd)
        << kind;
    const std::string output = runReadmeCommands(intact);
    EXPECT_NE(output.find("messages: 4 in the index, 4 found: OK"), std::string::npos) << kind << "\n" << output;
    EXPECT_NE(output.find("index and journal: 4 in the index, 4 recorded, 0 left out: OK"), std::string::npos)
        << kind << "\n" << output;
    EXPECT_EQ(output.find("BAD"), std::string::npos) << kind << "\n" << output;

    // The damage goes into a copy, so the intact export can serve as the starting point again.
    const fs::path damaged = copyOfExport(intact, exports_.path() / ("damaged-" + kind));
    removeMessageConsistently(damaged);
    // The list of files is read again after the removal, so this is a message that is still there.
    // Flipping one bit changes its digest and nothing else about the file's length or place.
    rewrite(messageFiles(damaged).back(), [](std::string text) {
      text[text.size() - 4] ^= 0x01;
      return text;
    });
    const std::string found = runReadmeCommands(damaged);
    EXPECT_TRUE(hasBADLine(found, "holds a message that is not in the index")) << kind << "\n" << found;
    // The two damages give different findings: the changed message is in the folder but not in the
    // index, and the removed one is in the journal but not in the index.
    EXPECT_TRUE(hasBADLine(found, "recorded in the journal is not in the index")) << kind << "\n" << found;
  }

  const fs::path journal = copyOfExport(intactEML, exports_.path() / "journal entry removed");
  // Drops the entry in the middle, so that there are entries on both sides and the gap has to be
  // found from the chain, not from a missing start or end.
  rewrite(journal / "audit-journal.jsonl", [](std::string text) {
    const std::vector<std::string> lines = linesOf(text);
    std::string kept;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (i != lines.size() / 2) kept += lines[i] + "\n";
    return kept;
  });
  std::string found = runReadmeCommands(journal);
  EXPECT_TRUE(hasBADLine(found, "so an entry is missing or out of place")) << found;
  const fs::path sealed = copyOfExport(intactEML, exports_.path() / "seal changed");
  const fs::path sealFile = *fs::directory_iterator(sealed / "seals");
  ChainSeal seal = ChainSeal::fromFileText(readText(sealFile));
  seal.entryCount += 1;
  std::ofstream(sealFile, std::ios::trunc) << seal.fileText();
  found = runReadmeCommands(sealed);
  EXPECT_TRUE(hasBADLine(found, "signature BAD")) << found;

  // A subset's journal has gaps by design; an entry taken out of it is still found.
  SearchQuery query;
  query.subject = "Alpha";
  const fs::path subset = exports_.path() / "subset";
  ASSERT_EQ(exportTo(subset, query).written, 1);
  EXPECT_EQ(runReadmeCommands(subset).find("BAD"), std::string::npos) << runReadmeCommands(subset);
  // Drops the first line. Gaps alone are allowed in a subset's journal, so the check cannot go by
  // the sequence and must notice in another way that the file holds fewer entries than it should.
  rewrite(subset / "audit-journal.jsonl", [](std::string text) { return text.substr(text.find('\n') + 1); });
  EXPECT_NE(runReadmeCommands(subset).find("BAD audit-journal.jsonl: it holds"), std::string::npos)
      << runReadmeCommands(subset);
}

// Every damage, whatever it breaks (a key name, the text encoding, a file of its own), is
// named by the README's commands as BAD with the file it concerns, none of them stops with
// a traceback, and the last line is the verdict. So too for what the digest list alone
// covers (the descriptive columns, the reports, the PDFs), for an export that did not
// finish and for swapped lines of a subset's journal. A tool missing or too old is named
// as what cannot check, and the verdict is no verdict on the export.
TEST_F(EvidenceExportTest, EveryDamageIsNamedBADAndTheVerdictFollows) {
  UndrawingRenderer renderer;
  EvidenceExport::Options pdfOptions;
  pdfOptions.format = ExportFormat::pdf;
  pdfOptions.renderHTML = &renderer;
  const fs::path whole = exports_.path() / "whole";
  exportTo(whole, SearchQuery());
  const fs::path pdf = exports_.path() / "pdf";
  EvidenceExport(*archive_).exportMessages(SearchQuery(), pdf, pdfOptions);
  SearchQuery alpha;
  alpha.subject = "Alpha";
  const fs::path subset = exports_.path() / "subset";
  exportTo(subset, alpha);
  const fs::path cancelled = exports_.path() / "cancelled";
  CancellationToken cancel;
  // Cancelled before the export starts, so no message is written at all. This export is bad from
  // the outset and is left out of the check that the intact ones pass.
  cancel.cancel();
  EvidenceExport(*archive_).exportMessages(SearchQuery(), cancelled, EvidenceExport::Options(), cancel);
  // Establishes that the starting points pass, so that a BAD found later comes from the damage
  // made to the copy.
  for (const fs::path& intact : {whole, pdf, subset})
    ASSERT_TRUE(runReadmeCommands(intact).ends_with("verdict: OK, every check passed\n")) << runReadmeCommands(intact);

  // Builds a change for rewrite that replaces the first match. If the text to replace is missing,
  // the test fails and says which, instead of running on with an undamaged file.
  auto replaceFirst = [](const std::string& what, const std::string& with) {
    return [what, with](std::string text) {
      const std::size_t at = text.find(what);
      EXPECT_NE(at, std::string::npos) << what;
      return at == std::string::npos ? text : text.replace(at, what.size(), with);
    };
  };
  // Tools as an auditor's machine may have them, each in a folder put first on PATH: an
  // OpenSSL too old, a Python that says it is too old, and no python3 at all.
  auto toolFolder = [&](const std::string& name, const std::string& tool, const std::string& script) {
    const fs::path folder = exports_.path() / name;
    fs::create_directories(folder);
    std::ofstream(folder / tool) << script;
    fs::permissions(folder / tool, fs::perms::owner_all);
    return folder;
  };
  const fs::path oldOpenSSL = toolFolder("old openssl", "openssl", "#!/bin/sh\necho 'OpenSSL 1.1.1w  11 Sep 2023'\n");
  // The wrapper takes its own folder off the front of PATH before it calls python3, or it would
  // start itself again. The real interpreter then gets a lowered version number and runs the
  // program from standard input with the original arguments.
  const fs::path oldPython =
      toolFolder("old python", "python3",
                 "#!/bin/sh\nPATH=${PATH#*:} exec python3 -c 'import sys; sys.version_info = (3, 6, 9, \"final\", 0); "
                 "sys.version = \"3.6.9\"; exec(sys.stdin.read())' \"$@\"\n");
  const fs::path noPython = exports_.path() / "no python";
  fs::create_directories(noPython);
  std::string bash;
  ASSERT_EQ(runCommand("command -v bash", &bash), 0);
  // This folder will be the whole of PATH, so bash has to be linked into it or the script could
  // not be started; everything else, python3 included, is then missing.
  fs::create_symlink(bash.substr(0, bash.find('\n')), noPython / "bash");
  // Holds bash and python3 but not openssl, so the checks get as far as looking for OpenSSL and
  // find none.
  const fs::path noOpenSSL = exports_.path() / "no openssl";
  fs::create_directories(noOpenSSL);
  std::string python;
  ASSERT_EQ(runCommand("python3 -c 'import sys; print(sys.executable)'", &python), 0);
  fs::create_symlink(bash.substr(0, bash.find('\n')), noOpenSSL / "bash");
  fs::create_symlink(python.substr(0, python.find('\n')), noOpenSSL / "python3");

  // An entry after the newest seal rewritten, with its hash and the hashes of the entries
  // after it recomputed, as a forger would: the digest list finds it, and the check names
  // the entries no seal covers.
  const std::int64_t newestSeal = archive_->sealer().allSeals().back().entryCount;
  auto rewriteUnsealedEntry = [newestSeal](std::string text) {
    std::string rewritten, previousHash;
    for (const std::string& line : linesOf(text)) {
      std::optional<AuditEntry> entry = AuditEntry::fromJSONLine(line);
      EXPECT_TRUE(entry) << line;
      if (!entry) return text;
      // If the newest seal covers 7 entries, entry 9 gets a new actor. Entries from 10 on get the
      // new hash of the entry before them, and every entry from 9 on is hashed again. Entries up
      // to 8 stay as they are, so the chain is consistent from end to end.
      if (entry->seq == newestSeal + 2) entry->actor = "mallory";
      // The link to the previous entry is set before the hash is computed, so that the new hash
      // covers the new link.
      if (entry->seq > newestSeal + 2) entry->previousHash = previousHash;
      if (entry->seq >= newestSeal + 2) entry->entryHash = entry->computedHash();
      previousHash = entry->entryHash;
      rewritten += entry->jsonLine() + "\n";
    }
    return rewritten;
  };

  // One row per damage: what it is, the export it starts from, the file or tool the output must
  // name, the change made to the copy, and shell assignments for the run. Rows that only replace a
  // tool leave the copy as it is and work through PATH.
  const struct {
    std::string damage;
    fs::path base;
    std::string file;  // named on a BAD line
    std::function<void(const fs::path&)> make;
    std::string environment = "";
  } damages[] = {
      {"a key name of index.json", whole, "index.json",
       [&](const fs::path& at) { rewrite(at / "index.json", replaceFirst("\"sha256\":", "\"sha25&\":")); }},
      {"a byte of index.csv that is no UTF-8", whole, "index.csv",
       [&](const fs::path& at) { rewrite(at / "index.csv", replaceFirst("Alpha", "\xff\x41lpha")); }},
      {"a key name of the journal", whole, "audit-journal.jsonl",
       [&](const fs::path& at) { rewrite(at / "audit-journal.jsonl", replaceFirst("\"seq\":", "\"se&\":")); }},
      {"a byte of the journal that is no UTF-8", whole, "audit-journal.jsonl",
       [&](const fs::path& at) { rewrite(at / "audit-journal.jsonl", replaceFirst("archive.created", "\xfe")); }},
      {"a key name of a seal", whole, "seals/00000001.seal.json",
       [&](const fs::path& at) {
         rewrite(at / "seals" / "00000001.seal.json", replaceFirst("\"entryCount\"", "\"entryCoun&\""));
       }},
      {"a byte of the README that is no UTF-8", whole, "README.txt",
       [&](const fs::path& at) { rewrite(at / "README.txt", replaceFirst("Vellumbox export", "\xff" "ellumbox export")); }},
      {"a descriptive column of the index", whole, "index.csv",
       [&](const fs::path& at) { rewrite(at / "index.csv", replaceFirst(";Beta;", ";Beto;")); }},
      {"the integrity report", whole, "compliance-report.json",
       [&](const fs::path& at) { rewrite(at / "compliance-report.json", [](std::string text) { return text + " "; }); }},
      {"a named pipe added among the messages", whole, "messages/INBOX/planted.eml",
       [](const fs::path& at) { ASSERT_EQ(::mkfifo((at / "messages/INBOX/planted.eml").c_str(), 0600), 0); }},
      {"a file added", whole, "notes.txt",
       [&](const fs::path& at) { std::ofstream(at / "notes.txt") << "planted\n"; }},
      {"the digest list removed", whole, "SHA256SUMS", [&](const fs::path& at) { fs::remove(at / "SHA256SUMS"); }},
      {"the marker of an unfinished export", whole, "EXPORT-INCOMPLETE.txt",
       [&](const fs::path& at) { std::ofstream(at / "EXPORT-INCOMPLETE.txt") << EvidenceExport::incompleteMarkerText; }},
      {"a PDF swapped for the PDF of another message", pdf, ".pdf",
       [&](const fs::path& at) {
         std::vector<fs::path> pdfs;
         for (const auto& entry : fs::recursive_directory_iterator(at / "messages"))
           if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path());
         ASSERT_GE(pdfs.size(), 2u);
         // The first PDF is held in memory before it is overwritten, or the swap would leave two
         // copies of the second. Both files are still valid PDFs, so only their digests show the
         // exchange.
         const std::string first = readText(pdfs[0]);
         rewrite(pdfs[0], [&](std::string) { return readText(pdfs[1]); });
         rewrite(pdfs[1], [&](std::string) { return first; });
       }},
      {"two lines of the journal of a subset swapped", subset, "audit-journal.jsonl",
       [&](const fs::path& at) {
         rewrite(at / "audit-journal.jsonl", [](std::string text) {
           std::vector<std::string> lines = linesOf(text);
           // Both lines stay intact and their number is the same; only their order is wrong.
           std::swap(lines.front(), lines.back());
           std::string swapped;
           for (const std::string& line : lines) swapped += line + "\n";
           return swapped;
         });
       }},
      {"an entry after the newest seal rewritten with recomputed hashes", whole, "audit-journal.jsonl",
       [&](const fs::path& at) { rewrite(at / "audit-journal.jsonl", rewriteUnsealedEntry); }},
      {"a file deleted", whole, "compliance-report.txt", [](const fs::path& at) { fs::remove(at / "compliance-report.txt"); }},
      {"a cancelled export", cancelled, "EXPORT-INCOMPLETE.txt", [](const fs::path&) {}},
      {"a cancelled export without its marker", cancelled, "README.txt",
       [](const fs::path& at) { fs::remove(at / std::string(EvidenceExport::incompleteMarkerName)); }},
      {"OpenSSL older than 3.0", whole, "openssl", [](const fs::path&) {},
       "PATH='" + oldOpenSSL.string() + "':\"$PATH\" "},
      {"Python older than 3.7", whole, "python3", [](const fs::path&) {},
       "PATH='" + oldPython.string() + "':\"$PATH\" "},
      {"no python3", whole, "python3", [](const fs::path&) {}, "PATH='" + noPython.string() + "' "},
      {"no openssl", whole, "openssl", [](const fs::path&) {}, "PATH='" + noOpenSSL.string() + "' "},
  };
  std::map<fs::path, fs::path> scripts;
  int copies = 0;
  for (const auto& d : damages) {
    SCOPED_TRACE(d.damage);
    // The script is cut from the undamaged export and reused for all its copies, because one of
    // the damages is to the README itself.
    if (!scripts.count(d.base)) scripts[d.base] = readmeScript(d.base);
    // Numbered folder names with a space in them also show that the commands work in such paths.
    const fs::path damaged = copyOfExport(d.base, exports_.path() / ("damaged " + std::to_string(++copies)));
    d.make(damaged);
    int status = -1;
    const std::string output = runScript(scripts[d.base], damaged, d.environment, &status);
    EXPECT_EQ(output.find("Traceback"), std::string::npos) << output;
    // A tool the checks cannot do without says nothing about the export, and is no success.
    const bool tool = d.file == "openssl" || d.file == "python3";
    // Status 1 means that the export was checked and found bad, and 2 that the checks could not be
    // made. A caller that looks only at the status can tell the two apart.
    EXPECT_EQ(status, tool ? 2 : 1) << output;
    const std::string namingLine = tool ? "cannot check " : "BAD ";
    bool named = false;
    // The line must begin with the expected word and name the file, so a problem that is reported
    // without saying where does not pass.
    for (const std::string& line : linesOf(output))
      named = named || (line.starts_with(namingLine) && line.find(d.file) != std::string::npos);
    EXPECT_TRUE(named) << "no " << namingLine << "line names " << d.file << " in\n" << output;
    const std::vector<std::string> lines = linesOf(output);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with(tool ? "verdict: cannot check without " + d.file : "verdict: BAD, ")) << output;
    // A missing or outdated tool must not make the export look damaged.
    if (tool) EXPECT_EQ(output.find("BAD"), std::string::npos) << output;
    // No signature line may appear at all without a usable OpenSSL, neither good nor bad.
    if (d.file == "openssl") EXPECT_EQ(output.find("signature"), std::string::npos) << output;
    // Recomputed hashes leave the chain without a contradiction, so the output must also tell the
    // reader which entries no seal vouches for.
    if (d.damage.starts_with("an entry after the newest seal"))
      EXPECT_NE(output.find("journal: no seal covers entries " + std::to_string(newestSeal + 1) + "-"), std::string::npos)
          << output;
  }
}

// Mail leaves the archive no more readable than it was inside: under the usual umask 022
// every folder and file of an export is its owner's alone, whatever the format.
TEST_F(EvidenceExportTest, ExportsAreOwnerOnlyUnderTheUsualUmask) {
  UndrawingRenderer renderer;
  // The umask belongs to the process and under 022 new files are readable by others unless the
  // code asks for less. The old value is kept so that it can be put back at the end.
  const mode_t before = ::umask(022);
  for (ExportFormat format : {ExportFormat::eml, ExportFormat::mboxrd, ExportFormat::maildir, ExportFormat::pdf}) {
    EvidenceExport::Options options;
    options.format = format;
    options.renderHTML = &renderer;
    // The parent folder does not exist before the first export, so the export has to create it,
    // and it must be private as well.
    const fs::path out = exports_.path() / "new parent" / std::string(rawValue(format));
    EvidenceExport(*archive_).exportMessages(SearchQuery(), out, options);
    // The iterator lists only what lies below the folder, so the export folder and its parent are
    // added by hand.
    std::vector<fs::path> entries{out, out.parent_path()};
    for (const auto& entry : fs::recursive_directory_iterator(out)) entries.push_back(entry.path());
    for (const fs::path& entry : entries) {
      struct stat status {};
      // lstat looks at the entry itself and does not follow a symbolic link.
      ASSERT_EQ(::lstat(entry.c_str(), &status), 0) << entry;
      // The mask keeps the permission bits of group and others: mode 0700 leaves 0 and passes,
      // while 0755 leaves 055 and fails.
      EXPECT_EQ(status.st_mode & 0077, 0u) << rawValue(format) << ": " << entry << " is open to others";
    }
  }
  ::umask(before);
}

}  // namespace
}  // namespace vb
