// The test mail other mail software ships in Debian packages (Python's own email tests,
// the Go library enmime's), none of it written here: every message
// file imported alone, as a folder of .eml files and dealt into a tree that nests every
// kind of folder source in another, and each stored message compared with what Python's
// email package reads of it: subject, addresses, date, named attachments and their
// bytes, words of the body found by a search, and the exported bytes. A difference is a
// fault unless the table below names the file, the field and why the archive reads it
// otherwise; an entry that no longer differs fails too, so the table stays true.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "ArchiveStore/Export/EvidenceExport.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "Foundation/Unicode.h"
#include "MailArchiveTestSupport.h"
#include "MailFormats/Import/SourceDetector.h"
#include "Support/RunCommand.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using namespace archivetest;

const fs::path pythonData = "/usr/lib/python3.11/test/test_email/data";
const fs::path enmimeData = "/usr/share/gocode/src/github.com/jhillyerd/enmime/testdata";

struct KnownDifference {
  std::string_view file;  // as the test names it: "python/msg_01.txt", "enmime/mail/x.raw"
  std::string_view field;
  std::string_view reason;
};

// Where Python reads a message wrongly, or the archive reads it otherwise on purpose.
constexpr KnownDifference knownDifferences[] = {
    // A comment names the sender where no display name does; Python names none.
    {"python/msg_01.txt", "from", "the comment «(John X. Doe)» names the sender"},
    {"python/msg_03.txt", "from", "the comment «(John X. Doe)» names the sender"},
    {"python/msg_04.txt", "from", "the comment «(Barry A. Warsaw)» names the sender"},
    {"python/msg_06.txt", "from", "the comment «(Barry A. Warsaw)» names the sender"},
    {"python/msg_14.txt", "from", "the comment «(John X. Doe)» names the sender"},
    {"python/msg_20.txt", "from", "the comment «(John X. Doe)» names the sender"},
    {"python/msg_27.txt", "from", "the comment «(Anne P. Erson)» names the sender"},
    {"python/msg_27.txt", "to", "the comment «(Barney P. Erson)» names the recipient"},
    {"python/msg_29.txt", "from", "the comment «(John X. Doe)» names the sender"},
    {"python/msg_44.txt", "from", "the comment «(Barry A. Warsaw)» names the sender"},
    {"python/msg_43.txt", "from", "«MAILER DAEMON <>» names no address, so no sender; Python writes «<>» as one"},
    // A file that begins with a "From " line is an mbox of one message.
    {"python/msg_25.txt", "stored", "an mbox of one message: stored without its \"From \" line"},
    {"python/msg_43.txt", "stored", "an mbox of one message: stored without its \"From \" line"},
    // The rules of the archive's reading, kept on purpose.
    {"python/msg_35.txt", "words", "no blank line ends the header, so the whole message is header"},
    {"enmime/mail/attachment-only-text-attachment.raw", "attachments",
     "a single-part message's text part is its body, though it carries a file name"},
    {"enmime/mail/mime-bad-content-transfer-encoding.raw", "words",
     "a text part that is not base64 but says so is decoded as base64, which makes nothing of its words"},
    {"enmime/mail/malformed-multiple-address-header-values.raw", "from",
     "two addresses without a comma are one item, whose last «<…>» is its address"},
    // Python reads these wrongly.
    {"enmime/mail/inlinemultipart.raw", "attachments",
     "Python turns CR LF into LF in a text attachment that is not base64; the archive gives the bytes as sent"},
    {"enmime/mail/malformed-multiple-address-header-values.raw", "attachments",
     "Python turns CR LF into LF in a text attachment that is not base64; the archive gives the bytes as sent"},
    {"enmime/low-quality/bad-header-wrap.raw", "attachments",
     "a continuation line without its leading blank ends Python's header of the part, and with it the file name "
     "the next field gives"},
    {"python/msg_36.txt", "attachments",
     "Python reads a message/external-body part as a container and names no file; the archive lists it by its name"},
};

// The fields of which one makes a file mail; a file without any is set aside.
constexpr std::string_view mailFields[] = {"from", "to", "cc", "bcc", "subject", "date", "message-id",
                                           "received", "return-path", "sender", "delivered-to", "mime-version"};

// Every message file of the two packages' test data, by the name the test gives it.
std::map<std::string, fs::path> testMail() {
  std::map<std::string, fs::path> files;
  for (const auto& entry : fs::directory_iterator(pythonData)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("msg_") && name.ends_with(".txt")) files["python/" + name] = entry.path();
  }
  for (const auto& entry : fs::recursive_directory_iterator(enmimeData))
    if (entry.is_regular_file() && entry.path().extension() == ".raw")
      files["enmime/" + entry.path().lexically_relative(enmimeData).string()] = entry.path();
  return files;
}

