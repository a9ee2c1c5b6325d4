// The set-up model's state and the creation of a new archive; the window shows what was
// created in place of what it showed.
#include "VellumboxApp/Model/ArchiveSetupModel.h"

#include <utility>

#include "VellumboxApp/Model/MainThread.h"

namespace vb {

ArchiveSetupModel::ArchiveSetupModel(WindowContext& window) : window_(window) {}

void ArchiveSetupModel::setPendingImportSource(std::optional<QString> value) {
  expectMainThread(*this);
  pendingImportSource_ = std::move(value);
  // Sent on each call without comparing old and new values, so choosing the same path again, or
  // emptying the value, still notifies.
  emit pendingImportSourceChanged();
}

RetentionPolicy ArchiveSetupModel::newArchivePolicy(const std::set<ComplianceRegime>& regimes,
                                                    std::int64_t minimumYears) {
  RetentionClass business = RetentionClass::businessCorrespondence();
  business.years = minimumYears;
  std::vector<RetentionClass> classes = RetentionClass::builtIn();
  // The policy holds the business class twice: as the default class and within the full list. The
  // built-in entry with the same identifier is overwritten, so both copies carry the chosen years;
  // with 12 passed in, leaving this out would give a default of 12 beside a list entry with its
  // built-in term. The other built-in classes keep theirs.
  for (RetentionClass& builtIn : classes)
    if (builtIn.identifier == business.identifier) builtIn = business;
  return RetentionPolicy(regimes, business, std::move(classes), std::nullopt, std::nullopt, 1000,
                         DisposalPolicy::reportOnly, {});
}

void ArchiveSetupModel::createArchive(const QString& path, const QString& name,
                                      const std::set<ComplianceRegime>& regimes, CompressionEffort effort,
                                      std::int64_t minimumYears) {
  window_.createAndShowArchive(path, name, newArchivePolicy(regimes, minimumYears), effort);
}

}  // namespace vb
