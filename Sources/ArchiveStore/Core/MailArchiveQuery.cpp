// The read-only SQL console: a typed SELECT against the catalog, on a connection that
// cannot write whatever the statement says.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/ArchiveQuery.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/SQLiteDatabase.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/Log.h"
#include "Foundation/Unicode.h"

namespace vb {

// Failures

ArchiveQuery::Failure ArchiveQuery::Failure::notASelect(const std::string& firstWord) {
  return Failure(Kind::notASelect, firstWord,
                 LocalizedMessage("Only SELECT is allowed here; this statement starts with %@. The catalog is an "
                                  "index over the archive, and an archive that can be edited by a typed statement "
                                  "is not an archive.",
                                  unicode::uppercased(firstWord)));
}

ArchiveQuery::Failure ArchiveQuery::Failure::forbidden(const std::string& word) {
  return Failure(Kind::forbidden, word,
                 LocalizedMessage("%@ is not available here. It can reach outside the catalog or change how the "
                                  "database behaves, and this connection exists only to read.",
                                  unicode::uppercased(word)));
}

ArchiveQuery::Failure ArchiveQuery::Failure::multipleStatements() {
  return Failure(Kind::multipleStatements, std::string(),
                 LocalizedMessage("One statement at a time. Several separated by semicolons cannot be checked as a "
                                  "whole."));
}

// The textual check

const std::vector<std::string>& ArchiveQuery::forbiddenWords() {
  static const std::vector<std::string> words{"attach",  "detach", "pragma", "vacuum",   "reindex", "analyze", "insert",
                                              "update",  "delete", "drop",   "create",   "alter",   "replace", "begin",
                                              "commit",  "rollback", "savepoint", "release", "trigger"};
  return words;
}

namespace {

bool isWordCharacter(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }

// Refused words that also name a function that only reads: written as a call, with an
// opening bracket after it, the word is the function ("replace(subject, 'a', 'b')").
bool isReadingFunction(const std::string& word) { return word == "replace"; }

bool opensACall(const std::string& text, std::size_t at) {
  const std::size_t next = text.find_first_not_of(" \t\r\n\f\v", at);
  return next != std::string::npos && text[next] == '(';
}

// The word standing alone: bounded on each side by the text's end or by any byte that is
// not an ASCII lower-case letter or "_" (bytes of non-ASCII characters bound a word too).
bool containsWord(const std::string& text, const std::string& word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    bool startBound = at == 0 || !isWordCharacter(text[at - 1]);
    std::size_t end = at + word.size();
    bool endBound = end == text.size() || !isWordCharacter(text[end]);
    if (startBound && endBound && !(isReadingFunction(word) && opensACall(text, end))) return true;
  }
  return false;
}

// The text up to its first white-space or newline character.
std::string firstWord(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::string_view rest = std::string_view(text).substr(i);
    std::u32string decoded = unicode::decodeUTF8(unicode::prefixAtSequenceBoundary(rest, 4));
    if (decoded.empty()) break;
    if (unicode::isTrimmableSpace(decoded.front())) break;
    i += unicode::encodeUTF8(decoded.front()).size();
  }
  return text.substr(0, i);
}

}  // namespace

void ArchiveQuery::check(const std::string& statement) {
  std::string text = unicode::trimmed(statement);
  if (!text.empty() && text.back() == ';') text.pop_back();
  if (text.find(';') != std::string::npos) throw Failure::multipleStatements();

  std::string first = firstWord(text);
  std::string lowerFirst = unicode::lowercased(first);
  if (lowerFirst != "select" && lowerFirst != "with") throw Failure::notASelect(first.empty() ? "nothing" : first);

  std::string lower = unicode::lowercased(text);
  for (const std::string& word : forbiddenWords())
    if (containsWord(lower, word)) throw Failure::forbidden(word);
}

// Running a statement