// What Python's email package reads of each file, keyed by the file's name.
nlohmann::json pythonReadings(const std::map<std::string, fs::path>& files) {
  const fs::path script = fs::path(VB_FIXTURES_DIR).parent_path() / "ArchiveStoreTests" / "ForeignTestMail.py";
  std::string command = "/usr/bin/python3 '" + script.string() + "'";
  for (const auto& [name, path] : files) command += " '" + path.string() + "'";
  std::string out;
  EXPECT_EQ(testing::runCommand(command, &out), 0);
  const nlohmann::json byPath = nlohmann::json::parse(out);
  nlohmann::json byName;
  for (const auto& [name, path] : files) byName[name] = byPath.at(path.string());
  return byName;
}

IngestSummary importSource(MailArchive& archive, const fs::path& source, const std::string& account,
                           MailSourceKind expected) {
  const MailSourceKind kind = SourceDetector::detect(source);
  EXPECT_EQ(kind, expected) << source;
  MailArchive::IngestOptions options(account, std::string(rawValue(kind)), std::nullopt, std::nullopt, source.string(),
                                     std::nullopt);
  return archive.ingestAll(*SourceDetector::importer(source, kind), options);
}

std::vector<std::int64_t> messagesOfAccount(MailArchive& archive, const std::string& account) {
  std::vector<std::int64_t> ids;
  for (const Row& row : archive.catalog().select(
           "SELECT DISTINCT mf.message_id AS id FROM message_folder mf JOIN folder f ON f.id = mf.folder_id "
           "JOIN account a ON a.id = f.account_id WHERE a.name = ?",
           {SQLValue::text(account)}))
    ids.push_back(*row.integer("id"));
  return ids;
}

std::string formatted(const nlohmann::json& addresses) {
  std::string out;
  for (const auto& a : addresses) {
    if (!out.empty()) out += ", ";
    out += MailAddress(a[0].get<std::string>(), a[1].get<std::string>()).quotedFormatted();
  }
  return out;
}

std::string sortedPairs(std::vector<std::pair<std::string, std::string>> pairs) {
  std::sort(pairs.begin(), pairs.end());
  std::string out;
  for (const auto& [name, hash] : pairs) out += "(" + name + ", " + hash.substr(0, 12) + ") ";
  return out;
}

// Differences of one stored message from Python's reading, by field: what each side read.
std::map<std::string, std::string> differences(MailArchive& archive, std::int64_t id, const nlohmann::json& python) {
  std::map<std::string, std::string> found;
  auto differ = [&](const std::string& field, const std::string& ours, const std::string& theirs) {
    if (ours != theirs) found[field] = "archive «" + ours + "», Python «" + theirs + "»";
  };
  const MessageRow row = *archive.catalog().message(id);
  if (python.contains("subject")) differ("subject", row.subject, unicode::trimmed(python["subject"].get<std::string>()));
  if (python.contains("from")) {
    // The catalog keeps the sender's address lower-cased, for search.
    std::string theirs;
    if (const nlohmann::json& from = python["from"]; !from.empty())
      theirs = MailAddress(from[0][0].get<std::string>(), unicode::lowercased(from[0][1].get<std::string>())).formatted();
    differ("from", MailAddress(row.fromName, row.fromAddress.value_or("")).formatted(), theirs);
  }
  if (python.contains("to")) differ("to", row.toAddresses.value_or(""), formatted(python["to"]));
  if (python.contains("cc")) differ("cc", row.ccAddresses.value_or(""), formatted(python["cc"]));
  if (python.contains("date") && !python["date"].is_null()) {
    const double theirs = python["date"].get<double>();
    const std::string ours = row.sentAt ? std::to_string(static_cast<std::int64_t>(row.sentAt->secondsSince1970)) : "-";
    differ("date", ours, std::to_string(static_cast<std::int64_t>(theirs)));
  }
  if (python.contains("attachments")) {
    std::vector<std::pair<std::string, std::string>> ours, theirs;
    for (const AttachmentRow& a : archive.catalog().attachments(id))
      if (a.filename) ours.emplace_back(*a.filename, sha256Hex(archive.attachmentData(a)));
    for (const auto& a : python["attachments"]) theirs.emplace_back(a[0].get<std::string>(), a[1].get<std::string>());
    differ("attachments", sortedPairs(ours), sortedPairs(theirs));
  }
  if (python.contains("words")) {
    std::string missing;
    for (const auto& word : python["words"]) {
      const SearchResult result =
          ArchiveSearch(archive).search(word.get<std::string>(), 1000, 0, SearchQuery::Sort::dateDescending);
      if (std::none_of(result.hits.begin(), result.hits.end(), [&](const SearchHit& h) { return h.id() == id; }))
        missing += word.get<std::string>() + " ";
    }
    differ("words", missing.empty() ? "all found" : "not found: " + missing, "all found");
  }
  return found;
}

