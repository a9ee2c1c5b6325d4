#include "ArchiveStore/Search/SenderImagePolicy.h"

namespace vb {

SenderImagePolicy SenderImagePolicy::allOff(bool followsAppDefault) {
  SenderImagePolicy policy;
  policy.followsAppDefault = followsAppDefault;
  return policy;
}

bool SenderImagePolicy::requiresAuthorisation(const std::set<ComplianceRegime>& regimes) {
  return regimes.count(ComplianceRegime::euGDPR) || regimes.count(ComplianceRegime::secRule17a4);
}

bool SenderImagePolicy::needsReauthorisation(const std::set<ComplianceRegime>& regimes) const {
  return !followsAppDefault && departsFromDefault() && !authorisedAt && requiresAuthorisation(regimes);
}

SenderImagePolicy SenderImagePolicy::resolved(const SenderImagePolicy& appDefault,
                                              const std::set<ComplianceRegime>& regimes) const {
  bool required = requiresAuthorisation(regimes);
  if (followsAppDefault) {
    if (required) return allOff(true);
    SenderImagePolicy policy = appDefault;
    policy.followsAppDefault = true;
    return policy;
  }
  if (required && departsFromDefault() && !authorisedAt) return allOff(false);
  return *this;
}

SenderImageError SenderImageError::authorisationRequired() {
  return SenderImageError(
      LocalizedMessage("This archive is kept under a regime where fetching sender pictures has to be authorised."),
      Kind::authorisationRequired);
}

SenderImageError SenderImageError::nameAndReasonRequired() {
  return SenderImageError(
      LocalizedMessage("Turning this on needs a name and a reason \u2014 both go into the audit chain."),
      Kind::nameAndReasonRequired);
}

}  // namespace vb
