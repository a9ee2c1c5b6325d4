#pragma once
// The account detail pane's editable copy of one account: label, address, server and the
// scope of its collection, filled from the account's row and saved settings, and turned
// back into a complete set of settings when saved. AccountDraftSession ties a draft to the
// account it was loaded for, so that an edit is only ever saved to that account, however
// the window's selection moved meanwhile.
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "Foundation/Date.h"
#include "SyncEngine/SyncSettings.h"

namespace vb {

struct AccountDraft {
  std::string label;
  std::string address;
  std::string host;
  std::string port;  // as typed
  bool useTLS = true;
  std::vector<std::string> include;  // empty: every mailbox
  std::vector<std::string> exclude;
  // `include` edits the saved exact mailbox list rather than the include list.
  bool usesExactFolders = false;
  bool sinceEnabled = false;
  Date since;
  bool beforeEnabled = false;
  Date before;

  friend bool operator==(const AccountDraft&, const AccountDraft&) = default;

  // The account's saved settings; none when it has none or they cannot be read.
  static std::optional<SyncSettings> savedSettings(const AccountRow& account);
  // The draft of an account as saved; `now` stands in for a date bound never saved.
  static AccountDraft loaded(const AccountRow& account, Date now = Date::now());
  // The complete settings to store for `account`: its saved ones (or defaults) overwritten
  // with the draft. A port that is not a number from 0 to 65535 keeps the saved port.
  SyncSettings settings(const AccountRow& account) const;
  // Mailbox names as stored: each trimmed of spaces and tabs, empty ones dropped.
  static std::vector<std::string> names(const std::vector<std::string>& entries);
};

class AccountDraftSession {
 public:
  // Shows `account`: a different account than the one held loads its draft afresh; the
  // same one only takes the newer row, and the draft keeps what the user typed.
  // True when the draft was loaded.
  bool show(const AccountRow& account, Date now = Date::now());
  // Nothing shown any more.
  void clear();

  // The account the draft was loaded for, as last shown.
  const std::optional<AccountRow>& account() const { return account_; }
  AccountDraft& draft() { return draft_; }
  const AccountDraft& draft() const { return draft_; }

 private:
  std::optional<AccountRow> account_;
  AccountDraft draft_;
};

}  // namespace vb