namespace {

// Calls `stop` once `limit` has passed, unless it is destroyed before.
class Watchdog {
 public:
  Watchdog(std::chrono::milliseconds limit, std::function<void()> stop)
      : thread_([this, limit, stop = std::move(stop)] {
          std::unique_lock lock(mutex_);
          if (!ended_.wait_for(lock, limit, [this] { return done_; })) stop();
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;  // last: it starts once the members above exist
};

}  // namespace

ArchiveQuery::Result ArchiveQuery::run(const std::filesystem::path& catalogPath, const std::string& statement,
                                       std::int64_t limit, std::chrono::milliseconds timeLimit) {
  SQLiteDatabase console(catalogPath.string(), /*readOnly=*/true, /*immutable=*/false, "vellumbox.query");
  try {
    console.execute("PRAGMA query_only = 1");
  } catch (const SQLiteError&) {
    // The connection is read-only and confined below in any case.
  }
  console.confineToReading(timeLimit);
  // The search index is read through its own tokenizer, which a console's statement may ask
  // too; taught once the confinement bounds how long it may wait for another's lock.
  Catalog::teachSpelling(console);
  // The progress checks of the confinement are not reached inside one long step of the
  // virtual machine (a count, a read of the full-text index): at the limit the statement
  // is stopped wherever it is.
  const Watchdog watchdog(timeLimit, [&console] { console.interrupt(); });

  Result result;
  const auto start = std::chrono::steady_clock::now();
  std::int64_t collected = 0;
  std::size_t bytes = 0;
  console.forEachRow(statement, {}, [&](const Row& row) {
    if (result.columns.empty()) result.columns = row.columns();
    if (collected < limit && bytes < maximumResultBytes) {
      std::vector<std::string> cells;
      cells.reserve(row.values().size());
      for (const SQLValue& value : row.values()) {
        std::string text = value.displayText();
        if (text.size() > maximumValueBytes)
          text = std::string(unicode::prefixAtSequenceBoundary(text, maximumValueBytes)) + "\u2026";
        bytes += text.size();
        cells.push_back(std::move(text));
      }
      result.rows.push_back(std::move(cells));
      ++collected;
      return true;
    }
    result.truncated = true;
    return false;
  });
  result.elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

ArchiveQuery::Result MailArchive::runQuery(const std::string& statement, std::int64_t limit, const std::string& by,
                                           std::chrono::milliseconds timeLimit) {
  ArchiveQuery::check(statement);
  ArchiveQuery::Result result = ArchiveQuery::run(catalog().path(), statement, limit, timeLimit);
  try {
    journal_->append(AuditAction::searchPerformed, std::string("sql"),
                     {{"statement", unicode::prefixGraphemes(statement, 500)},
                      {"rows", std::to_string(result.rows.size())},
                      {"truncated", result.truncated ? "yes" : "no"},
                      {"by", by}});
  } catch (const std::exception& e) {
    log::warning("archive", std::string("a console query was not journalled: ") + e.what());
  }
  return result;
}

std::vector<std::pair<std::string, std::vector<std::string>>> MailArchive::catalogSchema() {
  // A table name as text: text unchanged, a number in decimal; anything else is left out.
  auto nameOf = [](const SQLValue& value) -> std::optional<std::string> {
    switch (value.kind()) {
      case SQLValue::Kind::text:
      case SQLValue::Kind::integer:
      case SQLValue::Kind::real:
        return value.displayText();
      default:
        return std::nullopt;
    }
  };
  std::vector<std::pair<std::string, std::vector<std::string>>> schema;
  SQLiteDatabase& db = publishedCatalog().db();
  for (const Row& row : db.query("SELECT name FROM sqlite_master\n WHERE type = 'table' AND name NOT LIKE 'sqlite_%'\n "
                                 "ORDER BY name")) {
    auto table = nameOf(row[std::ptrdiff_t{0}]);
    if (!table) continue;
    std::vector<std::string> columns;
    // The name comes from the catalog's own schema; quoted so that no name, however
    // spelled, is read as more than a name.
    std::string quoted = "\"";
    for (char c : *table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    for (const Row& info : db.query("PRAGMA table_info(" + quoted + ")"))
      if (auto column = nameOf(info[std::ptrdiff_t{1}])) columns.push_back(*column);
    schema.emplace_back(*table, std::move(columns));
  }
  return schema;
}

}  // namespace vb
