/*
 * Supplies inert AppModel members: actions do nothing, the account list is empty and HTML is
 * reported absent.
 */
#include "VellumboxApp/Model/AppModel.h"

namespace vb {

void AppModel::beginAddAccount() {}
void AppModel::collect(const AccountRow&) {}
std::vector<AccountRow> AppModel::imapAccounts() const { return {}; }
bool AppModel::shownMessageHasHTML() const { return false; }
void AppModel::commitRenameAccount() {}

}  // namespace vb