TEST(ForeignTestMail, ReadsThePackagesTestMailAsPythonDoes) {
  if (!fs::exists(pythonData) || !fs::exists(enmimeData)) {
    if (std::getenv("VB_IN_TEST_SCRIPT")) FAIL() << "libpython3.11-testsuite or golang-github-jhillyerd-enmime-dev is missing";
    GTEST_SKIP() << "libpython3.11-testsuite or golang-github-jhillyerd-enmime-dev is not installed";
  }
  const std::map<std::string, fs::path> files = testMail();
  ASSERT_GT(files.size(), 100u);
  const nlohmann::json python = pythonReadings(files);

  std::map<std::pair<std::string, std::string>, std::string_view> known;
  for (const KnownDifference& d : knownDifferences)
    if (!d.file.empty()) known[{std::string(d.file), std::string(d.field)}] = d.reason;
  std::set<std::pair<std::string, std::string>> seen;
  auto report = [&](const std::string& file, const std::string& field, const std::string& what) {
    seen.insert({file, field});
    if (!known.contains({file, field})) ADD_FAILURE() << file << ": " << field << ": " << what;
  };

  // Each file alone, into an account of its own name.
  ScratchFolder scratch;
  auto alone = createArchive(scratch.path() / "alone.vellumbox");
  std::multiset<std::string> storedAlone;
  std::int64_t setAsideAlone = 0;
  const fs::path folder = scratch.path() / "test-mail";
  fs::create_directories(folder);
  for (const auto& [name, path] : files) {
    const Bytes raw = fileio::readFile(path);
    // The same files as one folder of .eml files.
    std::string flat = name;
    std::replace(flat.begin(), flat.end(), '/', '-');
    fileio::writeFileAtomically(folder / (flat + ".eml"), raw);

    // A file that begins with a "From " line is an mbox, any other an .eml file.
    const MailSourceKind kind = raw.starts_with("From ") ? MailSourceKind::mbox : MailSourceKind::emlFile;
    const IngestSummary summary = importSource(*alone, path, name, kind);
    setAsideAlone += summary.notMail + summary.failed;
    const std::vector<std::int64_t> ids = messagesOfAccount(*alone, name);
    // Python sees what is in the file: with no field of mail there, it is not mail.
    const nlohmann::json& fields = python[name]["headers"];
    const bool mail = std::any_of(std::begin(mailFields), std::end(mailFields), [&](std::string_view field) {
      return std::find(fields.begin(), fields.end(), field) != fields.end();
    });
    if (ids.size() != (mail ? 1u : 0u))
      report(name, "stored", std::to_string(ids.size()) + " messages stored, " + std::to_string(summary.notMail) +
                                 " set aside, " + std::to_string(summary.failed) + " failed; Python reads fields " +
                                 fields.dump());
    if (ids.size() != 1) continue;
    const MessageRow row = *alone->catalog().message(ids.front());
    storedAlone.insert(row.sha256);
    if (row.sha256 != sha256Hex(raw)) report(name, "stored", "the stored bytes are not the file's");
    for (const auto& [field, what] : differences(*alone, ids.front(), python[name])) report(name, field, what);
  }

  // The exported bytes are the stored bytes, message for message.
  const fs::path exported = scratch.path() / "export";
  EvidenceExport::Options options;
  options.includeEvidence = false;
  EvidenceExport(*alone).exportMessages(SearchQuery(), exported, options);
  std::multiset<std::string> exportedHashes;
  for (const auto& entry : fs::recursive_directory_iterator(exported / "messages"))
    if (entry.is_regular_file()) exportedHashes.insert(sha256Hex(fileio::readFile(entry.path())));
  const std::set<std::string> distinctAlone(storedAlone.begin(), storedAlone.end());
  EXPECT_EQ(exportedHashes, std::multiset<std::string>(distinctAlone.begin(), distinctAlone.end()));

  // The folder stores the same messages and sets aside the same files.
  auto together = createArchive(scratch.path() / "folder.vellumbox");
  const IngestSummary summary = importSource(*together, folder, "folder", MailSourceKind::emlDirectory);
  EXPECT_EQ(summary.notMail + summary.failed, setAsideAlone);
  std::set<std::string> storedTogether;
  for (const Row& row : together->catalog().select("SELECT sha256 FROM message")) storedTogether.insert(*row.string("sha256"));
  EXPECT_EQ(storedTogether, distinctAlone);

  for (const auto& [key, reason] : known)
    if (!seen.contains(key)) ADD_FAILURE() << key.first << ": " << key.second << " no longer differs (" << reason << ")";

  // The same files dealt into a tree that nests every kind of folder source in another:
  // imported from its top, then each subfolder named as a source of its own from there,
  // every file ends stored (as the file alone was), set aside or named; none is passed over.
  const fs::path nested = scratch.path() / "nested";
  const fs::path outside = scratch.path() / "outside.eml";
  fileio::writeFileAtomically(outside, fileio::readFile(files.begin()->second));
  std::int64_t placed = 0;
  std::set<std::string> hiddenOrLinked;
  auto place = [&](const fs::path& relative, const Bytes& bytes) {
    fs::create_directories((nested / relative).parent_path());
    fileio::writeFileAtomically(nested / relative, bytes);
    ++placed;
  };
  const std::string emptyPlist =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n</dict>\n</plist>\n";
  std::size_t index = 0;
  for (const auto& [name, path] : files) {
    const Bytes raw = fileio::readFile(path);
    const std::string number = std::to_string(++index);
    std::string flat = name;
    std::replace(flat.begin(), flat.end(), '/', '-');
    // A file that is an mbox of one message is read as one only where a message file is.
    switch (raw.starts_with("From ") ? index % 2 * 2 : index % 7) {
      case 0: place(fs::path("eml") / (flat + ".eml"), raw); break;
      case 1: place(fs::path("apple/Inbox.mbox/Messages") / (number + ".emlx"),
                    std::to_string(raw.size()) + "\n" + raw + emptyPlist);
        break;
      case 2: place(fs::path("mh") / number, raw); break;
      case 3: place(fs::path("maildir/cur") / (number + ":2,S"), raw); break;
      case 4: place(fs::path("maildir/saved") / (flat + ".eml"), raw); break;
      case 5: place(fs::path("eml/inner/cur") / (number + ":2,"), raw); break;
      default: place(fs::path("noext") / fs::path(flat).stem(), raw); break;
    }
  }
  for (const char* folder : {"maildir/new", "eml/inner/new"}) fs::create_directories(nested / folder);
  place("apple/Inbox.mbox/Info.plist", emptyPlist);
  place("notes.pdf", "%PDF-1.4 not mail");
  place(".hidden/copy.eml", fileio::readFile(files.begin()->second));
  hiddenOrLinked.insert((nested / ".hidden/copy.eml").string());
  fs::create_symlink(outside, nested / "eml/out.eml");
  ++placed;
  auto account = createArchive(scratch.path() / "nested.vellumbox");
  std::int64_t readOrSetAside = 0;
  std::set<std::string> named;
  // Imports one folder and checks that its counts add up to the files below it, then
  // imports each subfolder it names as a source of another kind.
  std::function<void(const fs::path&, MailSourceKind)> importTree = [&](const fs::path& source, MailSourceKind kind) {
    SCOPED_TRACE(source.string());
    std::int64_t below = 0;
    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it)
      if (it->is_symlink() || it->is_regular_file()) ++below;
    const IngestSummary summary = importSource(*account, source, source.filename().string(), kind);
    EXPECT_EQ(summary.processed(), below);
    EXPECT_EQ(summary.failed, 0) << ::testing::PrintToString(texts(summary.failures));
    readOrSetAside += summary.added + summary.duplicates + summary.notMail;
    std::map<std::string, MailSourceKind> subsources;
    for (const std::string& text : texts(summary.leftOutFiles)) {
      const std::string file = text.substr(0, text.find(": "));
      EXPECT_TRUE(file.starts_with(source.string() + "/")) << text;
      named.insert(file);
      if (const auto part = text.find(": part of "); part != std::string::npos) {
        const std::string folder = text.substr(part + 10, text.find(", ", part + 10) - part - 10);
        subsources.emplace(folder, SourceDetector::detect(folder));
      }
    }
    for (const auto& [folder, subkind] : subsources) importTree(folder, subkind);
  };
  importTree(nested, MailSourceKind::appleMail);
  // Each file was read (stored or set aside) exactly once, or is hidden or a link.
  EXPECT_EQ(readOrSetAside + static_cast<std::int64_t>(hiddenOrLinked.size()) + 1, placed);
  std::set<std::string> storedNested;
  for (const Row& row : account->catalog().select("SELECT sha256 FROM message")) storedNested.insert(*row.string("sha256"));
  for (const std::string& hash : storedNested) EXPECT_TRUE(distinctAlone.contains(hash)) << hash;
  EXPECT_EQ(storedNested, distinctAlone);
}

}  // namespace
}  // namespace vb
