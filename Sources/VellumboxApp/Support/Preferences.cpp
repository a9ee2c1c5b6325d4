/*
 * Reads and writes user preferences through a PreferenceStore, backed by one table of defaults. A
 * typed read takes the stored value if its type fits and otherwise falls back to the table, so a
 * missing or mistyped entry does no harm to the caller. On top of this sit the rules for
 * particular settings: the recent archives, the comma-separated lists and the live search choice.
 * Defaults are not written to the store when they are read, so an absent key stays recognisable as
 * not yet chosen.
 */
#include "VellumboxApp/Support/Preferences.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "Foundation/Unicode.h"

namespace vb {

// Returns a copy, which stays valid after the lock is released and the entry changes.
std::optional<PreferenceValue> MemoryPreferenceStore::value(const std::string& key) const {
  std::lock_guard guard(mutex_);
  for (const auto& [k, v] : values_)
    if (k == key) return v;
  return std::nullopt;
}

// Replaces an existing entry in place, which keeps each key unique in the list.
void MemoryPreferenceStore::setValue(const std::string& key, const PreferenceValue& value) {
  std::lock_guard guard(mutex_);
  for (auto& [k, v] : values_)
    if (k == key) {
      v = value;
      return;
    }
  values_.emplace_back(key, value);
}

void MemoryPreferenceStore::remove(const std::string& key) {
  std::lock_guard guard(mutex_);
  std::erase_if(values_, [&](const auto& entry) { return entry.first == key; });
}

// The type of each default is the type its reader must ask for: 13.0 goes with readDouble,
// std::int64_t{200} with readInteger. The table is built on the first call and lives until the
// program ends, so references into it stay valid.
const std::vector<PreferenceDefault>& preferenceDefaults() {
  using S = std::string;
  static const std::vector<PreferenceDefault> table{
      {prefkey::appLanguage, S("system")},
      {prefkey::reopenLastArchive, true},
      {prefkey::defaultArchiveFolder, S()},
      {prefkey::archivesFilesThatAreNotMail, false},
      {prefkey::personDisplay, S("name")},
      {prefkey::liveSearch, true},
      {prefkey::pageSize, std::int64_t{200}},
      {prefkey::previewShowsInfo, true},
      {prefkey::messageFontSize, 13.0},
      {prefkey::internetRemoteContent, false},
      {prefkey::internetOpenLinks, false},
      {prefkey::internetGravatar, false},
      {prefkey::internetBIMI, false},
      {prefkey::defaultExcludedMailboxes, S("Trash, Junk, Spam")},
      {prefkey::defaultBatchSize, std::int64_t{25}},
      {prefkey::trackMailboxMoves, true},
      {prefkey::archiveJunk, false},
      {prefkey::googleClientID, S()},
      {prefkey::microsoftClientID, S()},
      {prefkey::defaultRegimes, S("ch-gebuev")},
      {prefkey::defaultRetentionYears, std::int64_t{10}},
      {prefkey::recentArchives, std::vector<std::string>{}},
      {prefkey::toolbarDisplayMode, std::int64_t{0}},
      {prefkey::exportFormat, S("portable")},
      {prefkey::exportScope, S("currentView")},
      {prefkey::exportIncludeEvidence, true},
      {prefkey::exportPortableAttachmentFiles, true},
      {prefkey::exportPortableTitle, S("Mail Export")},
      {prefkey::exportPortableInlineMB, std::int64_t{250}},
      {prefkey::exportPortableZip, false},
      {prefkey::exportNamePattern, S("{yyyy}-{MM}-{dd} - {subject}")},
      {prefkey::exportPDFImages, S("included")},
      {prefkey::exportPDFAttachFiles, false},
      {prefkey::lastExportFolder, S("")},
      {prefkey::lastPanelFolder, S("")},
  };
  return table;
}

// A key without a row throws, so a new preference needs its default in the table before it can be
// read with the typed readers.
const PreferenceValue& preferenceDefault(std::string_view key) {
  for (const PreferenceDefault& entry : preferenceDefaults())
    if (key == entry.key) return entry.value;
  throw std::out_of_range("no preference named " + std::string(key));
}

namespace {

template <class T>
T readAs(const PreferenceStore& store, const char* key) {
  // Fetched before the store is asked, so a key without a row, or one read as the wrong type,
  // throws even when a value is stored.
  const T fallback = std::get<T>(preferenceDefault(key));
  const std::optional<PreferenceValue> stored = store.value(key);
  if (!stored) return fallback;
  if (const T* value = std::get_if<T>(&*stored)) return *value;
  // A store may hand back a number in the other numeric type. A double counts as an integer only
  // when it is finite and whole: 25.0 reads as 25, while 25.5 gives the default. The bound lies
  // just below 2^63, so the cast cannot overflow.
  if constexpr (std::is_same_v<T, std::int64_t>) {
    if (const double* d = std::get_if<double>(&*stored))
      if (std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 9.2e18) return static_cast<std::int64_t>(*d);
  }
  // An integer 14 stored for a double preference reads as 14.0.
  if constexpr (std::is_same_v<T, double>) {
    if (const std::int64_t* i = std::get_if<std::int64_t>(&*stored)) return static_cast<double>(*i);
  }
  return fallback;
}

}  // namespace

bool readBool(const PreferenceStore& store, const char* key) { return readAs<bool>(store, key); }
std::int64_t readInteger(const PreferenceStore& store, const char* key) { return readAs<std::int64_t>(store, key); }
double readDouble(const PreferenceStore& store, const char* key) { return readAs<double>(store, key); }
std::string readString(const PreferenceStore& store, const char* key) { return readAs<std::string>(store, key); }
std::vector<std::string> readStrings(const PreferenceStore& store, const char* key) {
  return readAs<std::vector<std::string>>(store, key);
}

std::string toolbarItemsKey(const std::string& identifier) { return std::string(prefkey::toolbarItems) + "." + identifier; }

std::vector<std::string> readToolbarItems(const PreferenceStore& store, const std::string& identifier) {
  // Asks the store directly, because these keys are made per toolbar and have no row in the table
  // of defaults. Nothing stored, or a value that is not a list of texts, gives an empty list.
  const std::optional<PreferenceValue> stored = store.value(toolbarItemsKey(identifier));
  const auto* items = stored ? std::get_if<std::vector<std::string>>(&*stored) : nullptr;
  return items ? *items : std::vector<std::string>{};
}

bool reopensLastArchive(const PreferenceStore& store) {
  const std::optional<PreferenceValue> stored = store.value(prefkey::reopenLastArchive);
  const bool* value = stored ? std::get_if<bool>(&*stored) : nullptr;
  // Only a stored false says no; an absent value or one of another type counts as yes.
  return value == nullptr || *value;
}

void rememberRecentArchive(PreferenceStore& store, const std::string& path) {
  std::vector<std::string> paths = readStrings(store, prefkey::recentArchives);
  // Removing the path first moves a known archive to the front instead of listing it twice:
  // opening C with A, B, C stored gives C, A, B.
  std::erase(paths, path);
  paths.insert(paths.begin(), path);
  // Newest come first, so the cut drops the oldest entries.
  if (paths.size() > recentArchivesLimit) paths.resize(recentArchivesLimit);
  store.setValue(prefkey::recentArchives, paths);
}

void forgetRecentArchive(PreferenceStore& store, const std::string& path, const std::string& resolvedPath) {
  std::vector<std::string> paths = readStrings(store, prefkey::recentArchives);
  // The entry may have been remembered in either spelling, so both are removed.
  std::erase_if(paths, [&](const std::string& p) { return p == path || p == resolvedPath; });
  store.setValue(prefkey::recentArchives, paths);
}

// Filters the returned list only and leaves the store alone, so an archive on a drive that is not
// connected shows up again once the drive is back.
std::vector<std::string> existingRecentArchives(const PreferenceStore& store) {
  std::vector<std::string> paths = readStrings(store, prefkey::recentArchives);
  std::erase_if(paths, [](const std::string& p) {
    std::error_code error;
    // The overload with an error code does not throw for a path that cannot be examined; such a
    // path counts as missing.
    return !std::filesystem::exists(p, error);
  });
  return paths;
}

std::string newAccountExcludedMailboxes(const PreferenceStore& store) {
  const std::string stored = readString(store, prefkey::defaultExcludedMailboxes);
  // Unless junk is to be archived, the stored text is returned exactly as written, spacing
  // included.
  if (!readBool(store, prefkey::archiveJunk)) return stored;
  std::string kept;
  std::size_t begin = 0;
  // "<=" lets an empty text or a trailing comma yield one last empty piece, which is dropped
  // below. After the last piece begin is size + 1 and the loop ends.
  while (begin <= stored.size()) {
    std::size_t end = stored.find(',', begin);
    if (end == std::string::npos) end = stored.size();
    std::string piece = unicode::trimmed(std::string_view(stored).substr(begin, end - begin));
    std::string lower = piece;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes outside ASCII can have as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Compares whole names in any letter case: "Trash, Junk, Spam" becomes "Trash", while "Junk
    // Mail" stays.
    if (!piece.empty() && lower != "junk" && lower != "spam") kept += (kept.empty() ? "" : ", ") + piece;
    begin = end + 1;
  }
  return kept;
}

// Spaces, empty pieces and duplicates disappear: "b, a,,b" gives a and b. A stored empty text
// gives the empty set, not the default.
std::set<std::string> readDefaultRegimes(const PreferenceStore& store) {
  const std::string stored = readString(store, prefkey::defaultRegimes);
  std::set<std::string> regimes;
  std::size_t begin = 0;
  while (begin <= stored.size()) {
    std::size_t end = stored.find(',', begin);
    if (end == std::string::npos) end = stored.size();
    std::string piece = unicode::trimmed(std::string_view(stored).substr(begin, end - begin));
    if (!piece.empty()) regimes.insert(std::move(piece));
    begin = end + 1;
  }
  return regimes;
}

// The names must hold no comma, since reading would split them. An empty set is stored as an empty
// text, which keeps "no regimes" distinct from a key that was never set.
void writeDefaultRegimes(PreferenceStore& store, const std::set<std::string>& regimes) {
  std::string joined;
  for (const std::string& regime : regimes) {  // std::set iterates in ascending order
    if (!joined.empty()) joined += ',';
    joined += regime;
  }
  store.setValue(prefkey::defaultRegimes, joined);
}

bool applyLiveSearchDefault(PreferenceStore& store, std::int64_t messageCount) {
  if (!store.value(prefkey::liveSearch)) {
    // Nothing is stored here, so the question stays open and a larger archive can still turn live
    // search off later.
    if (messageCount <= liveSearchMessageLimit) return true;
    // Stored once, this also holds for smaller archives opened afterwards, until the preference is
    // changed.
    store.setValue(prefkey::liveSearch, false);
    return false;
  }
  return readBool(store, prefkey::liveSearch);
}

}  // namespace vb
