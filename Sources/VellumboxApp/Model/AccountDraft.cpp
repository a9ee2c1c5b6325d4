/*
 * Converts between an account's catalog row and the editable draft. loaded() fills a draft from
 * the row and its decoded settings, and settings() decodes the same settings again and lays the
 * draft over them, so whatever the draft does not carry survives a save. The session holds the row
 * and its draft together, and the row's id decides whether a draft is reloaded or kept.
 */
#include "VellumboxApp/Model/AccountDraft.h"

#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

// The port as typed: white space around it and one leading "+" are allowed.
std::optional<std::uint16_t> typedPort(const std::string& text) {
  std::string digits = unicode::trimmed(text);
  // Only one sign is removed: " +993 " is trimmed to "+993" and parsed as "993".
  if (!digits.empty() && digits.front() == '+') digits.erase(0, 1);
  return parseInteger<std::uint16_t>(digits);
}

}  // namespace

std::optional<SyncSettings> AccountDraft::savedSettings(const AccountRow& account) {
  if (!account.settings) return std::nullopt;
  return SyncSettings::decoded(*account.settings);
}

AccountDraft AccountDraft::loaded(const AccountRow& account, Date now) {
  const std::optional<SyncSettings> saved = savedSettings(account);
  AccountDraft draft;
  draft.label = account.name;
  // The row's own user name and host come before the copies in the settings.
  draft.address = account.username.value_or(saved ? saved->username : std::string());
  draft.host = account.host.value_or(saved ? saved->host : std::string());
  // Both dates get a value up front, so a bound that was never saved still has one to show; saved
  // dates replace them below.
  draft.since = now;
  draft.before = now;
  if (!saved) {
    // Without readable settings the other fields keep their member defaults: TLS on, both date
    // bounds off, no folder names. 993 is the standard port for IMAP over TLS.
    draft.port = "993";
    return draft;
  }
  draft.port = std::to_string(saved->port);
  draft.useTLS = saved->useTLS;
  draft.usesExactFolders = !saved->exactFolders.empty();
  // A non-empty exact list takes precedence; the saved include list then stays out of the draft,
  // and settings() leaves it untouched.
  draft.include = draft.usesExactFolders ? saved->exactFolders : saved->includeFolders;
  draft.exclude = saved->excludeFolders;
  draft.sinceEnabled = saved->sinceEnabled;
  if (saved->since) draft.since = *saved->since;
  draft.beforeEnabled = saved->beforeEnabled;
  if (saved->before) draft.before = *saved->before;
  return draft;
}

SyncSettings AccountDraft::settings(const AccountRow& account) const {
  SyncSettings settings = savedSettings(account).value_or(SyncSettings());
  settings.username = unicode::trimmed(address);
  settings.host = unicode::trimmed(host);
  if (const std::optional<std::uint16_t> typed = typedPort(port)) settings.port = *typed;
  settings.useTLS = useTLS;
  (usesExactFolders ? settings.exactFolders : settings.includeFolders) = names(include);
  settings.excludeFolders = names(exclude);
  settings.sinceEnabled = sinceEnabled;
  // Switching a bound off also drops its stored date, so the next loaded() starts that field from
  // `now` again.
  settings.since = sinceEnabled ? std::optional<Date>(since) : std::nullopt;
  settings.beforeEnabled = beforeEnabled;
  settings.before = beforeEnabled ? std::optional<Date>(before) : std::nullopt;
  return settings;
}

std::vector<std::string> AccountDraft::names(const std::vector<std::string>& entries) {
  std::vector<std::string> kept;
  for (const std::string& entry : entries) {
    const std::size_t first = entry.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    // For " Sent" followed by a tab, first is 1 and the last kept index is 4, giving length 4 and
    // "Sent"; inner spaces stay.
    kept.push_back(entry.substr(first, entry.find_last_not_of(" \t") - first + 1));
  }
  return kept;
}

bool AccountDraftSession::show(const AccountRow& account, Date now) {
  // Only the id is compared, so a renamed or otherwise changed row of the same account does not
  // discard typed edits.
  const bool another = !account_ || account_->id != account.id;
  account_ = account;
  if (another) draft_ = AccountDraft::loaded(account, now);
  return another;
}

void AccountDraftSession::clear() {
  // With no account held, the next show() loads a fresh draft even for the account shown before.
  account_.reset();
  draft_ = AccountDraft();
}

}  // namespace vb
