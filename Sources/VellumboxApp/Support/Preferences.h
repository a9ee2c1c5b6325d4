#pragma once
// The application's preferences: one flat set of keys, each holding one typed value, over
// a small key-value store (QSettings in the application, memory in tests). A key that is
// absent, or holds a value of another type, reads as its default; nothing is ever reported.
// Preferences hold no secret: passwords and tokens live in the secret store.
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vb {

using PreferenceValue = std::variant<bool, std::int64_t, double, std::string, std::vector<std::string>>;

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  // Safe to call from any thread.
  virtual std::optional<PreferenceValue> value(const std::string& key) const = 0;
  virtual void setValue(const std::string& key, const PreferenceValue& value) = 0;
  virtual void remove(const std::string& key) = 0;
};

class MemoryPreferenceStore final : public PreferenceStore {
 public:
  std::optional<PreferenceValue> value(const std::string& key) const override;
  void setValue(const std::string& key, const PreferenceValue& value) override;
  void remove(const std::string& key) override;

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, PreferenceValue>> values_;
};

// Every key the application reads or writes, with its default. The macOS-only keys
// (AppleLanguages, NSQuitAlwaysKeepsWindows) and the store-review counters have no Linux
// counterpart and are not kept; the last export folder is kept as its path.
namespace prefkey {
inline constexpr const char* appLanguage = "appLanguage";
inline constexpr const char* reopenLastArchive = "reopenLastArchive";
inline constexpr const char* defaultArchiveFolder = "defaultArchiveFolder";
inline constexpr const char* archivesFilesThatAreNotMail = "archivesFilesThatAreNotMail";
inline constexpr const char* personDisplay = "personDisplay";
inline constexpr const char* liveSearch = "liveSearch";
inline constexpr const char* pageSize = "pageSize";
inline constexpr const char* previewShowsInfo = "previewShowsInfo";
inline constexpr const char* messageFontSize = "messageFontSize";
inline constexpr const char* internetRemoteContent = "internetRemoteContent";
inline constexpr const char* internetOpenLinks = "internetOpenLinks";
inline constexpr const char* internetGravatar = "internetGravatar";
inline constexpr const char* internetBIMI = "internetBIMI";
inline constexpr const char* defaultExcludedMailboxes = "defaultExcludedMailboxes";
inline constexpr const char* defaultBatchSize = "defaultBatchSize";
inline constexpr const char* trackMailboxMoves = "trackMailboxMoves";
inline constexpr const char* archiveJunk = "archiveJunk";
// The client identifiers of browser sign-ins, registered by the user with Google and Microsoft.
inline constexpr const char* googleClientID = "googleClientID";
inline constexpr const char* microsoftClientID = "microsoftClientID";
inline constexpr const char* defaultRegimes = "defaultRegimes";
inline constexpr const char* defaultRetentionYears = "defaultRetentionYears";
inline constexpr const char* recentArchives = "recentArchives";
// The search field's recent searches, newest first, shared by every window.
inline constexpr const char* recentSearches = "vellumbox.search";
inline constexpr const char* toolbarDisplayMode = "toolbarDisplayMode";
// The toolbar's items in the order the user arranged them, by identifier, one arrangement
// per toolbar identifier ("main", "main.2", …): the key is this, a dot and the identifier
// (toolbarItemsKey). None stored: the window's own set.
inline constexpr const char* toolbarItems = "toolbarItems";
inline constexpr const char* exportFormat = "exportFormat";
inline constexpr const char* exportScope = "exportScope";
inline constexpr const char* exportIncludeEvidence = "exportIncludeEvidence";
inline constexpr const char* exportPortableAttachmentFiles = "exportPortableAttachmentFiles";
inline constexpr const char* exportPortableTitle = "exportPortableTitle";
inline constexpr const char* exportPortableInlineMB = "exportPortableInlineMB";
inline constexpr const char* exportPortableZip = "exportPortableZip";
inline constexpr const char* exportNamePattern = "exportNamePattern";
inline constexpr const char* exportPDFImages = "exportPDFImages";
inline constexpr const char* exportPDFAttachFiles = "exportPDFAttachFiles";
// The folder last chosen for an export; empty for none.
inline constexpr const char* lastExportFolder = "lastExportFolder";
// The folder of whatever a file panel last returned; empty for none.
inline constexpr const char* lastPanelFolder = "lastPanelFolder";
}  // namespace prefkey

struct PreferenceDefault {
  const char* key;
  PreferenceValue value;
};
// The table of keys and their defaults, in the order of the settings panes.
const std::vector<PreferenceDefault>& preferenceDefaults();
// The default of a key of the table; throws std::out_of_range for any other key.
const PreferenceValue& preferenceDefault(std::string_view key);

// Typed reads: the stored value when it has the type, else the table's default. Integers
// and doubles read each other when the value is whole or finite.
bool readBool(const PreferenceStore& store, const char* key);
std::int64_t readInteger(const PreferenceStore& store, const char* key);
double readDouble(const PreferenceStore& store, const char* key);
std::string readString(const PreferenceStore& store, const char* key);
// A list holding anything but strings reads as empty.
std::vector<std::string> readStrings(const PreferenceStore& store, const char* key);
// Where the toolbar arrangement of the window whose toolbar has `identifier` is stored, and
// what is stored there (empty when nothing is).
std::string toolbarItemsKey(const std::string& identifier);
std::vector<std::string> readToolbarItems(const PreferenceStore& store, const std::string& identifier);

// Only a stored boolean false stops a window from reopening the most recent archive.
bool reopensLastArchive(const PreferenceStore& store);

inline constexpr std::size_t recentArchivesLimit = 10;
// Moves `path` to the front of the recent archives, keeping at most ten.
void rememberRecentArchive(PreferenceStore& store, const std::string& path);
// Removes every entry equal to `path` or to its resolved form.
void forgetRecentArchive(PreferenceStore& store, const std::string& path, const std::string& resolvedPath);
// The stored paths whose folders exist now; the stored list is not rewritten.
std::vector<std::string> existingRecentArchives(const PreferenceStore& store);

// The mailboxes a new account skips: "defaultExcludedMailboxes", without Junk and Spam
// when "archiveJunk" is on.
std::string newAccountExcludedMailboxes(const PreferenceStore& store);

// "defaultRegimes": pieces split on ",", trimmed, empty ones dropped; unknown ones kept.
std::set<std::string> readDefaultRegimes(const PreferenceStore& store);
// Written sorted and joined with "," without spaces.
void writeDefaultRegimes(PreferenceStore& store, const std::set<std::string>& regimes);

inline constexpr std::int64_t liveSearchMessageLimit = 250000;
// While "liveSearch" is absent, an archive of more than 250,000 messages turns live search
// off and stores false. Returns the live-search setting in force afterwards.
bool applyLiveSearchDefault(PreferenceStore& store, std::int64_t messageCount);

}  // namespace vb
