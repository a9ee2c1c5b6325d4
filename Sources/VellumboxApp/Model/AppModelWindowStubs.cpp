#include "VellumboxApp/Model/AppModel.h"

namespace vb {

void AppModel::printMessages(const std::vector<std::int64_t>&, bool, bool) {}
void AppModel::runVerification(bool) {}
void AppModel::sealNow() {}
void AppModel::rebuildSearchIndex() {}
void AppModel::adoptKeychainKeys() {}
void AppModel::rebuildCatalog() {}
void AppModel::saveSelectedMessageAsEML(const QString&) {}
void AppModel::loadAuditLog(int) {}
void AppModel::reviewRetention(bool) {}

}  // namespace vb
