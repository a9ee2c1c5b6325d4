#include "ArchiveStore/Catalog/PhraseMatch.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/CJKBigrams.h"
#include "ArchiveStore/Catalog/Catalog.h"
#include "Foundation/Log.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb::phrasematch {

namespace {

// The tokenizer message_fts is made with (CatalogSchema), under the name Catalog::teachSpelling
// registers it.
const std::vector<std::string> indexTokenizer = {"spelled", "words"};

// The words at each place, each with the other spellings the tokenizer put there.
using Places = std::vector<std::vector<std::string>>;

class Cutter {
 public:
  // Nothing where the words cannot be cut (no FTS5 here): the phrase then stands nowhere.
  std::optional<Places> places(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (broken_) return std::nullopt;
    try {
      if (!words_) {
        words_ = std::make_unique<SQLiteDatabase>(":memory:", false, false, "vellumbox.phrases");
        Catalog::teachSpelling(*words_);
      }
      // The tokenizer cuts a query's text as it cuts a document's.
      return words_->fullTextPrefixTokens(indexTokenizer, text);
    } catch (const std::exception& e) {
      broken_ = true;
      log::warning("search", std::string("quoted field values are matched as written only: ") + e.what());
      return std::nullopt;
    }
  }

  // The phrase asked last, cut once for every row of a statement.
  std::string phrase;
  std::optional<Places> phrasePlaces;

 private:
  std::mutex mutex_;
  std::unique_ptr<SQLiteDatabase> words_;
  bool broken_ = false;
};

bool standsAt(const Places& text, std::size_t at, const Places& phrase, bool prefix) {
  for (std::size_t j = 0; j < phrase.size(); ++j) {
    const bool asPrefix = prefix && j + 1 == phrase.size();
    bool found = false;
    for (const std::string& wanted : phrase[j]) {
      for (const std::string& word : text[at + j])
        if (asPrefix ? word.starts_with(wanted) : word == wanted) {
          found = true;
          break;
        }
      if (found) break;
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace

void teach(SQLiteDatabase& db) {
  auto cutter = std::make_shared<Cutter>();
  db.addTextTest("phrase_match", [cutter](std::string_view text, std::string_view phrase, std::int64_t prefix) {
    // The connection runs one statement at a time: the phrase it asks about is kept here.
    if (!cutter->phrasePlaces || cutter->phrase != phrase) {
      cutter->phrasePlaces = cutter->places(CJKBigrams::queryPieces(phrase));
      cutter->phrase = std::string(phrase);
    }
    const std::optional<Places>& wanted = cutter->phrasePlaces;
    if (!wanted || wanted->empty()) return false;
    const std::optional<Places> words =
        cutter->places(Catalog::indexedText(std::string(text), {}, {}, {}).subject());
    if (!words || words->size() < wanted->size()) return false;
    for (std::size_t at = 0; at + wanted->size() <= words->size(); ++at)
      if (standsAt(*words, at, *wanted, prefix != 0)) return true;
    return false;
  });
}

}  // namespace vb::phrasematch
